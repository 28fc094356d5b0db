// The yardstick for the start-up time: a plain Qt window with four tabs and nothing else.
#include <QApplication>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTabWidget window;
    for (const char* pszTitle : {"Einstellungen", "Scannen", "Abspielen", "Feedback"})
        window.addTab(new QWidget, QString::fromUtf8(pszTitle));
    window.show();
    return QApplication::exec();
}
