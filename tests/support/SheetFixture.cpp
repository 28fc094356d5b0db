#include "tests/support/SheetFixture.h"

#include "platform/player/MediaPlayerControl.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

QString IsolateSettings()
{
    static const QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.path());
    return dir.path();
}

void RegisterTestResources()
{
    IsolateSettings();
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
