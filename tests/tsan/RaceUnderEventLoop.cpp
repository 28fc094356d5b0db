// A race that ThreadSanitizer must report under the project's suppressions: an unguarded counter,
// written by a thread of its own and by a timer's slot under Qt's event loop.
#include <QCoreApplication>
#include <QTimer>

#include <thread>

namespace {
int g_nCount = 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::thread counter([] { ++g_nCount; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &app, [&app] {
        ++g_nCount;
        app.quit();
    });
    timer.start(10);
    const int nResult = QCoreApplication::exec();
    counter.join();
    return nResult;
}
