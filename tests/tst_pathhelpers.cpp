// The search's path helpers: joining with "." and ".." resolved, the wildcard match, endings, UTF-8.
#include "platform/machine/PathHelpers.h"

#include <QTest>

#include <climits>
#include <string>

// Runs the path helpers over tables: each _data method fills rows, and Qt Test calls the method
// named without the suffix once per row, which fetches its columns by name and makes a single
// call. A column's name and type must therefore agree in both. Only the length limit has no table,
// as its strings are built from PATH_MAX. Texts travel as QByteArray, so that a row can hold bytes
// that are not valid UTF-8, and become std::string just at the call.
class TestPathHelpers : public QObject {
    Q_OBJECT
private slots:
    void append_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("more");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("joins with one separator") << QByteArray("/home/u") << QByteArray("a") << QByteArray("/home/u/a");
        QTest::newRow("folder ending in a separator") << QByteArray("/home/u/") << QByteArray("a") << QByteArray("/home/u/a");
        QTest::newRow("parent") << QByteArray("/home/u/Documents") << QByteArray("..") << QByteArray("/home/u");
        // The separator at the end does not count as an empty last part: ".." takes away u, not
        // the separator alone.
        QTest::newRow("parent of a folder ending in a separator") << QByteArray("/home/u/") << QByteArray("..")
                                                                  << QByteArray("/home");
        QTest::newRow("parent of a top folder is the root") << QByteArray("/home") << QByteArray("..") << QByteArray("/");
        // Going above the root is no failure: append() verifies a true result for this row too.
        QTest::newRow("parent of the root stays the root") << QByteArray("/") << QByteArray("..") << QByteArray("/");
        // Both sides are resolved: /a/./b/../c comes down to /a/c, and d/.. cancels itself out.
        QTest::newRow("dots inside are resolved") << QByteArray("/a/./b/../c") << QByteArray("d/..") << QByteArray("/a/c");
        // A second part that starts with a separator is still appended; it does not replace the
        // first as an absolute path would.
        QTest::newRow("doubled separators collapse") << QByteArray("/a//b") << QByteArray("/c") << QByteArray("/a/b/c");
    }
    void append()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, more);
        QFETCH(QByteArray, expected);
        std::string strPath = path.toStdString();
        QVERIFY(platform::PathAppendA(strPath, more.toStdString()));
        QCOMPARE(QByteArray::fromStdString(strPath), expected);
    }

    void appendBeyondPathMaxFails()
    {
        // One slash and PATH_MAX - 4 letters are PATH_MAX - 3 bytes. A separator and "b" bring
        // that to PATH_MAX - 1; with "bc" it would be PATH_MAX, which leaves no room for the NUL.
        const std::string strLong = "/" + std::string(PATH_MAX - 4, 'a');
        std::string strPath = strLong;
        QVERIFY(platform::PathAppendA(strPath, "b")); // PATH_MAX - 1 bytes: fits with its NUL
        QCOMPARE(strPath.size(), size_t(PATH_MAX - 1));
        strPath = strLong;
        QVERIFY(!platform::PathAppendA(strPath, "bc"));
        // A refused append leaves the caller's path as it was, not half joined.
        QCOMPARE(strPath, strLong);
    }

    void match_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("spec");
        QTest::addColumn<bool>("matches");
        QTest::newRow("extension") << QByteArray("/v/clip.avi") << QByteArray("*.avi") << true;
        QTest::newRow("upper-case extension") << QByteArray("/v/CLIP.AVI") << QByteArray("*.avi") << true;
        QTest::newRow("mixed-case pattern") << QByteArray("/v/clip.mpg") << QByteArray("*.MpG") << true;
        // The pattern must reach the end of the path; here the 4 is left over.
        QTest::newRow("longer extension") << QByteArray("/v/clip.mpeg4") << QByteArray("*.mpeg") << false;
        QTest::newRow("second extension") << QByteArray("/v/clip.mpg.txt") << QByteArray("*.mpg") << false;
        QTest::newRow("star crosses separators") << QByteArray("/a/b/c") << QByteArray("/a*c") << true;
        QTest::newRow("dot file of the extension") << QByteArray("/v/.wmv") << QByteArray("*.wmv") << true;
        QTest::newRow("star needs its tail at the end") << QByteArray("/v/x.avi.avix") << QByteArray("*.avi") << false;
        // The first .avi is not at the end, so the star has to give up that try and take in more,
        // up to the last one.
        QTest::newRow("star backtracks") << QByteArray("/v/a.avi.b.avi") << QByteArray("*.avi") << true;
        QTest::newRow("question mark is one byte of ASCII") << QByteArray("/v/a1.avi") << QByteArray("*a?.avi") << true;
        // The umlaut is two bytes but one character; counted in bytes it would need two question
        // marks.
        QTest::newRow("question mark is one UTF-8 character") << QByteArray("/v/\xc3\xa4.avi") << QByteArray("/v/?.avi")
                                                             << true;
        QTest::newRow("question mark needs a character") << QByteArray("/v/.avi") << QByteArray("/v/?.avi") << false;
        // Read as a set, [a] would match the a of this path; as plain text it asks for a bracket,
        // which the path lacks.
        QTest::newRow("brackets are plain characters") << QByteArray("/v/a.avi") << QByteArray("*[a].avi") << false;
        QTest::newRow("brackets match themselves") << QByteArray("/v/[a].avi") << QByteArray("*[a].avi") << true;
        QTest::newRow("non-ASCII letters keep their case") << QByteArray("/v/\xc3\x84.avi")
                                                          << QByteArray("*\xc3\xa4.avi") << false;
        QTest::newRow("without star the whole path") << QByteArray("/v/a.avi") << QByteArray("a.avi") << false;
    }
    void match()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, spec);
        QFETCH(bool, matches);
        QCOMPARE(platform::PathMatchSpecA(path.toStdString(), spec.toStdString()), matches);
    }

    void endsWith_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<bool>("ends");
        QTest::newRow("same case") << QByteArray("/v/a.avi") << QByteArray(".avi") << true;
        QTest::newRow("either side upper case") << QByteArray("/v/A.AVI") << QByteArray(".aVi") << true;
        QTest::newRow("the whole text") << QByteArray(".avi") << QByteArray(".AVI") << true;
        QTest::newRow("an empty ending") << QByteArray("a") << QByteArray("") << true;
        // A comparison counted back from the end would start one byte before the text, so the
        // lengths have to be compared first.
        QTest::newRow("longer than the text") << QByteArray("avi") << QByteArray(".avi") << false;
        // The last three bytes agree; only the fourth from the end tells them apart.
        QTest::newRow("differs at its start") << QByteArray("/v/aavi") << QByteArray(".avi") << false;
        QTest::newRow("only in the middle") << QByteArray("/v/a.avi.txt") << QByteArray(".avi") << false;
        QTest::newRow("non-ASCII letters keep their case") << QByteArray("/v/\xc3\x84") << QByteArray("\xc3\xa4")
                                                          << false;
    }
    void endsWith()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, ending);
        QFETCH(bool, ends);
        QCOMPARE(platform::EndsWithNoCase(text.toStdString(), ending.toStdString()), ends);
    }

    void utf8_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ASCII") << QByteArray("/home/u/a.avi") << true;
        QTest::newRow("umlaut") << QByteArray("/home/u/K\xc3\xa4se.avi") << true;
        QTest::newRow("four bytes") << QByteArray("/\xf0\x9f\x8e\xac.avi") << true;
        // 0xE4 opens a sequence of three bytes, but the s after it is no continuation byte.
        QTest::newRow("Latin-1 umlaut") << QByteArray("/home/u/K\xe4se.avi") << false;
        // 0xC3 announces one more byte, and the text ends there.
        QTest::newRow("cut short at the end") << QByteArray("/a\xc3") << false;
        // C0 AF would decode to 0x2F, the slash, in two bytes, while UTF-8 allows the shortest
        // form only.
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf") << false;
        // ED A0 80 would decode to U+D800, the first surrogate.
        QTest::newRow("surrogate") << QByteArray("/a\xed\xa0\x80") << false;
        // F4 90 80 80 would decode to U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("/a\xf4\x90\x80\x80") << false;
    }
    void utf8()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QCOMPARE(platform::IsValidUtf8(text.toStdString()), valid);
    }
};

// No application object is made: the helpers work on strings and need neither an event loop nor a
// window.
QTEST_APPLESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
