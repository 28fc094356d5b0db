/*
 * Turns QSlider's signals and input events into scroll notifications. The event handlers note
 * which input is under way and let QSlider do the moving; its actionTriggered signal then selects
 * the code, and Notify records the position before sending it. The valueChanged signal that
 * follows is compared with that record, so a step is not reported twice. Changes made through
 * SetRange and SetPos are flagged and stay silent.
 */
#include "platform/win/TrackbarControl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QScopedValueRollback>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

namespace {

// The keys whose release can end a key action. Letting go of another key while an arrow is held
// sends no TB_ENDTRACK.
bool IsTrackbarKey(int nKey)
{
    switch (nKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

CTrackbarControl::CTrackbarControl(QWidget* pParent)
    : QSlider(Qt::Horizontal, pParent)
{
    connect(this, &QAbstractSlider::actionTriggered, this, &CTrackbarControl::OnActionTriggered);
    connect(this, &QAbstractSlider::valueChanged, this, &CTrackbarControl::OnValueChanged);
}

void CTrackbarControl::SetRange(int nMin, int nMax)
{
    // setRange may pull the value into the new range and so emit valueChanged; the flag keeps that
    // silent and falls back to its former state on return.
    const QScopedValueRollback programChange(m_bProgramChange, true);
    setRange(nMin, nMax);
    // A range of 0 to 100 pages by 20; 0 to 4 would give 0 and is raised to 1.
    setPageStep(std::max(1, (nMax - nMin) / 5));
    m_nReportedPos = value();
}

void CTrackbarControl::SetPos(int nPos)
{
    const QScopedValueRollback programChange(m_bProgramChange, true);
    setValue(nPos);
    m_nReportedPos = value();
}

void CTrackbarControl::keyPressEvent(QKeyEvent* pEvent)
{
    m_input = Input::Key;
    QSlider::keyPressEvent(pEvent);
    m_input = Input::None;
}

void CTrackbarControl::keyReleaseEvent(QKeyEvent* pEvent)
{
    QSlider::keyReleaseEvent(pEvent);
    // Auto-repeat delivers releases while the key is still held; only the real one ends the
    // action, and only if a press has stepped.
    if (m_bKeyStepped && IsTrackbarKey(pEvent->key()) && !pEvent->isAutoRepeat()) {
        m_bKeyStepped = false;
        Notify(TB_ENDTRACK);
    }
}

void CTrackbarControl::mousePressEvent(QMouseEvent* pEvent)
{
    // Stays set after this handler, unlike the key input, because the action lasts until the
    // button is released.
    m_input = Input::Mouse;
    QSlider::mousePressEvent(pEvent);
    if (!pEvent->isAccepted())
        m_input = Input::None;
}

void CTrackbarControl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Read before the base class handles the release, which lets go of the thumb.
    const bool bDragged = isSliderDown();
    QSlider::mouseReleaseEvent(pEvent);
    // With another button still down the action goes on.
    if (m_input != Input::Mouse || pEvent->buttons() != Qt::NoButton)
        return;
    m_input = Input::None;
    if (bDragged)
        Notify(TB_THUMBPOSITION);
    Notify(TB_ENDTRACK);
}

void CTrackbarControl::wheelEvent(QWheelEvent* pEvent)
{
    // A wheel turn while a mouse button is held must not lose the mouse action, whose release
    // still has to send TB_ENDTRACK.
    const Input previous = m_input;
    m_input = Input::Wheel;
    // Set by OnActionTriggered during the base call; a turn that triggers no step sends no
    // TB_ENDTRACK.
    m_bWheelStepped = false;
    QSlider::wheelEvent(pEvent);
    m_input = previous;
    if (m_bWheelStepped)
        Notify(TB_ENDTRACK);
}

void CTrackbarControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Tick marks are left out of the style's parts, as DrawTicks paints them.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (isSliderDown()) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    }
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (tickPosition() != NoTicks)
        DrawTicks(painter);
}

void CTrackbarControl::DrawTicks(QPainter& painter) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const int nHandle = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    const int nTick = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this);
    // Without a tick interval the page step serves. At least 1, or the loop would never advance.
    // Range 0 to 10 with interval 4 gives marks at 0, 4, 8 and 10.
    const int nInterval = std::max(1, tickInterval() > 0 ? tickInterval() : pageStep());
    painter.setPen(palette().color(QPalette::WindowText));
    // A mark at every interval from the minimum, and one at the maximum, above or below the groove.
    for (int nValue = minimum();; nValue = std::min(nValue + nInterval, maximum())) {
        // The thumb's left edge travels the width less its own length; half that length more puts
        // the mark under its centre.
        const int x = QStyle::sliderPositionFromValue(minimum(), maximum(), nValue, width() - nHandle) + nHandle / 2;
        if (tickPosition() & TicksAbove)
            painter.drawLine(x, 1, x, nTick - 1);
        if (tickPosition() & TicksBelow)
            painter.drawLine(x, height() - nTick, x, height() - 2);
        // Tested after drawing, so the maximum gets its mark and a range of one value gets exactly
        // one.
        if (nValue >= maximum())
            break;
    }
}

// QAbstractSlider emits this between moving sliderPosition and taking it over as value, so here
// the two still differ by the step.
void CTrackbarControl::OnActionTriggered(int nAction)
{
    switch (nAction) {
    case SliderSingleStepAdd:
        Notify(TB_LINEDOWN);
        break;
    case SliderSingleStepSub:
        Notify(TB_LINEUP);
        break;
    case SliderPageStepAdd:
        Notify(TB_PAGEDOWN);
        break;
    case SliderPageStepSub:
        Notify(TB_PAGEUP);
        break;
    case SliderToMinimum:
        Notify(TB_TOP);
        break;
    case SliderToMaximum:
        Notify(TB_BOTTOM);
        break;
    case SliderMove:
        // Wheel turns and thumb drags both arrive as SliderMove; the noted input tells them apart,
        // and comparing new position with old value gives the wheel's direction.
        if (m_input == Input::Wheel) {
            m_bWheelStepped = true;
            Notify(sliderPosition() < value() ? TB_LINEUP : TB_LINEDOWN);
        } else {
            Notify(TB_THUMBTRACK);
        }
        break;
    default:
        return;
    }
    if (m_input == Input::Key)
        m_bKeyStepped = true;
}

void CTrackbarControl::OnValueChanged(int nValue)
{
    // Whatever the user's steps and the program's calls did has been reported or needs no report;
    // any other change came from outside.
    if (!m_bProgramChange && nValue != m_nReportedPos)
        Notify(TB_THUMBPOSITION);
}

void CTrackbarControl::Notify(UINT nSBCode)
{
    // Recorded before the signal goes out: after a step from 3 to 4 this holds 4, and the
    // valueChanged(4) that follows finds nothing new.
    m_nReportedPos = sliderPosition();
    emit HScroll(nSBCode, static_cast<UINT>(m_nReportedPos), this);
}

} // namespace platform
