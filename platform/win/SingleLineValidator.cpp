#include "platform/win/SingleLineValidator.h"

#include <algorithm>

namespace platform {

namespace {

// Carriage return, line feed and the line and paragraph separators.
bool IsLineBreak(QChar ch)
{
    return ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
}

bool IsDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

} // namespace

CSingleLineValidator::CSingleLineValidator(bool bDigitsOnly, QObject* pParent)
    : QValidator(pParent)
    , m_bDigitsOnly(bDigitsOnly)
{
}

QValidator::State CSingleLineValidator::validate(QString& strInput, int& nPos) const
{
    // The field never holds a line break, so every break came with the text just put in, which ends
    // at the cursor: cut from its first break to the end of that text.
    const auto itFirst = std::find_if(strInput.cbegin(), strInput.cend(), IsLineBreak);
    if (itFirst != strInput.cend()) {
        const auto itLast = std::find_if(strInput.crbegin(), strInput.crend(), IsLineBreak);
        const qsizetype nFrom = itFirst - strInput.cbegin();
        const qsizetype nTo = std::max<qsizetype>(nPos, strInput.crend() - itLast);
        strInput.remove(nFrom, nTo - nFrom);
        nPos = static_cast<int>(nFrom);
    }
    if (m_bDigitsOnly && !std::all_of(strInput.cbegin(), strInput.cend(), IsDigit))
        return Invalid;
    return Acceptable;
}

} // namespace platform
