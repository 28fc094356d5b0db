// The scan page's rule for video names, in a file of its own: a program that needs only the rule
// (the search benchmark's lister) then links none of the page's widgets.
#include "pages/scan/ScanPage.h"

#include "platform/machine/PathHelpers.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 4> kVideoPatterns{"*.mpg", "*.mpeg", "*.wmv", "*.avi"};

} // namespace

bool CScanPage::IsVideoPath(const std::string& strPath)
{
    return std::any_of(kVideoPatterns.begin(), kVideoPatterns.end(),
                       [&](const char* pszPattern) { return platform::PathMatchSpecA(strPath, pszPattern); });
}
