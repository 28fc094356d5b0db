#include "platform/machine/PathHelpers.h"

#include <climits>
#include <vector>

namespace platform {

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the UTF-8 character that starts at strText[i]; 1 for a stray byte, so that
// a '?' still moves on over text that is not UTF-8.
size_t CharLength(std::string_view strText, size_t i)
{
    size_t n = 1;
    while (i + n < strText.size() && IsContinuation(static_cast<unsigned char>(strText[i + n])))
        ++n;
    return n;
}

// Matches one pattern character at strPath[i]; nLength is what it covers.
bool MatchOne(char cSpec, std::string_view strPath, size_t i, size_t& nLength)
{
    if (cSpec == '?') {
        nLength = CharLength(strPath, i);
        return true;
    }
    nLength = 1;
    // Reads strPath[i] unchecked: the caller must keep i below the path's length.
    return FoldCase(cSpec) == FoldCase(strPath[i]);
}

// The literal tail after the last '*' must end the path: most names fail here at once.
bool TailCanMatch(std::string_view strPath, std::string_view strSpec)
{
    const size_t nStar = strSpec.rfind('*');
    if (nStar == std::string_view::npos)
        return true;
    const std::string_view strTail = strSpec.substr(nStar + 1);
    // A '?' may cover several bytes, so such a tail cannot be compared byte for byte and is left
    // to the full match. Otherwise "*.txt" rejects "a.doc" here.
    return strTail.find('?') != std::string_view::npos || EndsWithNoCase(strPath, strTail);
}

} // namespace

bool PathAppendA(std::string& strPath, std::string_view strMore)
{
    // Built in a copy, so that failure leaves strPath untouched. The parts are views into this
    // copy, which must not change once splitting starts.
    std::string strJoined = strPath;
    if (!strMore.empty()) {
        if (!strJoined.empty() && strJoined.back() != '/')
            strJoined += '/';
        strJoined += strMore;
    }
    const bool bAbsolute = !strJoined.empty() && strJoined.front() == '/';
    std::vector<std::string_view> parts;
    size_t nStart = 0;
    while (nStart <= strJoined.size()) {
        size_t nEnd = strJoined.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = strJoined.size();
        const std::string_view strPart(strJoined.data() + nStart, nEnd - nStart);
        // "/a/b" with "../c" added is split into a, b, "..", c; the ".." removes b and the result
        // is "/a/c".
        if (strPart == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!strPart.empty() && strPart != ".") {
            parts.push_back(strPart);
        }
        nStart = nEnd + 1;
    }
    std::string strResult = bAbsolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            strResult += '/';
        strResult += parts[i];
    }
    // PATH_MAX counts the terminating null, so a length equal to it is already too long.
    if (strResult.size() >= PATH_MAX)
        return false;
    strPath = std::move(strResult);
    return true;
}

bool PathMatchSpecA(std::string_view strPath, std::string_view strSpec)
{
    if (!TailCanMatch(strPath, strSpec))
        return false;
    // Greedy with one step back to the last '*': each '*' only ever grows.
    size_t s = 0;
    size_t p = 0;
    size_t nStarSpec = std::string_view::npos;
    size_t nStarPath = 0;
    while (s < strPath.size()) {
        size_t nLength = 0;
        // Tested before MatchOne, so that a '*' in the pattern is never taken as a literal.
        if (p < strSpec.size() && strSpec[p] == '*') {
            nStarSpec = p++;
            nStarPath = s;
        } else if (p < strSpec.size() && MatchOne(strSpec[p], strPath, s, nLength)) {
            s += nLength;
            ++p;
        } else if (nStarSpec != std::string_view::npos) {
            // Retry with the last '*' covering one more character. For "aab" against "*ab", the
            // 'b' fails at index 1, the star takes the first 'a', and "ab" then matches. Moving by
            // whole characters keeps a '?' from starting inside one.
            p = nStarSpec + 1;
            nStarPath += CharLength(strPath, nStarPath);
            s = nStarPath;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run; any other pattern character left over means failure.
    while (p < strSpec.size() && strSpec[p] == '*')
        ++p;
    return p == strSpec.size();
}

bool IsValidUtf8(std::string_view strText)
{
    size_t i = 0;
    while (i < strText.size()) {
        const auto c = static_cast<unsigned char>(strText[i]);
        size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would go beyond
        // U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte is at i + n, so a character cut off by the end of the text
        // fails before it is read.
        if (i + n >= strText.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(strText[i + k]);
            if (!IsContinuation(cc))
                return false;
            // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest value that needs this length: E0 80 80 decodes to 0, below 0x800, and is
        // refused as overlong.
        const char32_t cpMin = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (cp < cpMin || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace platform
