#pragma once
// A horizontal trackbar that tells its dialog about every change the user
// makes, as the class library's trackbar does with its scroll notification.
//
// The mapping, once:
//   arrow key, wheel step        TB_LINEUP / TB_LINEDOWN (towards the lower / upper end)
//   page key, click beside thumb TB_PAGEUP / TB_PAGEDOWN, again on each repeat while held
//   Home / End                   TB_TOP / TB_BOTTOM
//   each move of a dragged thumb TB_THUMBTRACK
//   release of a dragged thumb   TB_THUMBPOSITION, then TB_ENDTRACK
//   release of the key or button TB_ENDTRACK; a wheel turn ends with TB_ENDTRACK too
//   a value set from outside     TB_THUMBPOSITION (an assistive technology's value change)
//   the program's own SetPos     nothing
// A step at an end of the range is still reported, as a key press there is. Keys move the way
// the desktop's sliders do (Page Up raises the value); the code names the direction taken.
#include "platform/base/Types.h"

#include <QSlider>

class QPainter;

namespace platform {

constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

class CTrackbarControl : public QSlider {
    Q_OBJECT
public:
    explicit CTrackbarControl(QWidget* pParent);

    // The program's own changes, which notify nobody. A page step is a fifth of the range.
    void SetRange(int nMin, int nMax);
    void SetPos(int nPos);
    // The position as the user has moved it, also while a notification is under way.
    int GetPos() const { return sliderPosition(); }

signals:
    // WM_HSCROLL to the dialog: the code, the position, the trackbar.
    void HScroll(platform::UINT nSBCode, platform::UINT nPos, QWidget* pScrollBar);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    // The style draws groove and handle; the tick marks are drawn here, in the window's text colour.
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void DrawTicks(QPainter& painter) const;
    void OnActionTriggered(int nAction);
    void OnValueChanged(int nValue);
    void Notify(UINT nSBCode);

    enum class Input { None, Key, Mouse, Wheel };
    Input m_input = Input::None;   // the user's action under way
    bool m_bKeyStepped = false;    // a key press has stepped; its release ends the action
    bool m_bWheelStepped = false;
    bool m_bProgramChange = false; // SetRange or SetPos under way
    int m_nReportedPos = 0;        // the position last reported or set by the program
};

} // namespace platform
