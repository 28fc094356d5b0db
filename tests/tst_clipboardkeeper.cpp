// What the program hands to the keeper of its clipboard: every format with its bytes and the window
// that offers them, and nothing taken from input that is not one whole packing.
#include "tests/support/TestMain.h"

#include "platform/win/ClipboardKeeper.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QTest>

namespace {

using Formats = QList<std::pair<QString, QByteArray>>;

Formats FormatsOf(const QMimeData& data)
{
    Formats formats;
    for (const QString& strFormat : data.formats())
        formats.append({strFormat, data.data(strFormat)});
    return formats;
}

const QString kReport = QStringLiteral("###### BEGIN ZELTA-Dataset ######\r\nEVU:\tÜberlandwerk Süd\r\n"
                                       "###### END ZELTA-Dataset ######\r\n");

constexpr quint32 kMagic = 0x5a434c50;
constexpr quint32 kWindow = 0x00a00007;

// A packing written by hand, so that the reader is not only checked against its own writer.
QByteArray Packing(quint32 nMagic, qint32 nFormats, const Formats& formats)
{
    QByteArray packed;
    QDataStream stream(&packed, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << nMagic << kWindow << nFormats;
    for (const auto& [strFormat, bytes] : formats)
        stream << strFormat << bytes;
    return packed;
}

} // namespace

Q_DECLARE_METATYPE(Formats)

class TestClipboardKeeper : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryFormatWithItsBytes_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::newRow("the report") << Formats{{"text/plain", kReport.toUtf8()}};
        QTest::newRow("several formats, zero bytes among them")
            << Formats{{"text/plain", "a\r\nb"},
                       {"text/html", "<b>a</b>"},
                       {"application/x-zelta", QByteArray("\0\1\0\xff", 4)}};
        QTest::newRow("an empty format") << Formats{{"text/plain", {}}};
        QTest::newRow("nothing") << Formats{};
        QTest::newRow("the longest report") << Formats{{"text/plain", QString(2 * 32767, u'ü').toUtf8()}};
    }

    void keepsEveryFormatWithItsBytes()
    {
        QFETCH(Formats, formats);
        QMimeData data;
        for (const auto& [strFormat, bytes] : formats)
            data.setData(strFormat, bytes);
        quint32 nOwner = 0;
        const std::unique_ptr<QMimeData> pKept =
            platform::CClipboardKeeper::Unpack(platform::CClipboardKeeper::Pack(kWindow, data), nOwner);
        QVERIFY(pKept);
        QCOMPARE(FormatsOf(*pKept), formats);
        QCOMPARE(nOwner, kWindow);
    }

    void textSetByThePageArrivesAsTheSameBytes()
    {
        QMimeData data;
        data.setText(kReport);
        quint32 nOwner = 0;
        const std::unique_ptr<QMimeData> pKept =
            platform::CClipboardKeeper::Unpack(platform::CClipboardKeeper::Pack(kWindow, data), nOwner);
        QVERIFY(pKept);
        QCOMPARE(pKept->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(pKept->text(), kReport);
        QCOMPARE(pKept->data(QStringLiteral("text/plain")), kReport.toUtf8());
    }

    // The rows below break this packing one way each.
    void readsAPackingWrittenByHand()
    {
        quint32 nOwner = 0;
        const std::unique_ptr<QMimeData> pKept =
            platform::CClipboardKeeper::Unpack(Packing(kMagic, 1, {{"text/plain", "EnBW"}}), nOwner);
        QVERIFY(pKept);
        QCOMPARE(FormatsOf(*pKept), (Formats{{"text/plain", "EnBW"}}));
        QCOMPARE(nOwner, kWindow);
    }

    void takesNothingFromABrokenPacking_data()
    {
        QTest::addColumn<QByteArray>("packed");
        const Formats text = {{"text/plain", "EnBW"}};
        const QByteArray whole = Packing(kMagic, 1, text);
        QTest::newRow("nothing at all") << QByteArray();
        QTest::newRow("another magic number") << Packing(kMagic + 1, 1, text);
        QTest::newRow("fewer formats than counted") << Packing(kMagic, 2, text);
        QTest::newRow("more formats than counted") << Packing(kMagic, 0, text);
        QTest::newRow("a negative count") << Packing(kMagic, -1, {});
        QTest::newRow("a format without a name") << Packing(kMagic, 1, {{"", "EnBW"}});
        QTest::newRow("bytes after the end") << whole + "x";
        for (qsizetype n = 1; n < whole.size(); ++n)
            QTest::addRow("cut after %lld bytes", static_cast<long long>(n)) << whole.left(n);
    }

    void takesNothingFromABrokenPacking()
    {
        QFETCH(QByteArray, packed);
        quint32 nOwner = 0;
        QVERIFY(!platform::CClipboardKeeper::Unpack(packed, nOwner));
    }

    void startsAsTheKeeperOnlyWithItsOwnOption_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("bKeeper");
        QTest::newRow("no option") << QByteArrayList{"zeltafinder"} << false;
        QTest::newRow("the keeper's option") << QByteArrayList{"zeltafinder", "--keep-clipboard"} << true;
        QTest::newRow("with more after it") << QByteArrayList{"zeltafinder", "--keep-clipboard", "x"} << false;
        QTest::newRow("a Qt option") << QByteArrayList{"zeltafinder", "-platform"} << false;
    }

    void startsAsTheKeeperOnlyWithItsOwnOption()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, bKeeper);
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        QCOMPARE(platform::CClipboardKeeper::IsKeeperCommandLine(static_cast<int>(arguments.size()), argv.data()), bKeeper);
    }
};

ZF_TEST_MAIN(TestClipboardKeeper)
#include "tst_clipboardkeeper.moc"
