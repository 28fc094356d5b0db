#include "platform/win/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

bool CQtClipboard::Open()
{
    // One user at a time, and only where a window system is running.
    if (m_bOpen || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    m_bOpen = true;
    return true;
}

bool CQtClipboard::Empty()
{
    // Setting replaces every format at once; emptying ahead of it would lose the earlier
    // content when the set then fails.
    return m_bOpen;
}

bool CQtClipboard::SetText(std::string strBlock)
{
    if (!m_bOpen)
        return false;
    const QString strText = QString::fromStdString(strBlock);
    QClipboard* pClipboard = QGuiApplication::clipboard();
    pClipboard->setText(strText, QClipboard::Clipboard);
    return pClipboard->text(QClipboard::Clipboard) == strText;
}

void CQtClipboard::Close()
{
    m_bOpen = false;
}

} // namespace platform
