// The machine's standard folders: documents from the XDG user folders or the home folder.
#include "platform/machine/LinuxShellFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestShellFolders : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    }
    void cleanup()
    {
        qputenv("HOME", m_savedHome);
        if (m_savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    void documents_data()
    {
        QTest::addColumn<QString>("userDirs");      // the documents line; empty: no file
        QTest::addColumn<bool>("configElsewhere"); // XDG_CONFIG_HOME names another folder
        QTest::addColumn<QStringList>("folders");  // made below home
        QTest::addColumn<bool>("homeExists");
        QTest::addColumn<QString>("expected");     // relative to home, "-" for a failed lookup
        const QString kLine = QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"");
        QTest::newRow("XDG folder that exists") << kLine << false << QStringList{"Dokumente"} << true << "Dokumente";
        QTest::newRow("XDG folder missing: home, not Documents")
            << kLine << false << QStringList{"Documents"} << true << "";
        QTest::newRow("relative XDG value: home") << "XDG_DOCUMENTS_DIR=\"Dokumente\"" << false
                                                  << QStringList{"Dokumente"} << true << "";
        QTest::newRow("absolute XDG value") << "XDG_DOCUMENTS_DIR=\"@HOME@/Papiere\"" << false
                                            << QStringList{"Papiere"} << true << "Papiere";
        QTest::newRow("no user folders file: Documents") << "" << false << QStringList{"Documents"} << true
                                                         << "Documents";
        QTest::newRow("no user folders file, no Documents: home") << "" << false << QStringList{} << true << "";
        QTest::newRow("config folder from XDG_CONFIG_HOME") << kLine << true << QStringList{"Dokumente"} << true
                                                            << "Dokumente";
        QTest::newRow("neither documents nor home: fails") << kLine << false << QStringList{} << false << "-";
    }
    void documents()
    {
        QFETCH(QString, userDirs);
        QFETCH(bool, configElsewhere);
        QFETCH(QStringList, folders);
        QFETCH(bool, homeExists);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString strHome = dir.filePath("home");
        const QString strConfig = configElsewhere ? dir.filePath("config") : strHome + "/.config";
        QVERIFY(QDir().mkpath(strConfig));
        for (const QString& strFolder : folders)
            QVERIFY(QDir().mkpath(strHome + '/' + strFolder));
        if (!userDirs.isEmpty()) {
            QFile file(strConfig + "/user-dirs.dirs");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
            file.write(QString(userDirs).replace("@HOME@", strHome).toUtf8() + '\n');
        }
        if (!homeExists)
            QVERIFY(QDir(strHome).removeRecursively());
        qputenv("HOME", strHome.toUtf8());
        if (configElsewhere)
            qputenv("XDG_CONFIG_HOME", strConfig.toUtf8());
        else
            qunsetenv("XDG_CONFIG_HOME");

        platform::CLinuxShellFolders shell("/");
        std::string strPath;
        const bool bFound = shell.SHGetFolderPathA(platform::CSIDL_PERSONAL, strPath);
        QCOMPARE(bFound, expected != "-");
        if (bFound)
            QCOMPARE(QString::fromStdString(strPath), expected.isEmpty() ? strHome : strHome + '/' + expected);
    }

    void systemFoldersBelowTheRoot()
    {
        platform::CLinuxShellFolders folders("/");
        std::string strPath;
        QVERIFY(folders.SHGetFolderPathA(platform::CSIDL_WINDOWS, strPath));
        QCOMPARE(strPath, std::string("/usr"));
        QVERIFY(folders.SHGetFolderPathA(platform::CSIDL_PROGRAM_FILES, strPath));
        QCOMPARE(strPath, std::string("/opt"));
        QCOMPARE(folders.GetRootFolder(), std::string("/"));
        platform::CLinuxShellFolders tree("/tmp/tree");
        QVERIFY(tree.SHGetFolderPathA(platform::CSIDL_WINDOWS, strPath));
        QCOMPARE(strPath, std::string("/tmp/tree/usr"));
    }

private:
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
};

QTEST_APPLESS_MAIN(TestShellFolders)
#include "tst_shellfolders.moc"
