#include "platform/player/MediaPlayerControl.h"

#include "platform/player/FrameRelay.h"
#include "platform/player/MediaEngine.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/DialogBuilder.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// The file for the player, opened so that it never waits (a FIFO without a writer, a device) and only
// when it is a regular file with content; null otherwise.
std::unique_ptr<QFile> OpenMedia(const QString& strPath)
{
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    auto pFile = std::make_unique<QFile>();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0
        || !pFile->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return pFile;
}
} // namespace

CMediaPlayerControl::CMediaPlayerControl(const PlayerProperties& props, QWidget* pParent)
    : COleControl(pParent)
    , m_bAutoStart(props.bAutoStart)
    , m_pVideoWindow(new CVideoWindow(this))
    , m_dispatch(*this)
    , m_pRelay(CFrameRelay::Create(m_pVideoWindow, props.bStretchToFit))
    , m_pEngine(std::make_unique<CMediaEngine>(props, !QMediaDevices::defaultAudioOutput().isNull(), m_pRelay))
{
    if (!props.bEnableContextMenu)
        setContextMenuPolicy(Qt::PreventContextMenu);
    m_thread.setObjectName(QStringLiteral("MediaEngine"));
    m_pEngine->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_pEngine.get(), &CMediaEngine::Start, Qt::BlockingQueuedConnection);

    connect(m_pEngine.get(), &CMediaEngine::StatusChanged, this, &CMediaPlayerControl::OnStatusChanged);
    connect(m_pVideoWindow, &CVideoWindow::DrawnAnew, this, &COleControl::OverlayCleared);
}

CMediaPlayerControl::~CMediaPlayerControl()
{
    // 1. No picture reaches the video window any more, which goes with this control; the relay's
    //    thread has ended when this returns, and frames that Qt's decoder still hands over are dropped.
    m_pRelay->StopAndWait();
    // 2. An open still waiting is dropped and a probe under way gives up, so that the engine's thread
    //    comes to the stop at once.
    m_pEngine->RequestStop();
    // 3. The engine stops Qt's player on its own thread: the decoder's thread ends there, before the
    //    sink it hands frames to goes.
    QMetaObject::invokeMethod(m_pEngine.get(), &CMediaEngine::Stop, Qt::BlockingQueuedConnection);
    // 4. The engine's thread ends; only then may the engine, whose thread it was, be destroyed here.
    m_thread.quit();
    m_thread.wait();
    m_pEngine.reset();
}

void CMediaPlayerControl::Register()
{
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, &CMediaPlayerControl::Create);
}

CMediaPlayerControl* CMediaPlayerControl::Create(const QByteArray& state, QWidget* pParent)
{
    return new CMediaPlayerControl(PlayerProperties::Parse(state).value_or(PlayerProperties()), pParent);
}

IDispatch* CMediaPlayerControl::QueryDispatch()
{
    return &m_dispatch;
}

void CMediaPlayerControl::SetURL(const QString& strURL)
{
    // The same URL again starts the media anew, as a new one does.
    m_strURL = strURL;
    ++m_nSource;
    m_pRelay->ExpectSource(m_nSource);
    m_pVideoWindow->Clear();
    m_bFailed = false;
    Fire(wmppsTransitioning);
    // Qt 6.4 cannot open a name that is not plain ASCII through a URL, but plays the open file; the URL
    // only names it.
    std::shared_ptr<QFile> pMedia = strURL.isEmpty() ? nullptr : OpenMedia(strURL);
    if (pMedia)
        pMedia->moveToThread(&m_thread);
    m_pEngine->Request({pMedia, QUrl::fromLocalFile(strURL), m_nSource, m_bAutoStart});
    if (!pMedia && !strURL.isEmpty()) {
        m_bFailed = true;
        Fire(wmppsReady);
    }
}

void CMediaPlayerControl::Play()
{
    if (!m_bFailed)
        QMetaObject::invokeMethod(m_pEngine.get(), [pEngine = m_pEngine.get(), nSource = m_nSource] {
            pEngine->Play(nSource);
        });
}

void CMediaPlayerControl::Pause()
{
    // A frame still on its way would show a moment after the pause: it is dropped.
    m_pRelay->DropFramesSoFar();
    QMetaObject::invokeMethod(m_pEngine.get(), [pEngine = m_pEngine.get(), nSource = m_nSource] {
        pEngine->Pause(nSource);
    });
}

void CMediaPlayerControl::SetPlaybackRate(double dRate)
{
    QMetaObject::invokeMethod(m_pEngine.get(), [pEngine = m_pEngine.get(), dRate] { pEngine->SetPlaybackRate(dRate); });
}

const QMediaPlayer& CMediaPlayerControl::GetPlayer() const
{
    return m_pEngine->GetPlayer();
}

QVideoSink* CMediaPlayerControl::GetVideoSink() const
{
    return m_pEngine->GetSink();
}

void CMediaPlayerControl::resizeEvent(QResizeEvent* pEvent)
{
    COleControl::resizeEvent(pEvent);
    m_pVideoWindow->setGeometry(rect());
    m_pRelay->SetSize(m_pVideoWindow->size());
}

void CMediaPlayerControl::OnStatusChanged(std::uint64_t nSource, const PlayerStatus& status)
{
    if (nSource != m_nSource)
        return;
    m_bFailed = m_bFailed || status.bError;
    const PlayState nState = PlayStateOf(status, m_bFailed);
    if (nState == m_nPlayState)
        return;
    Fire(nState);
    if (nState == wmppsMediaEnded)
        emit Event(DISPID_PLAYSTATECHANGE, {static_cast<int>(wmppsStopped)});
}

void CMediaPlayerControl::Fire(PlayState nState)
{
    m_nPlayState = nState;
    emit Event(DISPID_PLAYSTATECHANGE, {static_cast<int>(nState)});
}

} // namespace platform
