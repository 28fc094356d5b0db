#pragma once
// Resource and control ids of the program's templates, strings, menu, accelerators and icon.
#include "platform/base/Types.h"

namespace res {

// The hidden frame's title, icon, menu and accelerators share one id.
constexpr int IDR_MAINFRAME = 128;

constexpr int IDS_MEDIA_INIT_FAILED = 100;
constexpr int IDS_REPORT_FORMAT = 129;

constexpr int IDD_SETTINGS = 130;
constexpr int IDD_SCAN = 131;
constexpr int IDD_PLAY = 132;
constexpr int IDD_FEEDBACK = 134;

// A control the program never addresses.
constexpr int IDC_STATIC = -1;

// Settings page.
constexpr int IDC_CABLE_LENGTH = 1000;
constexpr int IDC_CABLE_SPIN = 1001;
constexpr int IDC_TEST = 1002;
constexpr int IDC_ADAPTER = 1003;

// Scan page.
constexpr int IDC_SCANNER = 1004;
constexpr int IDC_GAIN = 1005;
constexpr int IDC_PHASE = 1006;
constexpr int IDC_CHANNELS_FOUND = 1012;

// Play page.
constexpr int IDC_PLAYER = 1009;
constexpr int IDC_CHANNEL_UP = 1010;
constexpr int IDC_PLAY_PAUSE = 1011;
constexpr int IDC_CHANNEL_DOWN = 1013;

// Feedback page.
constexpr int IDC_COPY = 1015;
constexpr int IDC_TIME = 1016;
constexpr int IDC_FEEDBACK_PHASE = 1017;
constexpr int IDC_FEEDBACK_GAIN = 1018;
constexpr int IDC_FEEDBACK_CHANNELS = 1019;
constexpr int IDC_DATE = 1020;
constexpr int IDC_UTILITY = 1021;
constexpr int IDC_QUALITY = 1022;

// The class library's standard edit and pane commands, which the frame's accelerators name.
constexpr platform::UINT ID_EDIT_COPY = 57634;
constexpr platform::UINT ID_EDIT_CUT = 57635;
constexpr platform::UINT ID_EDIT_PASTE = 57637;
constexpr platform::UINT ID_EDIT_UNDO = 57643;
constexpr platform::UINT ID_NEXT_PANE = 57680;
constexpr platform::UINT ID_PREV_PANE = 57681;

} // namespace res
