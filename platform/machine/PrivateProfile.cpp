#include "platform/machine/PrivateProfile.h"

#include "platform/machine/SmallFile.h"

namespace platform {

namespace {

std::string_view Trimmed(std::string_view str)
{
    constexpr std::string_view kBlanks = " \t";
    const size_t nStart = str.find_first_not_of(kBlanks);
    if (nStart == std::string_view::npos)
        return {};
    return str.substr(nStart, str.find_last_not_of(kBlanks) - nStart + 1);
}

std::string_view Unquoted(std::string_view str)
{
    if (str.size() >= 2 && str.front() == '"' && str.back() == '"')
        return str.substr(1, str.size() - 2);
    return str;
}

} // namespace

std::optional<std::string> GetPrivateProfileStringA(std::string_view strSection, std::string_view strKey,
                                                    const std::string& strFile)
{
    const std::optional<std::string> content = ReadSmallFile(strFile);
    if (!content)
        return std::nullopt;
    std::optional<std::string> value;
    bool bInSection = false;
    std::string_view strRest = *content;
    while (!strRest.empty()) {
        const std::string_view strLine = Trimmed(TakeLine(strRest));
        if (strLine.empty() || strLine.front() == ';' || strLine.front() == '#')
            continue;
        if (strLine.front() == '[' && strLine.back() == ']') {
            bInSection = strLine.substr(1, strLine.size() - 2) == strSection;
            continue;
        }
        const size_t nEquals = strLine.find('=');
        if (bInSection && nEquals != std::string_view::npos && Trimmed(strLine.substr(0, nEquals)) == strKey)
            value = std::string(Unquoted(Trimmed(strLine.substr(nEquals + 1))));
    }
    return value;
}

} // namespace platform
