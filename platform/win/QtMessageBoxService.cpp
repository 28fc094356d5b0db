#include "platform/win/QtMessageBoxService.h"

#include <QMessageBox>

namespace platform {

namespace {
QMessageBox::Icon IconFor(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default: // a plain OK box gets the exclamation icon
        return QMessageBox::Warning;
    }
}
} // namespace

int CQtMessageBoxService::Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType)
{
    // A box owned by a window that is not on the screen (yet) stands centred on its own.
    QWidget* pParent = pOwner && pOwner->isVisible() ? pOwner : nullptr;
    QMessageBox box(IconFor(nType), strCaption, strText, QMessageBox::Ok, pParent);
    box.exec();
    return IDOK;
}

} // namespace platform
