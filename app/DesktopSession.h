#pragma once
// What the program asks of the desktop session before the application object exists: libraries
// that keep quiet, write nothing under HOME and start no bus of their own, and a display to show on.
#include <QByteArray>

class CDesktopSession {
public:
    // Sets up the environment the libraries read when they start, keeping whatever the user set.
    static void PrepareEnvironment();
    // True when the display that Qt would connect to answers (X11 or Wayland, as the environment
    // says), or when the platform the user chose needs none.
    static bool CanReachDisplay();
    // Both steps; false, after saying why on stderr, when the program cannot start.
    static bool Prepare();
    // Once Qt has connected to its display, nothing else of the program's opens an X display.
    static void LeaveDisplayToQt();

    static const char* const kNoDisplayMessage;

private:
    static void SetUnlessSet(const char* pszName, const QByteArray& value);
    static void FindRuntimeFolder();
    static void KeepSessionBusFromStarting();
    static bool CanReach(const QByteArray& platformName);
    static bool CanReachX11();
    static bool CanReachWayland();
};
