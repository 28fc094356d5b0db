#include "tests/support/SheetFixture.h"

#include "platform/player/MediaPlayerControl.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The program finds its settings in the user's configuration folder, which XDG_CONFIG_HOME names.
QString IsolateSettings()
{
    static const QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    return dir.path();
}

void RegisterTestResources()
{
    IsolateSettings();
    res::RegisterResources();
    platform::CMediaPlayerControl::Register();
}

namespace {

// Counts what the application delivers, to tell a round of event processing that found nothing left.
class CDeliveryCounter : public QObject {
public:
    CDeliveryCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~CDeliveryCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int m_nDelivered = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++m_nDelivered;
        return false;
    }
};

// Far beyond any chain of posted changes and boxes; reached only by something that posts itself forever.
constexpr int kMaxRounds = 10000;

} // namespace

bool Settle()
{
    CDeliveryCounter counter;
    for (int nRound = 0; nRound < kMaxRounds; ++nRound) {
        counter.m_nDelivered = 0;
        QCoreApplication::processEvents();
        if (counter.m_nDelivered == 0)
            return true;
    }
    qWarning("posted events keep coming: the application never settles");
    return false;
}

SheetFixture::SheetFixture(Start start, MessageBoxes boxes)
{
    if (boxes == MessageBoxes::Recorded)
        m_boxes.emplace();
    if (start == Start::Built)
        BuildSheet();
}

// The frame goes before the recorder and the machine it was built on.
SheetFixture::~SheetFixture()
{
    if (m_pFrame)
        m_pFrame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SheetFixture::BuildSheet()
{
    Q_ASSERT(!m_pFrame);
    m_pFrame = new CMainFrame;
    m_pFrame->LoadFrame(res::IDR_MAINFRAME);
}

QStringList SheetFixture::BoxTexts() const
{
    return ::BoxTexts(Boxes());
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

bool RunUntilQuit(int nLimit)
{
    QTimer limit;
    bool bTimedOut = false;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&bTimedOut] {
        bTimedOut = true;
        QCoreApplication::quit();
    });
    limit.start(nLimit);
    QApplication::exec();
    return !bTimedOut;
}
