#include "platform/machine/PrivateProfile.h"

#include "platform/machine/SmallFile.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t\v\f";
constexpr std::string_view kLineEnds = "\r\n";
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

bool IsBlank(char ch)
{
    return kBlanks.find(ch) != std::string_view::npos;
}

bool IsCommentStart(char ch)
{
    return ch == ';' || ch == '#';
}

std::string_view Trimmed(std::string_view str)
{
    const size_t nStart = str.find_first_not_of(kBlanks);
    if (nStart == std::string_view::npos)
        return {};
    return str.substr(nStart, str.find_last_not_of(kBlanks) - nStart + 1);
}

// The next line, whichever of LF, CR LF or CR ends it; an empty line between CR and LF is no harm.
std::string_view TakeAnyLine(std::string_view& strRest)
{
    const size_t nEnd = strRest.find_first_of(kLineEnds);
    const std::string_view strLine = strRest.substr(0, nEnd);
    strRest = nEnd == std::string_view::npos ? std::string_view() : strRest.substr(nEnd + 1);
    return strLine;
}

// A value up to a comment: one starts where the value does, or after a blank, outside quotes.
std::string_view WithoutComment(std::string_view strValue)
{
    bool bQuoted = false;
    for (size_t i = 0; i < strValue.size(); ++i) {
        if (strValue[i] == '"')
            bQuoted = !bQuoted;
        else if (!bQuoted && IsCommentStart(strValue[i]) && (i == 0 || IsBlank(strValue[i - 1])))
            return strValue.substr(0, i);
    }
    return strValue;
}

std::string_view Unquoted(std::string_view str)
{
    if (str.size() >= 2 && str.front() == '"' && str.back() == '"')
        return str.substr(1, str.size() - 2);
    return str;
}

// The name of a group line "[name]", blanks around it dropped; what follows the bracket is ignored.
std::optional<std::string_view> GroupName(std::string_view strLine)
{
    if (!strLine.starts_with('['))
        return std::nullopt;
    const size_t nClose = strLine.find(']');
    return Trimmed(strLine.substr(1, nClose == std::string_view::npos ? std::string_view::npos : nClose - 1));
}

} // namespace

std::optional<std::string> GetPrivateProfileStringA(std::string_view strSection, std::string_view strKey,
                                                    const std::string& strFile)
{
    const std::optional<std::string> content = ReadSmallFile(strFile);
    if (!content)
        return std::nullopt;
    std::string_view strRest = *content;
    if (strRest.starts_with(kByteOrderMark))
        strRest.remove_prefix(kByteOrderMark.size());
    std::optional<std::string> value;
    bool bInSection = false;
    while (!strRest.empty()) {
        const std::string_view strLine = Trimmed(TakeAnyLine(strRest));
        if (strLine.empty() || IsCommentStart(strLine.front()))
            continue;
        if (const std::optional<std::string_view> strGroup = GroupName(strLine)) {
            bInSection = *strGroup == strSection;
            continue;
        }
        const size_t nEquals = strLine.find('=');
        if (bInSection && nEquals != std::string_view::npos && Trimmed(strLine.substr(0, nEquals)) == strKey)
            value = std::string(Unquoted(Trimmed(WithoutComment(strLine.substr(nEquals + 1)))));
    }
    return value;
}

} // namespace platform
