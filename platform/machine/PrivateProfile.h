#pragma once
// A value of a settings file in the INI form, as the program reads its own settings.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of strKey in the group [strSection] of the file, read through ReadSmallFile, as raw
// bytes; nullopt when the file (as that reader sees it), the group or the key is missing.
// Names match exactly; blanks around names and values are dropped, a value in double quotes
// loses them, lines end in LF or CR LF, lines starting with ';' or '#' are comments, and the
// last of several values counts.
std::optional<std::string> GetPrivateProfileStringA(std::string_view strSection, std::string_view strKey,
                                                    const std::string& strFile);

} // namespace platform
