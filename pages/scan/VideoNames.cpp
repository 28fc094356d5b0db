#include "pages/scan/VideoNames.h"

#include "platform/machine/PathHelpers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kVideoPatterns{"*.mpg", "*.mpeg", "*.wmv", "*.avi"};

constexpr bool IsStarAndEnding(std::string_view strPattern)
{
    return strPattern.size() > 1 && strPattern[0] == '*' && strPattern.find_first_of("*?", 1) == std::string_view::npos;
}
static_assert(std::all_of(kVideoPatterns.begin(), kVideoPatterns.end(), IsStarAndEnding));

} // namespace

// Each pattern is "*" and a literal ending, so only a path with that ending (in any case) can match
// it: most names fail that one comparison before the matcher, which decides, is asked.
bool CVideoNames::IsVideoPath(const std::string& strPath)
{
    return std::any_of(kVideoPatterns.begin(), kVideoPatterns.end(), [&](std::string_view strPattern) {
        return platform::EndsWithNoCase(strPath, strPattern.substr(1)) && platform::PathMatchSpecA(strPath, strPattern);
    });
}
