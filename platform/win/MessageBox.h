#pragma once
// Message boxes: modal to the active main window, captioned with the
// application title. Tests put a recorder in place of the real boxes.
#include "platform/base/Types.h"

#include <QString>

class QWidget;

namespace platform {

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // Returns the button the user chose (IDOK).
    virtual int Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType) = 0;
};

// nullptr restores the real message boxes. Returns the service that was installed.
IMessageBoxService* SetMessageBoxService(IMessageBoxService* pService);

int AfxMessageBox(const QString& strText, UINT nType = MB_OK);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK);

} // namespace platform
