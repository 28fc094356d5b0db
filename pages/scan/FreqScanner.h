#pragma once
// The scan page's signal chart: takes over an empty static control and scrolls
// the samples through it from right to left, one pixel column per sample,
// coloured by bands about the centre line.
#include "pages/scan/FreqSample.h"
#include "pages/scan/SignalReport.h"
#include "platform/win/Wnd.h"

#include <QElapsedTimer>
#include <QImage>

#include <memory>
#include <span>

class QPainter;

class CFreqScanner : public platform::CWnd {
    Q_OBJECT
public:
    // Builds history, borders and a blank strip for the control's current size.
    void InitStrip();
    // Records and draws the sample; true when it lies inside the target band.
    bool AddSample(const CFreqSample& sample);
    // The user has moved a slider: a screen reader reads its value now, so the signal waits.
    void OnUserStep();

    int GetPos() const { return m_nPos; }
    int GetCapacity() const { return m_nCapacity; }
    int GetHalfHeight() const { return m_nHalfHeight; }
    int GetOuterLimit() const { return m_nOuterLimit; }
    int GetInnerLimit() const { return m_nInnerLimit; }
    std::span<const CFreqSample> GetSamples() const { return {m_pSamples.get(), static_cast<size_t>(m_nCapacity)}; }
    const QImage& GetStrip() const { return m_bmpStrip; }

protected:
    bool WindowProc(QEvent* pEvent) override;
    void OnPaint();
    void OnSize(QEvent* pEvent);
    void OnDestroy() override;

private:
    void DrawSample(const CFreqSample& sample, int x);
    void DrawTick(int x);
    // Sets the pixels from y0 down to y1, leaving out y1, as the platform's lines do.
    void DrawLine(int x, int y0, int y1, QRgb color);
    void CopyColumns(QPainter& painter, QPoint ptDest, int xSrc, int nWidth) const;
    int ToPixels(double dValue) const;
    void ReportPosition(int lo, int hi);
    std::int64_t Now();
    int BorderPixels(float fPercent) const;

    std::unique_ptr<CFreqSample[]> m_pSamples; // one entry per column; null until the first InitStrip
    int m_nCapacity = 0;
    int m_nPos = 0; // history index and strip column of the next sample
    float m_fOuterPercent = 60.0f;
    float m_fInnerPercent = 20.0f;
    int m_nHalfHeight = 0;
    int m_nOuterLimit = 0;
    int m_nInnerLimit = 0;
    QImage m_bmpStrip; // column x shows the sample last written at history index x
    // Where the drawn samples lie, told to screen readers by the chart's window.
    CSignalReport m_report;
    QElapsedTimer m_clock;
};
