// The player's saved state: the template's own block, malformed blocks, and
// what the control makes of both.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/player/MediaPlayerControl.h"
#include "platform/player/PlayerProperties.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/DialogInit.h"
#include "platform/win/ResourceRegistry.h"
#include "res/resource.h"

#include <QtEndian>

#include <bit>
#include <memory>

using platform::PlayerProperties;

namespace {

// A missing dialogue or a missing player entry both come back as an empty array, so the size check
// in initTestCase catches either.
QByteArray TemplateState()
{
    const platform::DialogTemplate* pDlg = platform::CResourceRegistry::Instance().FindDialog(res::IDD_PLAY);
    return pDlg ? platform::FindControlState(pDlg->initData, res::IDC_PLAYER).value_or(QByteArray()) : QByteArray();
}

// Takes the state by value, so the caller's block keeps its bytes and one good block can serve
// many rows. It does no bounds check: nOffset plus the size of T must lie within the state. T sets
// how many bytes are overwritten, hence the casts at the calls.
template <typename T>
QByteArray With(QByteArray state, qsizetype nOffset, T value)
{
    qToLittleEndian(value, state.data() + nOffset);
    return state;
}

// Offsets in the template's state (see the layout the writer follows).
constexpr qsizetype kRateValue = 16;
// Offsets named Value point behind the 16-bit tag and those named Count at a string's byte count.
// The play count's tag is at 48, so its value is at 50.
constexpr qsizetype kPlayCountValue = 50;
constexpr qsizetype kVolumeTag = 76;
constexpr qsizetype kUrlCount = 10;
constexpr qsizetype kUiModeCount = 88;
constexpr qsizetype kStateLength = 166;

} // namespace

