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
    , m_pRelay(std::make_shared<CFrameRelay>(m_pVideoWindow, props.bStretchToFit))
    , m_pEngine(new CMediaEngine(props, !QMediaDevices::defaultAudioOutput().isNull(), m_pRelay))
    , m_dispatch(*this)
{
    if (!props.bEnableContextMenu)
        setContextMenuPolicy(Qt::PreventContextMenu);
    m_thread.setObjectName(QStringLiteral("MediaPlayer"));
    m_pEngine->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_pEngine, &CMediaEngine::Start, Qt::BlockingQueuedConnection);

    connect(m_pEngine, &CMediaEngine::StatusChanged, this, &CMediaPlayerControl::OnStatusChanged);
    connect(m_pVideoWindow, &CVideoWindow::DrawnAnew, this, &COleControl::OverlayCleared);
}

CMediaPlayerControl::~CMediaPlayerControl()
{
    m_pRelay->Detach();
    QMetaObject::invokeMethod(m_pEngine, &CMediaEngine::Stop, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_pEngine;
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
    m_pRelay->NewSource(m_nSource);
    m_pVideoWindow->Clear();
    m_bFailed = false;
    Fire(wmppsTransitioning);
    // Qt 6.4 cannot open a name that is not plain ASCII through a URL, but plays the open file; the URL
    // only names it.
    std::shared_ptr<QFile> pMedia = strURL.isEmpty() ? nullptr : OpenMedia(strURL);
    if (!pMedia) {
        QMetaObject::invokeMethod(m_pEngine, [pEngine = m_pEngine, nSource = m_nSource] { pEngine->Close(nSource); });
        if (!strURL.isEmpty()) {
            m_bFailed = true;
            Fire(wmppsReady);
        }
        return;
    }
    pMedia->moveToThread(&m_thread);
    QMetaObject::invokeMethod(m_pEngine, [pEngine = m_pEngine, pMedia, url = QUrl::fromLocalFile(strURL),
                                          nSource = m_nSource, bAutoStart = m_bAutoStart] {
        pEngine->Open(pMedia, url, nSource, bAutoStart);
    });
}

void CMediaPlayerControl::Play()
{
    if (!m_bFailed)
        QMetaObject::invokeMethod(m_pEngine, &CMediaEngine::Play);
}

void CMediaPlayerControl::Pause()
{
    // A frame still on its way would show a moment after the pause: it is dropped.
    m_pRelay->NewPlayback();
    QMetaObject::invokeMethod(m_pEngine, &CMediaEngine::Pause);
}

void CMediaPlayerControl::SetPlaybackRate(double dRate)
{
    QMetaObject::invokeMethod(m_pEngine, [pEngine = m_pEngine, dRate] { pEngine->SetPlaybackRate(dRate); });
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
