#include "platform/win/SingleLineValidator.h"

#include <algorithm>
#include <utility>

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
    QString strCut = strInput;
    qsizetype nFrom = -1;
    const auto itFirst = std::find_if(strInput.cbegin(), strInput.cend(), IsLineBreak);
    if (itFirst != strInput.cend()) {
        const auto itLast = std::find_if(strInput.crbegin(), strInput.crend(), IsLineBreak);
        nFrom = itFirst - strInput.cbegin();
        const qsizetype nTo = std::max<qsizetype>(nPos, strInput.crend() - itLast);
        strCut.remove(nFrom, nTo - nFrom);
    }
    if (m_bDigitsOnly && !std::all_of(strCut.cbegin(), strCut.cend(), IsDigit))
        return Invalid;
    if (nFrom < 0)
        return Acceptable;
    if (m_bDeferring) {
        m_cut = strCut;
        return Invalid;
    }
    strInput = strCut;
    nPos = static_cast<int>(nFrom);
    return Acceptable;
}

bool CSingleLineValidator::HasLineBreak(QStringView str)
{
    return std::any_of(str.cbegin(), str.cend(), IsLineBreak);
}

void CSingleLineValidator::SetDeferring(bool bDeferring)
{
    m_bDeferring = bDeferring;
}

std::optional<QString> CSingleLineValidator::TakeCut()
{
    return std::exchange(m_cut, std::nullopt);
}

} // namespace platform