class TestPlayerProperties : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterTestResources();
        // The fixed offsets above hold for a block of this length alone. When this fails, Qt Test
        // skips the other tests, so none of them patches or dereferences something absent.
        QCOMPARE(TemplateState().size(), kStateLength);
    }

    void templateBlockGivesThePlayersValues()
    {
        const std::optional<PlayerProperties> props = PlayerProperties::Parse(TemplateState());
        QVERIFY(props);
        QCOMPARE(props->bAutoStart, true);
        QCOMPARE(props->strUiMode, QStringLiteral("none"));
        QCOMPARE(props->bStretchToFit, true);
        QCOMPARE(props->nVolume, 50);
        QCOMPARE(props->bMute, false);
        QCOMPARE(props->dRate, 1.0);
        QCOMPARE(props->nBalance, 0);
        QCOMPARE(props->nPlayCount, 1);
        QCOMPARE(props->bEnableContextMenu, false);
        QCOMPARE(props->bEnableErrorDialogs, false);
        QCOMPARE(props->bWindowlessVideo, false);
    }

    void valuesAreReadWhereTheyStand()
    {
        // The rate is stored as the eight bytes of a double, so its bit pattern goes in as an
        // integer.
        QByteArray state = With(TemplateState(), kRateValue, std::bit_cast<quint64>(2.5));
        state = With(state, kPlayCountValue, qint32(7));
        const std::optional<PlayerProperties> props = PlayerProperties::Parse(state);
        QVERIFY(props);
        QCOMPARE(props->dRate, 2.5);
        QCOMPARE(props->nPlayCount, 7);
        // A value that was not patched must stay as it was, which shows that the two changes did
        // not shift the reading.
        QCOMPARE(props->nVolume, 50);
    }

    void malformedBlocksAreRejected_data()
    {
        QTest::addColumn<QByteArray>("state");
        const QByteArray good = TemplateState();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(8);
        // The volume's value takes bytes 78 to 81, so 80 bytes end in its middle.
        QTest::newRow("cut inside a value") << good.left(80);
        QTest::newRow("extent cut short") << good.left(kStateLength - 1);
        // Offset 14 holds the tag of the rate, right after the empty URL.
        QTest::newRow("unknown tag") << With(good, 14, quint16(7));
        // A known tag in the wrong place: 11 marks a truth value, but the volume is a 32-bit
        // integer.
        QTest::newRow("value of another type") << With(good, kVolumeTag, quint16(11));
        QTest::newRow("string count beyond the end") << With(good, kUrlCount, quint32(1000));
        // The count is even, so the odd length rule does not catch it. Added to an offset in 32
        // bits it would wrap: 14 + 0xFFFFFFFE gives 12, which looks like a place inside the block.
        QTest::newRow("string count at the limit of 32 bits") << With(good, kUrlCount, quint32(0xFFFFFFFE));
        QTest::newRow("odd string length") << With(good, kUiModeCount, quint32(9));
    }

    void malformedBlocksAreRejected()
    {
        QFETCH(QByteArray, state);
        QVERIFY(!PlayerProperties::Parse(state));
    }

    void initDataListIsWalkedSafely_data()
    {
        QTest::addColumn<QByteArray>("initData");
        QTest::addColumn<bool>("bFound");
        const platform::DialogTemplate* pDlg = platform::CResourceRegistry::Instance().FindDialog(res::IDD_PLAY);
        // An entry is a 16-bit control id, a 16-bit message, a 32-bit byte count and then the
        // state. The rows break these one at a time.
        const QByteArray good = pDlg->initData;
        QTest::newRow("the template's") << good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("entry header cut short") << good.left(5) << false;
        // 100 bytes leave 92 after the 8-byte header, while the header still announces 166.
        QTest::newRow("byte count beyond the end") << good.left(100) << false;
        QTest::newRow("other control") << With(good, 0, quint16(1010)) << false;
        QTest::newRow("other message") << With(good, 2, quint16(0x0377)) << false;
    }

    void initDataListIsWalkedSafely()
    {
        QFETCH(QByteArray, initData);
        QFETCH(bool, bFound);
        QCOMPARE(platform::FindControlState(initData, res::IDC_PLAYER).has_value(), bFound);
    }

    // The control built from a template: its state's values where the block is sound, the defaults
    // where it is not, and the dialog is built either way.
    void controlTakesTheBlockOrTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<double>("dRate");
        QTest::addColumn<int>("nLoops");
        const QByteArray changed = With(With(TemplateState(), kRateValue, std::bit_cast<quint64>(2.0)),
                                        kPlayCountValue, qint32(3));
        QTest::newRow("sound block") << changed << 2.0 << 3;
        // The bad count at 88 comes after the rate at 16 and the play count at 50. Expecting 1.0
        // and 1 proves that values read before the error are dropped too, not half applied.
        QTest::newRow("malformed block") << With(changed, kUiModeCount, quint32(9)) << 1.0 << 1;
        QTest::newRow("no block") << QByteArray() << 1.0 << 1;
    }

    void controlTakesTheBlockOrTheDefaults()
    {
        QFETCH(QByteArray, state);
        QFETCH(double, dRate);
        QFETCH(int, nLoops);
        platform::DialogTemplate dlg{1, 240, 180, QStringLiteral("x"), QStringLiteral("MS Shell Dlg"), 8, 0, {}};
        dlg.controls.push_back({platform::ControlKind::MediaPlayer, res::IDC_PLAYER, {}, 0, 0, 240, 180});
        // With no state the list stays empty, which is the "no block" row.
        if (!state.isEmpty()) {
            QByteArray initData;
            // The header's 8 bytes are filled completely by the next three writes, at 0, 2 and 4.
            initData.resize(8);
            qToLittleEndian(quint16(res::IDC_PLAYER), initData.data());
            qToLittleEndian(platform::WM_OCC_LOADFROMSTREAM, initData.data() + 2);
            qToLittleEndian(quint32(state.size()), initData.data() + 4);
            initData += state;
            // A 16-bit zero in place of a further control id ends the list.
            initData += QByteArray(2, '\0');
            dlg.initData = initData;
        }
        const auto pDialog = std::make_unique<QWidget>();
        platform::CDialogBuilder(pDialog->font()).Build(dlg, pDialog.get());
        auto* pControl = pDialog->findChild<platform::CMediaPlayerControl*>();
        QVERIFY(pControl);
        QCOMPARE(pControl->GetPlaybackRate(), dRate);
        QCOMPARE(pControl->GetPlayCount(), nLoops);
        // Holds for all three rows: the template's block switches the context menu off, and the
        // defaults must do the same.
        QCOMPARE(pControl->contextMenuPolicy(), Qt::PreventContextMenu);
    }
};

ZF_TEST_MAIN(TestPlayerProperties)
#include "tst_playerproperties.moc"
