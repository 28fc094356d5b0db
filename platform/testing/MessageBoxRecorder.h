#pragma once
#include "platform/win/MessageBox.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform {

// For tests: records every box and answers OK at once. Installs itself for its lifetime.
class CMessageBoxRecorder : public IMessageBoxService {
public:
    struct Box {
        QPointer<QWidget> pOwner;
        QString strCaption;
        QString strText;
        UINT nType;
    };

    CMessageBoxRecorder();
    ~CMessageBoxRecorder() override;
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    int Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType) override;

    std::vector<Box> m_boxes;
    // Called as each box appears, while the code that showed it waits for the answer.
    std::function<void(const Box&)> m_onShow;

private:
    IMessageBoxService* m_pPrevious;
};

} // namespace platform
