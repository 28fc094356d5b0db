#pragma once
// The main of every test program. What a run depends on from outside (the platform plugin, the
// locale) is set in the tests' environment in tests/CMakeLists.txt.
#include <QApplication>
#include <QTest>

// Until a test registers a media player (RegisterTestResources, CFakePlayerControl::Register), building
// one ends the run: a forgotten registration would otherwise leave a grey placeholder that every call
// passes through unnoticed.
void RefuseUnregisteredPlayers();
// Under ThreadSanitizer, Qt's own thread pools run one thread each (see tests/tsan-qt.supp).
void KeepQtPoolsToOneThread();

#define ZF_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char* argv[])                                                                              \
    {                                                                                                             \
        QApplication app(argc, argv);                                                                             \
        KeepQtPoolsToOneThread();                                                                                 \
        RefuseUnregisteredPlayers();                                                                              \
        TestObject test;                                                                                          \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
