// The machine's standard folders: documents from the XDG user folders or the home folder.
#include "platform/machine/LinuxShellFolders.h"
#include "tests/support/SmallFileFixture.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Points HOME and XDG_CONFIG_HOME at a temporary folder, asks a new CLinuxShellFolders for a
// folder by its CSIDL number and compares the path that comes back. Except for the test of the
// system folders, a _data function fills a table and the function of the same name runs once per
// row. Those tests set the environment before they build the object, so it sees the row's values
// whether it reads them at construction or at lookup. As the environment belongs to the whole
// process, init and cleanup save and restore it around each row.
class TestShellFolders : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each row, not once per test function, so a row can change both
    // variables without the next one seeing it.
    void init()
    {
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    }
    void cleanup()
    {
        qputenv("HOME", m_savedHome);
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing; isNull keeps the two apart, so an unset variable is removed
        // again rather than left behind empty.
        if (m_savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    // Each row describes a home folder and the answer expected from it. Where a row expects home
    // itself, the folders it makes are chosen so that a wrong rule would give another path.
    void documents_data()
    {
        QTest::addColumn<QString>("userDirs");      // the documents line; empty: no file
        QTest::addColumn<bool>("configElsewhere"); // XDG_CONFIG_HOME names another folder
        QTest::addColumn<QStringList>("folders");  // made below home
        QTest::addColumn<bool>("homeExists");
        QTest::addColumn<QString>("expected");     // relative to home, "-" for a failed lookup
        // $HOME goes into the file as it stands; replacing it with the home folder is left to the
        // code under test.
        const QString kLine = QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"");
        QTest::newRow("XDG folder that exists") << kLine << false << QStringList{"Dokumente"} << true << "Dokumente";
        // Documents exists here and still loses: once a list names a folder, a missing one leads
        // to home. Documents is the answer for the case without a list.
        QTest::newRow("XDG folder missing: home, not Documents")
            << kLine << false << QStringList{"Documents"} << true << "";
        // Dokumente exists below home, so the answer home shows that the value was refused for
        // being relative, not because its folder was missing.
        QTest::newRow("relative XDG value: home") << "XDG_DOCUMENTS_DIR=\"Dokumente\"" << false
                                                  << QStringList{"Dokumente"} << true << "";
        // The path of the temporary folder is known only when the test runs, so @HOME@ holds its
        // place until the file is written.
        QTest::newRow("absolute XDG value") << "XDG_DOCUMENTS_DIR=\"@HOME@/Papiere\"" << false
                                            << QStringList{"Papiere"} << true << "Papiere";
        QTest::newRow("no user folders file: Documents") << "" << false << QStringList{"Documents"} << true
                                                         << "Documents";
        QTest::newRow("no user folders file, no Documents: home") << "" << false << QStringList{} << true << "";
        // The list lies in the other folder and home has no .config. A lookup that ignored
        // XDG_CONFIG_HOME would find neither list nor Documents and answer home instead of
        // Dokumente.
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
        // Home is a folder inside the temporary one, so that it can be removed on its own and the
        // other configuration folder can stand beside it.
        const QString strHome = dir.filePath("home");
        const QString strConfig = configElsewhere ? dir.filePath("config") : strHome + "/.config";
        QVERIFY(QDir().mkpath(strConfig));
        for (const QString& strFolder : folders)
            QVERIFY(QDir().mkpath(strHome + '/' + strFolder));
        // Without a list the configuration folder still exists; just the file in it is missing.
        if (!userDirs.isEmpty()) {
            QFile file(strConfig + "/user-dirs.dirs");
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A comment and another folder's entry come first, so the lookup has to pass over both
            // to reach the documents line.
            file.write("# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
            file.write(QString(userDirs).replace("@HOME@", strHome).toUtf8() + '\n');
        }
        // This has to come after the steps above, since making home/.config makes home as well. A
        // list stored below home goes with it.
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
        // A failed comparison leaves the function, so the path is looked at only when the lookup
        // gave the expected success or failure.
        QCOMPARE(bFound, expected != "-");
        if (bFound)
            QCOMPARE(QString::fromStdString(strPath), expected.isEmpty() ? strHome : strHome + '/' + expected);
    }

    // Whatever stands where the folder list should be, the lookup comes back with an answer; what
    // the reader does not accept counts as no list, so Documents in the home folder stands.
    void documentsFromWhateverStandsAtTheFolderList_data()
    {
        AddSmallFileColumns(); // expected: the documents folder relative to home, "" for home itself
        const QByteArray kGood = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
        // The good list names Dokumente, which exists as well. A reader that accepted one of these
        // rows would answer Dokumente, so Documents shows that the list was passed over.
        AddRowsReadAsMissing(kGood, "Documents");
        QTest::newRow("a good list") << FileKind::Regular << kGood << QByteArray("Dokumente");
        QTest::newRow("CR LF line ends") << FileKind::Regular
                                         << QByteArray("# user dirs\r\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\r\n")
                                         << QByteArray("Dokumente");
        // The list is accepted here, so the empty value leads to home although Documents exists; a
        // refused list would have given Documents.
        QTest::newRow("an empty value: home") << FileKind::Regular << QByteArray("XDG_DOCUMENTS_DIR=\"\"\n")
                                              << QByteArray("");
        // 10 << 20 is 10,485,760 bytes, which the reader refuses as a whole; the folder name is
        // not cut short to fit.
        QTest::newRow("a 10 MB value: no list") << FileKind::Regular
                                                << "XDG_DOCUMENTS_DIR=\"$HOME/" + QByteArray(10 << 20, 'd') + "\"\n"
                                                << QByteArray("Documents");
        // The byte 0xFC has to come through unchanged from the file to the path. Decoding it as
        // UTF-8 on the way would name a different folder.
        QTest::newRow("a value that is not UTF-8: the folder so named")
            << FileKind::Regular << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dok\xfcmente\"\n") << QByteArray("Dok\xfcmente");
    }
    void documentsFromWhateverStandsAtTheFolderList()
    {
        QFETCH(FileKind, kind);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        // A folder named in bytes that are not UTF-8 defeats QTemporaryDir's own removal.
        TempTree tree;
        // All the folders a row can name exist before the lookup, so the answer depends on how the
        // list was read and not on what is missing.
        QVERIFY(tree.Make({"d home/Documents", "d home/Dokumente", "d home/Dok\xfcmente"}));
        const std::string strHome = tree.Path("home");
        QVERIFY(MakeSmallFile(kind, strHome + "/.config/user-dirs.dirs", content));
        qputenv("HOME", QByteArray::fromStdString(strHome));
        qunsetenv("XDG_CONFIG_HOME");

        // Declared after the files are made and before the lookup. Locals are destroyed in reverse
        // order, so it is gone again before the tree is cleaned up.
        const WithoutOverridingPermissions denied;
        platform::CLinuxShellFolders shell("/");
        std::string strPath;
        QVERIFY(shell.SHGetFolderPathA(platform::CSIDL_PERSONAL, strPath));
        // Compared as bytes, because a QString would replace the byte that is not UTF-8 and could
        // hide a difference.
        QCOMPARE(QByteArray::fromStdString(strPath), QByteArray::fromStdString(strHome) + (expected.isEmpty() ? "" : "/" + expected));
    }

    // An @ in a value stands for the temporary folder, so "@/home/.config" becomes the .config
    // folder in the home made for that row.
    void homeAndConfiguration_data()
    {
        QTest::addColumn<QByteArray>("home");   // "-": unset
        QTest::addColumn<QByteArray>("config"); // XDG_CONFIG_HOME; "-": unset
        QTest::addColumn<QByteArray>("profile"); // "-": the lookup fails
        QTest::addColumn<QByteArray>("appData");
        QTest::newRow("home, no XDG_CONFIG_HOME") << QByteArray("@/home") << QByteArray("-") << QByteArray("@/home")
                                                  << QByteArray("@/home/.config");
        QTest::newRow("XDG_CONFIG_HOME, even one not made yet")
            << QByteArray("@/home") << QByteArray("@/elsewhere") << QByteArray("@/home") << QByteArray("@/elsewhere");
        QTest::newRow("a relative XDG_CONFIG_HOME is not used") << QByteArray("@/home") << QByteArray("conf")
                                                                << QByteArray("@/home") << QByteArray("@/home/.config");
        // The two lookups differ in what they demand: the profile folder has to exist, while the
        // configuration path is put together from HOME even when nothing stands there.
        QTest::newRow("home missing: no profile, its configuration all the same")
            << QByteArray("@/gone") << QByteArray("-") << QByteArray("-") << QByteArray("@/gone/.config");
    }
    void homeAndConfiguration()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, appData);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("home")));
        const QByteArray strTemp = dir.path().toUtf8();
        // replace changes the array it is called on, so it works on a copy.
        qputenv("HOME", QByteArray(home).replace('@', strTemp));
        if (config == "-")
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", QByteArray(config).replace('@', strTemp));

        platform::CLinuxShellFolders shell("/");
        // The results of the two calls are not checked. A failed lookup shows by the "-" still
        // standing, which also requires it to leave the string alone.
        std::string strProfile = "-";
        std::string strAppData = "-";
        shell.SHGetFolderPathA(platform::CSIDL_PROFILE, strProfile);
        shell.SHGetFolderPathA(platform::CSIDL_APPDATA, strAppData);
        QCOMPARE(QByteArray::fromStdString(strProfile), QByteArray(profile).replace('@', strTemp));
        QCOMPARE(QByteArray::fromStdString(strAppData), QByteArray(appData).replace('@', strTemp));
    }

    // The root is put in front without doubling the slash: "/" gives "/usr" and "/tmp/tree" gives
    // "/tmp/tree/usr". The test does not make /tmp/tree, so the lookup has to succeed without it.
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
    // Null when the variable was not set before the row; cleanup relies on that.
    QByteArray m_savedConfig;
};

// Runs without an application object, as nothing here needs an event loop. The moc output is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestShellFolders)
#include "tst_shellfolders.moc"
