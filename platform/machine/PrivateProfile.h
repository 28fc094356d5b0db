#pragma once
// A value of a settings file in the INI form, as the program reads its own settings.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of strKey in the group [strSection] of the file, read through ReadSmallFile, as raw
// bytes; nullopt when the file (as that reader sees it), the group or the key is missing.
// Read as people write such files, as Qt's own reader took them: a UTF-8 byte-order mark first,
// lines ending in LF, CR LF or CR, blanks around group names, keys and values, lines starting with
// ';' or '#' as comments, and a comment after a group or, after a blank, after a value. Names match
// exactly, a value in double quotes loses them, and the last of several values counts. Unlike
// Qt's reader, what follows a value without a blank stays part of it, so that "a@b.de;c" is no
// address.
std::optional<std::string> GetPrivateProfileStringA(std::string_view strSection, std::string_view strKey,
                                                    const std::string& strFile);

} // namespace platform
