#pragma once
// The edit control: one line of text (see CSingleLineValidator). Text that comes in with a line
// break is cut as one edit of its own, so that undo takes back the cut paste alone and what was
// typed before stays undoable, whichever way the user put it in: keys, a middle click, dropping, an
// input method, or the context menu's "Einfügen".
#include <QLineEdit>

namespace platform {

class CSingleLineValidator;

class CSingleLineEdit : public QLineEdit {
    Q_OBJECT
public:
    CSingleLineEdit(bool bDigitsOnly, QWidget* pParent);

protected:
    bool event(QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    template <typename Edit>
    void AsUserEdit(Edit edit);
    void PasteFromMenu();
    void InsertCut(const QString& strCut);

    CSingleLineValidator* m_pValidator = nullptr; // null until the constructor has made it
    int m_nEditDepth = 0;
};

} // namespace platform
