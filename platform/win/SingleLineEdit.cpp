#include "platform/win/SingleLineEdit.h"

#include "platform/win/SingleLineValidator.h"

namespace platform {

CSingleLineEdit::CSingleLineEdit(bool bDigitsOnly, QWidget* pParent)
    : QLineEdit(pParent)
{
    // Made after the edit is, whose events start with the validator's arrival as a child.
    m_pValidator = new CSingleLineValidator(bDigitsOnly, this);
    setValidator(m_pValidator);
}

bool CSingleLineEdit::event(QEvent* pEvent)
{
    // Every way a user puts text in (keys, pasting, dropping, an input method, the context menu)
    // arrives as an event. Qt takes back a refused insertion step by step, keeping the history,
    // where a text the validator changes would replace the field's text and clear it.
    if (!m_pValidator)
        return QLineEdit::event(pEvent);
    ++m_nEventDepth;
    m_pValidator->SetDeferring(true);
    const bool bHandled = QLineEdit::event(pEvent);
    m_pValidator->SetDeferring(--m_nEventDepth > 0);
    if (const std::optional<QString> cut = m_pValidator->TakeCut())
        InsertCut(*cut);
    return bHandled;
}

void CSingleLineEdit::InsertCut(const QString& strCut)
{
    const QString strText = text();
    // A whole new text (setText) is not taken back: it is replaced by its cut form, as outside.
    if (CSingleLineValidator::HasLineBreak(strText)) {
        setText(strCut);
        return;
    }
    // Back as before: the refused text had replaced the selection, or gone in at the cursor.
    const int nStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int nEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
    const qsizetype nKept = strCut.size() - (strText.size() - (nEnd - nStart));
    if (nKept < 0 || !strCut.startsWith(QStringView(strText).left(nStart))
        || !strCut.endsWith(QStringView(strText).mid(nEnd)) || (nKept == 0 && nStart == nEnd))
        return;
    insert(strCut.mid(nStart, nKept));
}

} // namespace platform
