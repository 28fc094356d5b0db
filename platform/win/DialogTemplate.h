#pragma once
// A dialog template as data: its size, caption, font and controls in template
// order (which is also the tab order), positions and sizes in dialog units.
#include "platform/base/Types.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

enum class ControlKind {
    GroupBox,
    Static,
    Edit,
    ComboBox,
    UpDown,     // stand-alone arrows with a buddy edit
    PushButton,
    Trackbar,
    MediaPlayer // the embedded media player control
};

// What a control tells its dialog, by the kind that tells it: a push button its click, an edit a change
// of its text, a drop-down list the user's choice, a trackbar each scroll step.
enum class ControlNotification {
    Clicked,   // PushButton
    Changed,   // Edit
    SelChange, // ComboBox
    HScroll    // Trackbar
};

// Control styles that change behaviour or look. Our own bit values.
constexpr UINT WS_TABSTOP = 1u << 0;
constexpr UINT WS_DISABLED = 1u << 1;
constexpr UINT WS_GROUP = 1u << 2;
constexpr UINT WS_VSCROLL = 1u << 3;
constexpr UINT WS_BORDER = 1u << 4;
constexpr UINT SS_LEFT = 0;             // left-aligned, word wrap
constexpr UINT SS_CENTER = 1u << 5;
constexpr UINT SS_RIGHT = 1u << 6;
constexpr UINT SS_LEFTNOWORDWRAP = 1u << 7;
constexpr UINT SS_SUNKEN = 1u << 8;
constexpr UINT ES_NUMBER = 1u << 9;
constexpr UINT ES_RIGHT = 1u << 10;
constexpr UINT ES_READONLY = 1u << 11;
constexpr UINT ES_AUTOHSCROLL = 1u << 12;
constexpr UINT CBS_DROPDOWNLIST = 1u << 13; // never sorted: there is no sort style
constexpr UINT UDS_SETBUDDYINT = 1u << 14;
constexpr UINT UDS_ARROWKEYS = 1u << 15;
constexpr UINT TBS_AUTOTICKS = 1u << 16;
constexpr UINT TBS_TOP = 1u << 17;

// Dialog styles.
constexpr UINT DS_SETFONT = 1u << 0;
constexpr UINT DS_FIXEDSYS = 1u << 1;
constexpr UINT DS_MODALFRAME = 1u << 2;
constexpr UINT WS_CLIPCHILDREN = 1u << 3;

struct DialogControl {
    ControlKind kind;
    int nID;          // 0 or -1: no id
    QString strText;
    int x, y, cx, cy; // dialog units
    UINT style = 0;
    // What a screen reader calls the control where neither its text nor the static text right
    // before it says it (a chart, a player, a symbol button, a slider captioned below).
    QString strAccessibleName = {};
};

struct DialogTemplate {
    int nID;
    int cx, cy; // dialog units
    QString strCaption;
    QString strFontFace; // the logical dialog font; the desktop's dialog font stands for it
    int nPointSize;
    UINT style = DS_SETFONT | DS_FIXEDSYS | DS_MODALFRAME;
    std::vector<DialogControl> controls;
    // Initialisation data of embedded controls, as the template carries it (may be empty).
    QByteArray initData = {};
};

} // namespace platform
