#pragma once
// Path helpers as the search calls them: byte strings with '/' separators.
#include <string>
#include <string_view>

namespace platform {

// Joins strMore to strPath with one separator and resolves "." and ".." (at "/", ".." stays "/").
// A result that would not fit PATH_MAX leaves strPath as it was and gives false.
bool PathAppendA(std::string& strPath, std::string_view strMore);

// Wildcard match over the whole path: '*' any run of characters ('/' too), '?' one UTF-8
// character, ASCII letters regardless of case; nothing else is special.
bool PathMatchSpecA(std::string_view strPath, std::string_view strSpec);

// Whether strText ends in strEnding, ASCII letters regardless of case.
bool EndsWithNoCase(std::string_view strText, std::string_view strEnding);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool IsValidUtf8(std::string_view strText);

} // namespace platform
