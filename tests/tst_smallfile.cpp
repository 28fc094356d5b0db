// The reader of the small files the program takes its settings from, on whatever may stand at
// their paths. A FIFO nobody writes to would hold a blocking open for ever, and /dev/zero a read
// without bound: each call here has to come back for the test to end at all.
#include "platform/machine/SmallFile.h"
#include "platform/machine/PrivateProfile.h"
#include "tests/support/SmallFileFixture.h"
#include "tests/support/TempTree.h"

#include <QTemporaryDir>
#include <QTest>

// Two table-driven tests write a file into a temporary directory, read it back through the
// platform layer and compare the result byte for byte. QtTest calls the slot ending in _data first
// and then the test slot once per row, so the column names and types set in the one must match the
// QFETCH lines of the other. Both tests turn an empty optional into "-", which keeps "nothing
// read" apart from "read, but empty". Rows share no state, as each run makes its own directory.
class TestSmallFile : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        // Has to come before the first row, since QtTest needs the columns to take the values; the
        // rows below stream kind, content and expected in that order.
        AddSmallFileColumns(); // expected: the content read, or "-" for a file read as missing
        const QByteArray kGood = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
        AddRowsReadAsMissing(kGood, "-");
        // Sized from the reader's own constant, so the two boundary rows below move along when the
        // limit changes.
        const QByteArray kFull(qsizetype(platform::kSmallFileLimit), 'x');
        QTest::newRow("a good file") << FileKind::Regular << kGood << kGood;
        QTest::newRow("empty") << FileKind::Regular << QByteArray() << QByteArray();
        QTest::newRow("exactly the limit") << FileKind::Regular << kFull << kFull;
        // The file is refused as a whole: the first kSmallFileLimit bytes alone would be a wrong
        // result here.
        QTest::newRow("one byte over the limit") << FileKind::Regular << kFull + 'x' << QByteArray("-");
        QTest::newRow("10 MB") << FileKind::Regular << QByteArray(10 << 20, 'x') << QByteArray("-");
        // Here 0xE4 is followed by a plain 's' and 0xFF never occurs in UTF-8, so a detour through
        // a decoded string would change the bytes; a text-mode read that drops CR would fail too.
        QTest::newRow("bytes that are not UTF-8, CR LF: as they are")
            << FileKind::Regular << QByteArray("K\xe4se\r\n\xff\r\n") << QByteArray("K\xe4se\r\n\xff\r\n");
    }
    void read()
    {
        QFETCH(FileKind, kind);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const std::string strPath = dir.filePath("file").toStdString();
        QVERIFY(MakeSmallFile(kind, strPath, content));

        // A named object, so that it lasts through the read below; an unnamed temporary would end
        // at its semicolon. It is made after the file is written and is destroyed before dir
        // removes the directory.
        const WithoutOverridingPermissions denied;
        const std::optional<std::string> read = platform::ReadSmallFile(strPath);
        // Because "-" stands for no result, no row may use it as the content of a file that is
        // expected to be read.
        QCOMPARE(read ? QByteArray::fromStdString(*read) : QByteArray("-"), expected);
    }

    // The test looks up the key "address" in the group "feedback" for every row, so the rows
    // differ only in the file's text.
    void profileString_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected"); // "-": none
        QTest::newRow("the key in its group") << QByteArray("[feedback]\naddress=a@b.de\n") << QByteArray("a@b.de");
        QTest::newRow("blanks, quotes, CR LF")
            << QByteArray("[feedback]\r\n  address  =  \"a@b.de\"  \r\n") << QByteArray("a@b.de");
        QTest::newRow("the same key in another group")
            << QByteArray("[other]\naddress=x@y.de\n[feedback]\nname=z\n") << QByteArray("-");
        QTest::newRow("the same key in the group after it")
            << QByteArray("[feedback]\nname=z\n[other]\naddress=x@y.de\n") << QByteArray("-");
        // The reader cannot stop at its first hit: the value starting with 1 is found, the one in
        // [other] is passed over, and the one starting with 2 replaces the first.
        QTest::newRow("a group that comes back; the last value counts")
            << QByteArray("[feedback]\naddress=1@b.de\n[other]\naddress=x@y.de\n[feedback]\naddress=2@b.de\n")
            << QByteArray("2@b.de");
        QTest::newRow("comments") << QByteArray("[feedback]\n;address=x@y.de\n#address=z@y.de\n") << QByteArray("-");
        // Two near misses in one file: the right key under a group with a capital F, then the
        // right group with a key in capital A.
        QTest::newRow("names match exactly") << QByteArray("[Feedback]\naddress=x@y.de\n[feedback]\nAddress=z@y.de\n")
                                             << QByteArray("-");
        QTest::newRow("an empty value is a value") << QByteArray("[feedback]\naddress=\n") << QByteArray();
        QTest::newRow("a last line without its end") << QByteArray("[feedback]\naddress=a@b.de") << QByteArray("a@b.de");
        QTest::newRow("bytes kept as they are") << QByteArray("[feedback]\naddress=K\xe4se@b.de\n")
                                                << QByteArray("K\xe4se@b.de");
        // As people write the file, and as Qt's own reader of it took it.
        QTest::newRow("a byte-order mark") << QByteArray("\xef\xbb\xbf[feedback]\naddress=a@b.de\n") << QByteArray("a@b.de");
        // The mark counts only as the very first bytes. After a blank it belongs to the line,
        // which then opens no group, and the key below stays outside "feedback".
        QTest::newRow("a byte-order mark after a blank is none")
            << QByteArray(" \xef\xbb\xbf[feedback]\naddress=a@b.de\n") << QByteArray("-");
        QTest::newRow("blanks inside the brackets") << QByteArray("[ feedback\t]\naddress=a@b.de\n") << QByteArray("a@b.de");
        QTest::newRow("blanks around the key") << QByteArray("[feedback]\n\t address \t= a@b.de\n") << QByteArray("a@b.de");
        QTest::newRow("a ';' comment after the group") << QByteArray("[feedback] ; Mail\naddress=a@b.de\n")
                                                      << QByteArray("a@b.de");
        QTest::newRow("a '#' comment after the group") << QByteArray("[feedback]# Mail\naddress=a@b.de\n")
                                                      << QByteArray("a@b.de");
        QTest::newRow("comment lines, indented") << QByteArray("[feedback]\n  ; Mail\n\t# Mail\naddress=a@b.de\n")
                                                 << QByteArray("a@b.de");
        QTest::newRow("a ';' comment after the value") << QByteArray("[feedback]\naddress=a@b.de ; mine\n")
                                                      << QByteArray("a@b.de");
        QTest::newRow("a '#' comment after the value, after a tab") << QByteArray("[feedback]\naddress=a@b.de\t#mine\n")
                                                                   << QByteArray("a@b.de");
        QTest::newRow("a comment in place of the value") << QByteArray("[feedback]\naddress= ; none\n") << QByteArray();
        // At the start of a value the sign needs no blank before it to open a comment; further on
        // it does, as the rows with ';' and '#' inside or right after the value show.
        QTest::newRow("a ';' comment right after '='") << QByteArray("[feedback]\naddress=;a@b.de\n") << QByteArray();
        QTest::newRow("a '#' comment right after '='") << QByteArray("[feedback]\naddress=#a@b.de\n") << QByteArray();
        QTest::newRow("';' inside the value is part of it") << QByteArray("[feedback]\naddress=a;b@c.de\n")
                                                           << QByteArray("a;b@c.de");
        QTest::newRow("';' right after the value is part of it") << QByteArray("[feedback]\naddress=a@b.de;c\n")
                                                                << QByteArray("a@b.de;c");
        QTest::newRow("'#' right after the value is part of it") << QByteArray("[feedback]\naddress=a@b.de#c\n")
                                                                << QByteArray("a@b.de#c");
        QTest::newRow("a comment after a quoted value") << QByteArray("[feedback]\naddress=\"a@b.de\" ; mine\n")
                                                       << QByteArray("a@b.de");
        QTest::newRow("no comment inside quotes") << QByteArray("[feedback]\naddress=\"a@b.de ; x\"\n")
                                                 << QByteArray("a@b.de ; x");
        // There is no LF in this text, so a reader that splits at LF alone would see one single
        // line.
        QTest::newRow("CR line ends") << QByteArray("[other]\raddress=x@y.de\r[feedback]\raddress=a@b.de\r")
                                      << QByteArray("a@b.de");
        QTest::newRow("LF CR line ends") << QByteArray("[feedback]\n\raddress=a@b.de\n\r") << QByteArray("a@b.de");
        QTest::newRow("mixed line ends") << QByteArray("[feedback]\r\n; x\raddress=a@b.de\n") << QByteArray("a@b.de");
        // Without a ']' the group's name runs to the end of its line.
        QTest::newRow("an unclosed group") << QByteArray("[feedback\naddress=a@b.de\n") << QByteArray("a@b.de");
        // The commented header opens no group, so the key stands before any group and is not
        // found.
        QTest::newRow("a key in the group of a comment line") << QByteArray(";[feedback]\naddress=a@b.de\n")
                                                             << QByteArray("-");
    }
    void profileString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const std::string strPath = dir.filePath("settings.conf").toStdString();
        QVERIFY(MakeSmallFile(FileKind::Regular, strPath, content));
        const std::optional<std::string> value = platform::GetPrivateProfileStringA("feedback", "address", strPath);
        QCOMPARE(value ? QByteArray::fromStdString(*value) : QByteArray("-"), expected);
    }
};

// Runs the slots without creating an application object, so nothing in this class may rely on one
// or on an event loop.
QTEST_APPLESS_MAIN(TestSmallFile)
#include "tst_smallfile.moc"
