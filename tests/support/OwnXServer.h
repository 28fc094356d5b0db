#pragma once
// An X server of the test program's own (Xvfb on a display number it picks itself), for the tests
// whose fault shows only in a shown, focused window: input methods, the primary selection, the
// window system's focus. ZF_TEST_MAIN_ON_X11 starts it and runs the test on Qt's xcb platform.
#include "tests/support/TestMain.h"

#include <QByteArray>

#include <sys/types.h>

class OwnXServer {
public:
    OwnXServer() = default;
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Starts the server and names it in DISPLAY; false (with a message) when there is none.
    bool Start();

private:
    pid_t m_pid = -1;
};

#define ZF_TEST_MAIN_ON_X11(TestObject)                                                                           \
    int main(int argc, char* argv[])                                                                              \
    {                                                                                                             \
        OwnXServer server;                                                                                        \
        if (!server.Start())                                                                                      \
            return 1;                                                                                             \
        qputenv("QT_QPA_PLATFORM", "xcb");                                                                        \
        /* A display of its own has no session bus: none is launched for the accessibility bridge. */             \
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");                                                         \
        QApplication app(argc, argv);                                                                             \
        KeepQtPoolsToOneThread();                                                                                 \
        RefuseUnregisteredPlayers();                                                                              \
        TestObject test;                                                                                          \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
