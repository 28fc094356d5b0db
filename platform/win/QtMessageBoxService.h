#pragma once
#include "platform/win/MessageBox.h"

namespace platform {

// The real boxes: a QMessageBox that blocks its owner until it is closed.
class CQtMessageBoxService : public IMessageBoxService {
public:
    int Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType) override;
};

} // namespace platform
