#pragma once
// The one way the program reads the small files it takes its settings from (the
// user's folder list, the settings file), whatever stands at their paths: it never
// blocks, never reads or keeps more than kSmallFileLimit bytes, and reads only
// plain files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Far more than a folder list or a settings file ever holds.
constexpr size_t kSmallFileLimit = 64 * 1024;

// The whole content of a regular file of at most kSmallFileLimit bytes. Anything else counts as
// a missing file (nullopt): no file, a FIFO, socket, device or folder, a file on one of the
// kernel's file systems, a longer file, a file that cannot be opened or read.
std::optional<std::string> ReadSmallFile(const std::string& strPath);

// Takes the first line off strRest and gives it without its LF or CR LF.
std::string_view TakeLine(std::string_view& strRest);

} // namespace platform
