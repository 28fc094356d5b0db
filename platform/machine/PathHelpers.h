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

// The character with an ASCII capital as its small letter; any other as it is.
constexpr char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether strText ends in strEnding, ASCII letters regardless of case. Inline, as the search asks it
// of every name.
constexpr bool EndsWithNoCase(std::string_view strText, std::string_view strEnding)
{
    if (strEnding.size() > strText.size())
        return false;
    // From the end, where names differ most.
    for (size_t i = 1; i <= strEnding.size(); ++i) {
        if (FoldCase(strText[strText.size() - i]) != FoldCase(strEnding[strEnding.size() - i]))
            return false;
    }
    return true;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool IsValidUtf8(std::string_view strText);

} // namespace platform
