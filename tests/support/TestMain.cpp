/*
 * Both functions change process-wide state, so ZF_TEST_MAIN calls them once the QApplication
 * exists and before it builds the test object.
 */
#include "tests/support/TestMain.h"

#include "platform/win/DialogBuilder.h"

#include <QThreadPool>

void RefuseUnregisteredPlayers()
{
    platform::CDialogBuilder::RegisterControlFactory(platform::ControlKind::MediaPlayer,
                                                     [](const QByteArray&, QWidget*) -> QWidget* {
                                                         // qFatal does not return, so the lambda needs no
                                                         // widget to hand back.
                                                         qFatal("a media player was built, but this test program "
                                                                "registered none");
                                                     });
}

void KeepQtPoolsToOneThread()
{
#ifdef ZF_TSAN
    QThreadPool::globalInstance()->setMaxThreadCount(1);
#endif
}
