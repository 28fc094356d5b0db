#pragma once
// A test main that picks the media backend the way the program does, before the application object exists.
#include "platform/player/MediaFramework.h"

#include <QApplication>
#include <QTest>

#define ZF_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char* argv[])                                                                              \
    {                                                                                                             \
        platform::SelectMediaBackend();                                                                           \
        QApplication app(argc, argv);                                                                             \
        TestObject test;                                                                                          \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
