#include "pages/scan/FreqScanner.h"

#include "platform/win/Announcer.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kLightGreen = qRgb(192, 255, 192);
constexpr QRgb kWhite = qRgb(255, 255, 255);

constexpr int kTickSpacing = 20;
constexpr int kTickOffset = 10;
constexpr int kTickHalfLength = 5;

// Far beyond the tallest widget, so that a far-off value still lands in its red band and
// clips at the edge, while H + p stays an int.
constexpr double kFarOff = 1 << 26;
} // namespace

void CFreqScanner::InitStrip()
{
    const QRect rcClient = GetClientRect();
    const int W = rcClient.width();
    auto pSamples = std::make_unique<CFreqSample[]>(static_cast<size_t>(W));
    std::copy_n(m_pSamples.get(), std::min(W, m_nCapacity), pSamples.get());
    m_pSamples = std::move(pSamples);
    m_nCapacity = W;
    // A narrower chart starts the next round at its left edge, as a wrap would.
    if (m_nPos >= W)
        m_nPos = 0;
    m_nHalfHeight = rcClient.height() / 2;
    m_nOuterLimit = BorderPixels(m_fOuterPercent);
    m_nInnerLimit = BorderPixels(m_fInnerPercent);

    m_bmpStrip = QImage(W, rcClient.height(), QImage::Format_RGB32);
    m_bmpStrip.fill(kWhite);
    for (int x = kTickOffset; x < W; x += kTickSpacing)
        DrawTick(x);
}

bool CFreqScanner::AddSample(const CFreqSample& sample)
{
    // A control without width has no column for the sample, but the page still needs the answer.
    if (m_nCapacity > 0) {
        m_pSamples[m_nPos] = sample;
        DrawSample(sample, m_nPos);
        if (++m_nPos > m_nCapacity - 1)
            m_nPos = 0;
    }
    const int lo = ToPixels(sample.dLow);
    const int hi = ToPixels(sample.dHigh);
    ReportPosition(lo, hi);
    return -m_nOuterLimit <= lo && lo <= -m_nInnerLimit && m_nInnerLimit <= hi && hi <= m_nOuterLimit;
}

void CFreqScanner::OnUserStep()
{
    m_report.NoteStep(Now());
}

void CFreqScanner::ReportPosition(int lo, int hi)
{
    // The sample timer runs every 10 ms: the report is only worked out for somebody to hear it.
    if (!platform::CAnnouncer::AnyoneListens())
        return;
    if (const std::optional<QString> strText = m_report.Add(lo, hi, m_nHalfHeight, m_nOuterLimit, m_nInnerLimit, Now())) {
        if (platform::CAnnouncer* pAnnouncer = platform::CAnnouncer::For(GetSafeHwnd()))
            pAnnouncer->AnnounceLatest(GetSafeHwnd(), *strText);
    }
}

std::int64_t CFreqScanner::Now()
{
    if (!m_clock.isValid())
        m_clock.start();
    return m_clock.elapsed();
}

bool CFreqScanner::WindowProc(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Paint:
        // The control draws its sunken edge around the client area, the chart the inside.
        Default(pEvent);
        OnPaint();
        return true;
    case QEvent::Resize:
        OnSize(pEvent);
        return true;
    default:
        return false;
    }
}

void CFreqScanner::OnPaint()
{
    const QRect rcClient = GetClientRect();
    const int W = rcClient.width();
    QPainter painter(GetSafeHwnd());
    // Oldest column at the left edge, newest at the right.
    CopyColumns(painter, rcClient.topLeft(), m_nPos, W - m_nPos);
    CopyColumns(painter, rcClient.topLeft() + QPoint(W - m_nPos, 0), 0, m_nPos);
}

void CFreqScanner::OnSize(QEvent* pEvent)
{
    // The control handles its resize first, as it would without the chart.
    Default(pEvent);
    InitStrip();
}

void CFreqScanner::OnDestroy()
{
    // Strip and history belong to the object, not to the window: the destructor frees them.
    CWnd::OnDestroy();
}

void CFreqScanner::DrawSample(const CFreqSample& sample, int x)
{
    const int H = m_nHalfHeight;
    const int A = m_nOuterLimit;
    const int B = m_nInnerLimit;
    DrawLine(x, 0, 2 * H, kWhite);

    const int lo = ToPixels(sample.dLow);
    const int hi = ToPixels(sample.dHigh);
    // The bar runs down from lo, one segment per band, each ending where the next begins.
    int cur = lo;
    const auto segmentTo = [&](int p, QRgb color) {
        DrawLine(x, H + cur, H + p, color);
        cur = p;
    };
    if (cur < -A)
        segmentTo(std::min(hi, -A), kRed);
    if (cur < -B && hi >= -A)
        segmentTo(std::min(hi, -B), kGreen);
    if (cur < B && hi >= -B)
        segmentTo(std::min(hi, B), kLightGreen);
    if (cur < A && hi >= B)
        segmentTo(std::min(hi, A), kGreen);
    if (hi >= A)
        segmentTo(hi, kRed);

    if (x % kTickSpacing == kTickOffset)
        DrawTick(x);
}

void CFreqScanner::DrawTick(int x)
{
    DrawLine(x, m_nHalfHeight - kTickHalfLength, m_nHalfHeight + kTickHalfLength, kBlack);
}

void CFreqScanner::DrawLine(int x, int y0, int y1, QRgb color)
{
    const int yEnd = std::min(y1, m_bmpStrip.height());
    int y = std::max(y0, 0);
    if (y >= yEnd)
        return;
    const qsizetype nStride = m_bmpStrip.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    QRgb* pPixel = reinterpret_cast<QRgb*>(m_bmpStrip.bits()) + y * nStride + x;
    for (; y < yEnd; ++y, pPixel += nStride)
        *pPixel = color;
}

void CFreqScanner::CopyColumns(QPainter& painter, QPoint ptDest, int xSrc, int nWidth) const
{
    // An empty source rectangle would make QPainter copy the rest of the image.
    if (nWidth > 0)
        painter.drawImage(ptDest, m_bmpStrip, QRect(xSrc, 0, nWidth, m_bmpStrip.height()));
}

int CFreqScanner::ToPixels(double dValue) const
{
    return static_cast<int>(std::clamp(m_nHalfHeight * dValue * 0.01, -kFarOff, kFarOff));
}

int CFreqScanner::BorderPixels(float fPercent) const
{
    // The single-precision 0.01 lies just below 0.01: a border is the largest integer
    // strictly below its fraction of H.
    return static_cast<int>(static_cast<double>(m_nHalfHeight) * fPercent * 0.01f);
}
