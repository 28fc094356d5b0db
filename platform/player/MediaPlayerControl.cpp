#include "platform/player/MediaPlayerControl.h"

#include "platform/player/FrameRelay.h"
#include "platform/player/MediaEngine.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/player/ThreadHandOver.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/DialogBuilder.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QUrl>

#include <future>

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
    Send(&CMediaEngine::Start);

    // Heard on the engine's thread and handed over to this one.
    connect(m_pEngine.get(), &CMediaEngine::StatusChanged, this, [this](std::uint64_t nSource, const PlayerStatus& status) {
        PostTo(this, [this, nSource, status] { OnStatusChanged(nSource, status); });
    }, Qt::DirectConnection);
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
    Send(&CMediaEngine::Stop);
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
        Post([nSource = m_nSource](CMediaEngine& engine) { engine.Play(nSource); });
}

void CMediaPlayerControl::Pause()
{
    // A frame still on its way would show a moment after the pause: it is dropped.
    m_pRelay->DropFramesSoFar();
    Post([nSource = m_nSource](CMediaEngine& engine) { engine.Pause(nSource); });
}

void CMediaPlayerControl::SetPlaybackRate(double dRate)
{
    Post([dRate](CMediaEngine& engine) { engine.SetPlaybackRate(dRate); });
}

const QMediaPlayer& CMediaPlayerControl::GetPlayer() const
{
    return m_pEngine->GetPlayer();
}

QVideoSink* CMediaPlayerControl::GetVideoSink() const
{
    return m_pEngine->GetSink();
}

template <class Call>
void CMediaPlayerControl::Post(Call call)
{
    PostTo(m_pEngine.get(), [pEngine = m_pEngine.get(), call = std::move(call)] { call(*pEngine); });
}

void CMediaPlayerControl::Send(void (CMediaEngine::*pCall)())
{
    // Not Qt's blocking connection: the wait is one that ThreadSanitizer sees, so that what the call
    // did on the engine's thread is known to happen before what follows here.
    std::promise<void> done;
    Post([pCall, &done](CMediaEngine& engine) {
        (engine.*pCall)();
        done.set_value();
    });
    done.get_future().wait();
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
