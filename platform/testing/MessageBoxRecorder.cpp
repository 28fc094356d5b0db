/*
 * Takes over as the message box service when constructed and puts the previous one back when
 * destroyed, so nested recorders must end in reverse order.
 */
#include "platform/testing/MessageBoxRecorder.h"

namespace platform {

CMessageBoxRecorder::CMessageBoxRecorder()
    : m_pPrevious(SetMessageBoxService(this))
{
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    SetMessageBoxService(m_pPrevious);
}

int CMessageBoxRecorder::Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType)
{
    // Stored before the callback runs, which therefore finds its own box last in m_boxes.
    m_boxes.push_back({pOwner, strCaption, strText, nType});
    if (m_onShow)
        m_onShow(m_boxes.back());
    return IDOK;
}

} // namespace platform
