#include "platform/win/SingleLineEdit.h"

#include "platform/win/SingleLineValidator.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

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
    // Every way a user puts text in but the context menu (keys, a middle click, dropping, an input
    // method) arrives as an event of the field.
    if (!m_pValidator)
        return QLineEdit::event(pEvent);
    bool bHandled = false;
    AsUserEdit([this, pEvent, &bHandled] { bHandled = QLineEdit::event(pEvent); });
    return bHandled;
}

void CSingleLineEdit::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu* pMenu = createStandardContextMenu();
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste comes later, from the menu, as no event of the field. Qt's menu connects its
    // entries by name, so only that form finds the paste among them in any language.
    for (QAction* pAction : pMenu->actions()) {
        if (disconnect(pAction, SIGNAL(triggered()), this, SLOT(paste())))
            connect(pAction, &QAction::triggered, this, &CSingleLineEdit::PasteFromMenu);
    }
    pMenu->popup(pEvent->globalPos());
}

// Qt takes back a refused insertion step by step, keeping the history, where a text the validator
// changes would replace the field's text and clear it. So while the user edits, text with a line
// break is refused, and its cut form goes in once the outermost edit is over: an edit nests others
// (the input method's queries while a key press is handled), and a cut put in while Qt's paste is
// still under way would join the typing before it as one undo step.
template <typename Edit>
void CSingleLineEdit::AsUserEdit(Edit edit)
{
    ++m_nEditDepth;
    m_pValidator->SetDeferring(true);
    edit();
    if (--m_nEditDepth > 0)
        return;
    m_pValidator->SetDeferring(false);
    if (const std::optional<QString> cut = m_pValidator->TakeCut())
        InsertCut(*cut);
}

void CSingleLineEdit::PasteFromMenu()
{
    AsUserEdit([this] { paste(); });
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
