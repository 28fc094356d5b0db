#pragma once
// A screen of its own for a test program that needs what only a shown window under X11 does (focus,
// what a screen reader is told, placement on a screen of a given size): an X server on a display
// number it picks itself, started before the application, and the xcb platform chosen for it.
#include "tests/support/TestMain.h"

#include <sys/types.h>

class CVirtualScreen {
public:
    CVirtualScreen(int nWidth, int nHeight);
    ~CVirtualScreen();
    CVirtualScreen(const CVirtualScreen&) = delete;
    CVirtualScreen& operator=(const CVirtualScreen&) = delete;

    // False when no X server could be started (Xvfb, from scripts/install-deps).
    bool IsUp() const { return m_bUp; }

private:
    pid_t m_server = -1;
    bool m_bUp = false;
};

// The main of a test program that runs on a virtual screen of the given size.
#define ZF_TEST_MAIN_ON_SCREEN(TestObject, nWidth, nHeight)                                                       \
    int main(int argc, char* argv[])                                                                              \
    {                                                                                                             \
        const CVirtualScreen screen(nWidth, nHeight);                                                             \
        if (!screen.IsUp())                                                                                       \
            qFatal("no X server for the test's screen (Xvfb, from scripts/install-deps)");                        \
        QApplication app(argc, argv);                                                                             \
        KeepQtPoolsToOneThread();                                                                                 \
        RefuseUnregisteredPlayers();                                                                              \
        TestObject test;                                                                                          \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
