#include "pages/scan/VideoNames.h"

#include "platform/machine/PathHelpers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kVideoPatterns{"*.mpg", "*.mpeg", "*.wmv", "*.avi"};

// "*" and an ending of small letters, digits and dots: no wildcard, no separator, no capital.
constexpr bool IsStarAndEnding(std::string_view strPattern)
{
    return strPattern.size() > 1 && strPattern[0] == '*'
        && std::all_of(strPattern.begin() + 1, strPattern.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'; });
}
static_assert(std::all_of(kVideoPatterns.begin(), kVideoPatterns.end(), IsStarAndEnding));

constexpr size_t kLongestEnding
    = std::max_element(kVideoPatterns.begin(), kVideoPatterns.end(), [](std::string_view a, std::string_view b) {
          return a.size() < b.size();
      })->size() - 1;

} // namespace

// A path matches such a pattern exactly when its name ends in the pattern's ending, in any case: the
// path's last few characters are folded once (right-aligned: no ending is longer) and held against
// the four endings, and the matcher, which decides, is asked only about a name that has one.
bool CVideoNames::IsVideoPath(const std::string& strPath)
{
    std::array<char, kLongestEnding> tail {};
    const size_t nTail = std::min(strPath.size(), tail.size());
    for (size_t i = 1; i <= nTail; ++i)
        tail[tail.size() - i] = platform::FoldCase(strPath[strPath.size() - i]);
    const std::string_view strTail(tail.data(), tail.size());
    return std::any_of(kVideoPatterns.begin(), kVideoPatterns.end(), [&](std::string_view strPattern) {
        return strTail.ends_with(strPattern.substr(1))
            && platform::PathMatchSpecA(std::string_view(strPath).substr(strPath.rfind('/') + 1), strPattern);
    });
}
