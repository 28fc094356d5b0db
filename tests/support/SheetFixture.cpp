#include "tests/support/SheetFixture.h"

#include "platform/player/MediaPlayerControl.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

void RegisterTestResources()
{
    res::RegisterResources();
    platform::CMediaPlayerControl::Register();
}

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

SheetFixture::SheetFixture()
    : m_pFrame(new CMainFrame)
{
    m_pFrame->LoadFrame(res::IDR_MAINFRAME);
}

SheetFixture::~SheetFixture()
{
    if (m_pFrame)
        m_pFrame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* SheetFixture::Window() const
{
    return Sheet() ? Sheet()->GetSafeHwnd() : nullptr;
}

bool SheetFixture::Activate() const
{
    Window()->activateWindow();
    return QTest::qWaitForWindowActive(Window());
}
