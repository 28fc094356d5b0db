// The media search on made-up trees: the climb and the skip list, the rules for what is listed,
// and the hazards a real file system holds (special files, cycles, unreadable, vanishing and
// very deep folders).
#include "tests/support/TempTree.h"

#include "pages/scan/ScanPage.h"
#include "pages/scan/VideoNames.h"
#include "platform/machine/FolderScan.h"
#include "platform/testing/FakeShellFolders.h"

#include <QProcess>
#include <QSet>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>

namespace {

using Lines = QList<QByteArray>;

// A tree's folders as the fake lookups give them: the Windows folder, program files, the home
// folder home/u and the documents folder below the tree's root, which the climb ends at.
struct SearchSetup {
    // documents: below the tree, or a path of the machine if it starts with '/'.
    SearchSetup(const TempTree& tree, const QByteArray& documents)
    {
        auto pFolders = std::make_unique<platform::CFakeShellFolders>();
        pFolders->SetRootFolder(tree.Root());
        pFolders->SetFolder(platform::CSIDL_WINDOWS, tree.Path("usr"));
        pFolders->SetFolder(platform::CSIDL_PROGRAM_FILES, tree.Path("opt"));
        pFolders->SetFolder(platform::CSIDL_PROFILE, tree.Path("home/u"));
        if (documents.startsWith('/'))
            pFolders->SetFolder(platform::CSIDL_PERSONAL, documents.toStdString());
        else if (documents != "-")
            pFolders->SetFolder(platform::CSIDL_PERSONAL, tree.Path(documents));
        platform::InstallShellFolders(std::move(pFolders));
    }
    ~SearchSetup() { platform::InstallShellFolders(nullptr); }
    SearchSetup(const SearchSetup&) = delete;
    SearchSetup& operator=(const SearchSetup&) = delete;
};

// Paths below the tree without its root; any other path as it is.
Lines Relative(const TempTree& tree, const CFileList& files)
{
    const QByteArray root = QByteArray::fromStdString(tree.Root()) + '/';
    Lines paths;
    for (int i = 0; i < files.GetCount(); ++i) {
        const QByteArray path = files.GetAt(i).toUtf8();
        paths << (path.startsWith(root) ? path.mid(root.size()) : path);
    }
    return paths;
}

// The folder's names in the order the file system lists them.
QList<QByteArray> ListingOrder(const std::string& strFolder)
{
    QList<QByteArray> names;
    DIR* pDir = ::opendir(strFolder.c_str());
    while (const dirent* pEntry = pDir ? ::readdir(pDir) : nullptr) {
        const QByteArray name(pEntry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    if (pDir)
        ::closedir(pDir);
    return names;
}

// Limits the open descriptors, so that a walk that keeps one per level runs out.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t nLimit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = std::min(nLimit, m_saved.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit m_saved {};
};

// A visitor for the folder scan alone that lets every entry through (or prunes those named in
// m_pruned), with a hook that runs when a file is met.
class RecordingSink : public platform::IFolderVisitor {
public:
    Action Visit(const std::string& strPath, Kind) override
    {
        ++m_nAsked;
        m_nAskedAfterStop += m_bStop ? 1 : 0;
        if (m_bStop)
            return Action::Stop;
        return m_pruned.contains(QByteArray::fromStdString(strPath)) ? Action::Prune : Action::Continue;
    }
    void OnFile(const std::string& strPath) override
    {
        m_files << QByteArray::fromStdString(strPath);
        if (m_onFile)
            m_onFile(strPath);
    }

    QList<QByteArray> m_files;
    int m_nAsked = 0;
    int m_nAskedAfterStop = 0;
    bool m_bStop = false;
    QSet<QByteArray> m_pruned;
    std::function<void(const std::string&)> m_onFile;
};

enum class Extra {
    None,
    StopRequested,   // the page asked the worker to stop before it ran
    NoPermissions,   // the search may not pass folders that deny it
    OtherOwners,     // files of another owner, which only root can make
    ForeignLink,     // a link leads to a video on another file system
    ManyFiles,       // 40 videos in one folder
    BeyondPathMax,   // a chain of long names past PATH_MAX
    VeryDeep,        // 5,000 folders deep
};

const QByteArray kDocs = "home/u/Documents";

} // namespace

Q_DECLARE_METATYPE(Extra)

class TestMediaSearch : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        if (!m_strCleanup.empty())
            QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QString::fromStdString(m_strCleanup)});
        m_strCleanup.clear();
    }

    void search_data()
    {
        QTest::addColumn<Lines>("tree");
        QTest::addColumn<QByteArray>("documents"); // below the tree; "-": the lookup fails
        QTest::addColumn<Extra>("extra");
        QTest::addColumn<Lines>("expected");       // in the order the walk meets them
        QTest::addColumn<bool>("ordered");

        const Lines everywhere{"f home/u/Documents/a.avi", "f home/u/b.avi", "f c.avi"};
        QTest::newRow("documents lookup fails: nothing searched")
            << everywhere << QByteArray("-") << Extra::None << Lines{} << true;
        QTest::newRow("documents first, then each ancestor, the root last")
            << everywhere << kDocs << Extra::None << Lines{"home/u/Documents/a.avi", "home/u/b.avi", "c.avi"} << true;
        QTest::newRow("excluded folders left out below the root")
            << Lines{"f usr/a.avi", "f opt/b.avi", "f srv/c.avi", "d " + kDocs} << kDocs << Extra::None
            << Lines{"srv/c.avi"} << true;
        QTest::newRow("documents inside an excluded folder searched in full, and every ancestor")
            << Lines{"f usr/share/doc/u/a.avi", "f usr/share/doc/u/sub/b.avi", "f usr/share/other/c.avi",
                     "f usr/d.avi", "f opt/e.avi"}
            << QByteArray("usr/share/doc/u") << Extra::None
            << Lines{"usr/share/doc/u/a.avi", "usr/share/doc/u/sub/b.avi", "usr/share/other/c.avi", "usr/d.avi"}
            << false;
        QTest::newRow("a folder differing from an excluded one only in case is searched")
            << Lines{"f Usr/a.avi", "f OPT/b.avi", "f usr/c.avi", "d " + kDocs} << kDocs << Extra::None
            << Lines{"Usr/a.avi", "OPT/b.avi"} << false;
        QTest::newRow("0 bytes not listed, 1 byte listed")
            << Lines{"f " + kDocs + "/empty.avi 0", "f " + kDocs + "/one.avi 1"} << kDocs << Extra::None
            << Lines{kDocs + "/one.avi"} << true;
        QTest::newRow("upper-case extensions, the four patterns")
            << Lines{"f " + kDocs + "/A.AVI", "f " + kDocs + "/B.Mpg", "f " + kDocs + "/C.MPEG", "f " + kDocs + "/D.wmV"}
            << kDocs << Extra::None
            << Lines{kDocs + "/A.AVI", kDocs + "/B.Mpg", kDocs + "/C.MPEG", kDocs + "/D.wmV"} << false;
        QTest::newRow("clip.mpeg4 and clip.mpg.txt not listed")
            << Lines{"f " + kDocs + "/clip.mpeg4", "f " + kDocs + "/clip.mpg.txt", "f " + kDocs + "/clip.mp"}
            << kDocs << Extra::None << Lines{} << true;
        QTest::newRow("a folder named like a video is entered, never listed")
            << Lines{"f " + kDocs + "/film.avi/inner.mpg"} << kDocs << Extra::None
            << Lines{kDocs + "/film.avi/inner.mpg"} << true;
        QTest::newRow("40 videos: the first 32 met, the walk completes")
            << Lines{} << kDocs << Extra::ManyFiles << Lines{} << true;
        QTest::newRow("stop requested: the climb runs without examining an entry")
            << everywhere << kDocs << Extra::StopRequested << Lines{} << true;
        QTest::newRow("a link to a video counts as the video")
            << Lines{"f home/u/real.mpg", "l " + kDocs + "/link.avi ../real.mpg", "l " + kDocs + "/dangling.avi nowhere"}
            << kDocs << Extra::None << Lines{kDocs + "/link.avi", "home/u/real.mpg"} << true;

        QTest::newRow("FIFO, socket and device named like videos: never opened, never listed")
            << Lines{"p " + kDocs + "/fifo.avi", "s " + kDocs + "/socket.avi", "c " + kDocs + "/device.avi",
                     "f " + kDocs + "/real.avi"}
            << kDocs << Extra::None << Lines{kDocs + "/real.avi"} << true;
        QTest::newRow("a link cycle: each folder once")
            << Lines{"f " + kDocs + "/a/f.avi", "l " + kDocs + "/a/loop .."}
            << kDocs << Extra::None << Lines{kDocs + "/a/f.avi"} << true;
        QTest::newRow("a link to an ancestor: each folder once")
            << Lines{"f " + kDocs + "/d.avi", "l " + kDocs + "/up ../..", "f home/u/g.avi", "f home/h.avi"}
            << kDocs << Extra::None << Lines{kDocs + "/d.avi", kDocs + "/up/h.avi", kDocs + "/up/u/g.avi"} << false;
        QTest::newRow("links between sibling trees: each folder once")
            << Lines{"f " + kDocs + "/x/v.avi", "l " + kDocs + "/y/to-x ../x", "l " + kDocs + "/z/to-x ../x"}
            << kDocs << Extra::None << Lines{kDocs + "/x/v.avi"} << false;
        QTest::newRow("an unreadable folder is skipped, the rest searched")
            << Lines{"x " + kDocs + "/locked", "f " + kDocs + "/open.avi"} << kDocs << Extra::NoPermissions
            << Lines{kDocs + "/open.avi"} << true;
        QTest::newRow("a video nobody may read is not listed")
            << Lines{"u " + kDocs + "/locked.avi", "f " + kDocs + "/open.avi"} << kDocs << Extra::NoPermissions
            << Lines{kDocs + "/open.avi"} << true;
        QTest::newRow("access lists: the user's own entry decides, not the mode")
            << Lines{"a " + kDocs + "/granted.avi r", "a " + kDocs + "/denied.avi -"} << kDocs << Extra::OtherOwners
            << Lines{kDocs + "/granted.avi"} << true;
        QTest::newRow("links to the kernel's trees and other file systems are not entered")
            << Lines{"l " + kDocs + "/proc /proc", "l " + kDocs + "/dev /dev", "f " + kDocs + "/v.avi"} << kDocs
            << Extra::ForeignLink << Lines{kDocs + "/v.avi"} << true;
        QTest::newRow("the root's proc, sys, dev and run are never entered, by any path")
            << Lines{"f proc/a.avi", "f sys/b.avi", "f dev/c.avi", "f run/d.avi", "f srv/e.avi",
                     "l " + kDocs + "/p ../../../proc", "l " + kDocs + "/r ../../../run"}
            << kDocs << Extra::None << Lines{"srv/e.avi"} << true;
        QTest::newRow("a name that is not valid UTF-8 is not listed")
            << Lines{"f " + kDocs + "/K\xe4se.avi", "f " + kDocs + "/K\xc3\xa4se.avi", "f " + kDocs + "/\xff/in.avi"}
            << kDocs << Extra::None << Lines{kDocs + "/K\xc3\xa4se.avi"} << true;
        QTest::newRow("documents in /proc/self: the climb starts at home")
            << everywhere << QByteArray("/proc/self") << Extra::None
            << Lines{"home/u/Documents/a.avi", "home/u/b.avi", "c.avi"} << false;
        QTest::newRow("documents on sysfs: the climb starts at home")
            << everywhere << QByteArray("/sys/class/net") << Extra::None
            << Lines{"home/u/Documents/a.avi", "home/u/b.avi", "c.avi"} << false;
        QTest::newRow("documents with a trailing slash: no double slash in the list")
            << everywhere << kDocs + '/' << Extra::None << Lines{"home/u/Documents/a.avi", "home/u/b.avi", "c.avi"}
            << true;
        QTest::newRow("documents with double slashes and a dot: listed in normal form")
            << everywhere << QByteArray("home//u/./Documents//") << Extra::None
            << Lines{"home/u/Documents/a.avi", "home/u/b.avi", "c.avi"} << true;
        QTest::newRow("paths beyond PATH_MAX are skipped, the search goes on")
            << Lines{"f " + kDocs + "/v.avi"} << kDocs << Extra::BeyondPathMax << Lines{} << false;
        QTest::newRow("5,000 folders deep: no stack overflow, no descriptor exhaustion")
            << Lines{"f " + kDocs + "/v.avi"} << kDocs << Extra::VeryDeep << Lines{} << false;
    }
    void search()
    {
        QFETCH(Lines, tree);
        QFETCH(QByteArray, documents);
        QFETCH(Extra, extra);
        QFETCH(Lines, expected);
        QFETCH(bool, ordered);
        if (extra == Extra::OtherOwners && ::geteuid() != 0)
            QSKIP("files of another owner can only be made as root");
        TempTree made;
        QVERIFY(made.IsValid());
        QVERIFY(made.Make(tree));
        PrepareExtra(made, extra, expected);
        const SearchSetup setup(made, documents);

        CScanPage page;
        page.m_nSearchState = extra == Extra::StopRequested ? CScanPage::kStopRequested : CScanPage::kRunning;
        {
            const WithoutOverridingPermissions denied;
            const DescriptorLimit limit(extra == Extra::VeryDeep ? 64 : RLIM_INFINITY);
            QCOMPARE(CScanPage::SearchThreadProc(&page), 0u);
        }
        QCOMPARE(page.m_nSearchState.load(), CScanPage::kFinished);
        Lines found = Relative(made, page.m_lstFiles);
        if (!ordered) {
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
        }
        QCOMPARE(found, expected);
    }

    void climbFillsTheSkipList()
    {
        TempTree made;
        QVERIFY(made.Make({"d " + kDocs}));
        const SearchSetup setup(made, kDocs);
        CScanPage page;
        page.m_nSearchState = CScanPage::kRunning;
        CScanPage::SearchThreadProc(&page);
        const std::vector<std::string> expected{made.Path("usr"), made.Path("opt"), made.Path(kDocs),
                                                made.Path("home/u"), made.Path("home"), made.Root()};
        QCOMPARE(page.m_lstSkipFolders, expected);
    }

    // The benchmark's lister walks with the page's own visitor: on a tree of the hazards it lists
    // what the page's search lists, in the same order, when the search starts at the tree's root
    // (no climb) and the lister is given the same skip list. A link into a skipped folder leads in
    // by another path, which the skip list does not name.
    void listerListsWhatTheSearchLists()
    {
        TempTree made;
        QVERIFY(made.Make({"f a.avi", "f K\xe4se.avi", "f K\xc3\xa4se.wmv", "f \xff/in.mpg", "f usr/skipped.avi",
                           "f opt/skipped.mpg", "l into-usr usr", "l link.mpg a.avi", "l dangling.avi nowhere",
                           "f sub/c.mpeg", "l sub/up ..", "l sub/again ../sub", "f empty.avi 0", "p fifo.wmv",
                           "f notes.txt"}));
        const SearchSetup setup(made, "");
        CScanPage page;
        page.m_nSearchState = CScanPage::kRunning;
        QCOMPARE(CScanPage::SearchThreadProc(&page), 0u);
        Lines searched;
        for (int i = 0; i < page.m_lstFiles.GetCount(); ++i)
            searched << page.m_lstFiles.GetAt(i).toUtf8();

        QProcess lister;
        lister.start(QStringLiteral(ZF_MEDIASEARCH_LIST),
                     {QString::fromStdString(made.Root()), QString::fromStdString(made.Path("usr")),
                      QString::fromStdString(made.Path("opt"))});
        QVERIFY(lister.waitForFinished(60000));
        QCOMPARE(lister.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lister.exitCode(), 0);
        Lines listed = lister.readAllStandardOutput().split('\n');
        QCOMPARE(listed.takeLast(), QByteArray());
        QCOMPARE(listed, searched);

        Lines expected{"a.avi", "K\xc3\xa4se.wmv", "into-usr/skipped.avi", "link.mpg", "sub/c.mpeg"};
        Lines found = Relative(made, page.m_lstFiles);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }

    void nullParameter()
    {
        QCOMPARE(CScanPage::SearchThreadProc(nullptr), ~0u);
    }

    // The rule for names on its own: the four patterns on the whole path, in any case; the quick
    // test of the ending in front of them must never turn a match away.
    void videoPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("video");
        QTest::newRow("mpg") << QByteArray("/v/a.mpg") << true;
        QTest::newRow("mpeg") << QByteArray("/v/a.mpeg") << true;
        QTest::newRow("wmv") << QByteArray("/v/a.wmv") << true;
        QTest::newRow("avi") << QByteArray("/v/a.avi") << true;
        QTest::newRow("mixed case") << QByteArray("/v/a.MpEg") << true;
        QTest::newRow("a name that is only the ending") << QByteArray("/v/.AVI") << true;
        QTest::newRow("the ending alone, no folder") << QByteArray(".wmv") << true;
        QTest::newRow("a non-ASCII name") << QByteArray("/v/K\xc3\xa4se.Wmv") << true;
        QTest::newRow("a letter short") << QByteArray("/v/a.av") << false;
        QTest::newRow("one too many") << QByteArray("/v/a.mpeg4") << false;
        QTest::newRow("a video's name inside") << QByteArray("/v/a.avi/b.txt") << false;
        QTest::newRow("no dot") << QByteArray("/v/avi") << false;
        QTest::newRow("nothing") << QByteArray("") << false;
        QTest::newRow("a non-ASCII letter that only looks like one") << QByteArray("/v/a.av\xc4\xb0") << false;
    }
    void videoPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, video);
        QCOMPARE(CVideoNames::IsVideoPath(path.toStdString()), video);
    }

    // The walk applies no rule of names: the visitor's answers alone decide, within what the walk
    // itself allows (a regular, non-empty file; a folder reached by a link counts as a folder).
    void visitorDecides_data()
    {
        QTest::addColumn<Lines>("tree");
        QTest::addColumn<Lines>("pruned");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("every file let through, whatever its name")
            << Lines{"f a.txt", "f b/c.avi", "f b/d"} << Lines{} << Lines{"a.txt", "b/c.avi", "b/d"};
        QTest::newRow("a pruned folder is not entered")
            << Lines{"f keep/1.txt", "f drop/2.txt", "f drop/deep/3.txt"} << Lines{"drop"} << Lines{"keep/1.txt"};
        QTest::newRow("a pruned file is not reported") << Lines{"f 1.txt", "f 2.txt"} << Lines{"2.txt"} << Lines{"1.txt"};
        QTest::newRow("a link to a folder is a folder")
            << Lines{"f real/1.txt", "l link real"} << Lines{"real"} << Lines{"link/1.txt"};
        QTest::newRow("a pipe and an empty file are never reported")
            << Lines{"p fifo", "f empty 0", "f full.txt"} << Lines{} << Lines{"full.txt"};
    }
    void visitorDecides()
    {
        QFETCH(Lines, tree);
        QFETCH(Lines, pruned);
        QFETCH(Lines, expected);
        TempTree made;
        QVERIFY(made.Make(tree));
        RecordingSink sink;
        for (const QByteArray& name : pruned)
            sink.m_pruned.insert(QByteArray::fromStdString(made.Path(name)));
        platform::CFolderScan scan(made.Root(), sink);
        scan.ScanFolder(made.Root());
        Lines found;
        for (const QByteArray& path : sink.m_files)
            found << path.mid(static_cast<qsizetype>(made.Root().size()) + 1);
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
    }

    // The scan examines nothing after the stop, but finishes the entry in hand.
    void stopDuringScan()
    {
        TempTree made;
        QVERIFY(made.Make({"f a/1.avi", "f a/2.avi", "f a/3.avi", "f b/4.avi", "f 5.avi"}));
        RecordingSink sink;
        sink.m_onFile = [&](const std::string&) { sink.m_bStop = true; };
        platform::CFolderScan scan(made.Root(), sink);
        scan.ScanFolder(made.Root());
        QCOMPARE(sink.m_files.size(), 1);
        QCOMPARE(sink.m_nAskedAfterStop, 1); // every level ends at its next test
    }

    // Folders listed but gone when their turn comes add nothing; the rest is walked.
    void folderRemovedDuringWalk()
    {
        TempTree made;
        QVERIFY(made.Make({"f A/v.avi", "f B/v.avi", "f C/v.avi", "f D/v.avi", "f E/v.avi"}));
        RecordingSink sink;
        QByteArray kept;
        sink.m_onFile = [&](const std::string& strPath) {
            if (!kept.isEmpty())
                return;
            kept = QByteArray::fromStdString(strPath.substr(made.Root().size() + 1, 1));
            for (const char* pszName : {"A", "B", "C", "D", "E"}) {
                if (kept != pszName)
                    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QString::fromStdString(made.Path(pszName))});
            }
        };
        platform::CFolderScan scan(made.Root(), sink);
        scan.ScanFolder(made.Root());
        QCOMPARE(sink.m_files, QList<QByteArray>{QByteArray::fromStdString(made.Path(kept + "/v.avi"))});
        QVERIFY(sink.m_nAsked >= 6); // all five folders and the file were looked at
    }

    // The walk keeps the descriptors of only the deepest folders of its path; a folder further up is
    // opened again when the walk comes back to it, and its entries after the deep sub-folder are
    // still examined.
    void foldersAboveTheHeldDescriptorsFinished()
    {
        TempTree made;
        Lines tree;
        for (int i = 0; i < 40; ++i)
            tree << "f a/v" + QByteArray::number(i) + ".avi";
        QVERIFY(made.Make(tree));
        QVERIFY(made.MakeChain(made.Path("a"), "d", 40, {40}, "deep.avi"));
        const Lines order = ListingOrder(made.Path("a"));
        QVERIFY(order.indexOf("d") < order.size() - 1); // some files are met after the deep chain

        RecordingSink sink;
        platform::CFolderScan scan(made.Root(), sink);
        scan.ScanFolder(made.Root());
        QCOMPARE(sink.m_files.size(), 41);
        for (const QByteArray& name : order) {
            if (name != "d")
                QVERIFY2(sink.m_files.contains(QByteArray::fromStdString(made.Path("a/" + name))), name.constData());
        }
    }

    // A folder that another has taken the place of while the walk was deep below it is not the one
    // that was read: the rest of its entries are passed by, and nothing of the newcomer is examined.
    void folderReplacedWhileTheWalkWasBelowIt()
    {
        TempTree made;
        Lines tree;
        for (int i = 0; i < 40; ++i)
            tree << "f a/v" + QByteArray::number(i) + ".avi" << "f new/v" + QByteArray::number(i) + ".avi";
        QVERIFY(made.Make(tree));
        QVERIFY(made.MakeChain(made.Path("a"), "d", 40, {40}, "deep.avi"));
        const Lines order = ListingOrder(made.Path("a"));
        QVERIFY(order.indexOf("d") < order.size() - 1);

        RecordingSink sink;
        qsizetype nBeforeSwap = -1;
        sink.m_onFile = [&](const std::string& strPath) {
            if (!strPath.ends_with("/deep.avi"))
                return;
            nBeforeSwap = sink.m_files.size();
            QCOMPARE(::rename(made.Path("a").c_str(), made.Path("old").c_str()), 0);
            QCOMPARE(::rename(made.Path("new").c_str(), made.Path("a").c_str()), 0);
        };
        platform::CFolderScan scan(made.Root(), sink);
        scan.ScanFolder(made.Root());
        QVERIFY(nBeforeSwap > 0);
        const QByteArray folder = QByteArray::fromStdString(made.Path("a/"));
        for (const QByteArray& path : sink.m_files.mid(nBeforeSwap))
            QVERIFY2(!path.startsWith(folder), path.constData());
    }

    // A folder is examined before it is opened. No automount point can be made here (it takes
    // autofs in the kernel and the right to mount), so the decision is shown on what statx reports
    // of a real folder, changed as an automount point or another file system would change it.
    void folderExaminedBeforeItIsOpened_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("bMayOpen");
        QTest::newRow("a folder of the tree") << QByteArray() << true;
        QTest::newRow("an automount point not mounted yet") << QByteArray("automount") << false;
        QTest::newRow("the root of a mount on the same file system") << QByteArray("mount root") << true;
        QTest::newRow("a folder on another file system") << QByteArray("other device") << false;
        QTest::newRow("not a folder") << QByteArray("file") << false;
        QTest::newRow("a folder entered before") << QByteArray("entered") << false;
    }
    void folderExaminedBeforeItIsOpened()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, bMayOpen);
        TempTree made;
        QVERIFY(made.Make({"d a/b"}));
        RecordingSink sink;
        platform::CFolderScan scan(made.Root(), sink);
        struct statx examined {};
        QCOMPARE(::statx(AT_FDCWD, made.Path("a/b").c_str(), AT_NO_AUTOMOUNT | AT_SYMLINK_NOFOLLOW,
                         STATX_TYPE | STATX_INO, &examined), 0);
        if (change == "automount")
            examined.stx_attributes |= STATX_ATTR_AUTOMOUNT;
        else if (change == "mount root")
            examined.stx_attributes |= STATX_ATTR_MOUNT_ROOT;
        else if (change == "other device")
            examined.stx_dev_minor += 1;
        else if (change == "file")
            examined.stx_mode = S_IFREG | 0644;
        else if (change == "entered")
            scan.ScanFolder(made.Root());
        QCOMPARE(scan.MayOpenFolder(examined), bMayOpen);
    }

    // A folder on a file system the search does not enter is left without being opened: a watch
    // on it sees no open, while one on a folder of the tree sees it opened.
    void folderOfAnotherFileSystemNeverOpened()
    {
        const std::string strForeign = "/dev/shm/zf-unopened-" + std::to_string(::getpid());
        QVERIFY(::mkdir(strForeign.c_str(), 0755) == 0 || errno == EEXIST);
        m_strCleanup = strForeign;
        TempTree made;
        QVERIFY(made.Make({"l docs/shm " + QByteArray::fromStdString(strForeign), "d docs/own"}));
        const int fdWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(fdWatch >= 0);
        const int nForeign = ::inotify_add_watch(fdWatch, strForeign.c_str(), IN_OPEN);
        const int nOwn = ::inotify_add_watch(fdWatch, made.Path("docs/own").c_str(), IN_OPEN);
        QVERIFY(nForeign >= 0 && nOwn >= 0);

        RecordingSink sink;
        platform::CFolderScan scan(made.Root(), sink);
        scan.ScanFolder(made.Path("docs"));

        std::map<int, int> opens;
        alignas(inotify_event) char buffer[4096];
        ssize_t nRead = 0;
        while ((nRead = ::read(fdWatch, buffer, sizeof(buffer))) > 0) {
            for (ssize_t n = 0; n < nRead;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(buffer + n);
                ++opens[pEvent->wd];
                n += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
        ::close(fdWatch);
        QVERIFY(opens[nOwn] > 0);
        QCOMPARE(opens[nForeign], 0);
    }

private:
    static void PrepareExtra(TempTree& made, Extra extra, Lines& expected)
    {
        switch (extra) {
        case Extra::ManyFiles: {
            Lines files;
            for (int i = 0; i < 40; ++i)
                files << "f " + kDocs + "/many/v" + QByteArray::number(i) + ".avi";
            QVERIFY(made.Make(files));
            for (const QByteArray& name : ListingOrder(made.Path(kDocs + "/many")).mid(0, 32))
                expected << kDocs + "/many/" + name;
            break;
        }
        case Extra::ForeignLink: {
            // A video on the memory file system, which the search must not reach.
            const std::string strForeign = "/dev/shm/zf-search-" + std::to_string(::getpid());
            QVERIFY(::mkdir(strForeign.c_str(), 0755) == 0 || errno == EEXIST);
            QVERIFY(made.Make({"l " + kDocs + "/shm " + QByteArray::fromStdString(strForeign)}));
            QVERIFY(TempTree::WriteFile(strForeign + "/w.avi"));
            m_strCleanup = strForeign;
            break;
        }
        case Extra::BeyondPathMax: {
            // 45 levels of 100-byte names: the paths pass PATH_MAX after about 40.
            const std::string strName(100, 'n');
            QVERIFY(made.MakeChain(made.Path(kDocs), strName, 45, {10, 45}, "v.avi"));
            QByteArray level10 = kDocs;
            for (int i = 0; i < 10; ++i)
                level10 += '/' + QByteArray::fromStdString(strName);
            expected << kDocs + "/v.avi" << level10 + "/v.avi";
            break;
        }
        case Extra::VeryDeep: {
            QVERIFY(made.MakeChain(made.Path(kDocs), "d", 5000, {1000, 5000}, "v.avi"));
            QByteArray level1000 = kDocs;
            for (int i = 0; i < 1000; ++i)
                level1000 += "/d";
            expected << kDocs + "/v.avi" << level1000 + "/v.avi";
            break;
        }
        default:
            break;
        }
    }

    static inline std::string m_strCleanup;
};

QTEST_GUILESS_MAIN(TestMediaSearch)
#include "tst_mediasearch.moc"
