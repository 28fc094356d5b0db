// Templates turned into widgets: placement in dialog units, the styles that
// change behaviour, tab order and the names a screen reader hears.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/win/DialogBuilder.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/Wnd.h"
#include "res/resource.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

// A page's controls built on a plain widget.
struct BuiltPage {
    explicit BuiltPage(int nTemplate)
        : builder(dialog.font())
    {
        builder.Build(*platform::CResourceRegistry::Instance().FindDialog(nTemplate), &dialog);
    }
    template <typename T = QWidget>
    T* Item(int nID) const
    {
        return qobject_cast<T*>(platform::FindDlgItem(&dialog, nID));
    }
    QWidget dialog;
    platform::CDialogBuilder builder;
};

} // namespace

class TestDialogBuilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }

    void convertsDialogUnitsWithTheFontsBaseUnits()
    {
        QFont font = QApplication::font();
        const platform::CDialogBuilder builder(font);
        const QFontMetrics metrics(font);
        const QSize base = builder.BaseUnits();
        const int nLetters = metrics.horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QVERIFY(qAbs(base.width() * 52 - nLetters) <= 52); // the average letter, rounded
        QCOMPARE(base.height(), metrics.height());

        // A larger font makes a larger dialog: dialog units follow the user's font.
        font.setPointSizeF(font.pointSizeF() * 2);
        const platform::CDialogBuilder larger(font);
        QVERIFY(larger.BaseUnits().width() > base.width());
        QVERIFY(larger.BaseUnits().height() > base.height());
    }

    void placesControlsAtTheirDialogUnits_data()
    {
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<int>("nID");
        QTest::addColumn<QRect>("du");
        QTest::newRow("adapter list x, y, width") << res::IDD_SETTINGS << res::IDC_ADAPTER << QRect(66, 19, 240, 0);
        QTest::newRow("cable length") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH << QRect(67, 46, 40, 14);
        QTest::newRow("chart") << res::IDD_SCAN << res::IDC_SCANNER << QRect(7, 7, 202, 97);
        QTest::newRow("player") << res::IDD_PLAY << res::IDC_PLAYER << QRect(7, 7, 240, 180);
        QTest::newRow("copy button") << res::IDD_FEEDBACK << res::IDC_COPY << QRect(130, 152, 50, 14);
    }

    void placesControlsAtTheirDialogUnits()
    {
        QFETCH(int, nTemplate);
        QFETCH(int, nID);
        QFETCH(QRect, du);
        const BuiltPage page(nTemplate);
        const QSize base = page.builder.BaseUnits();
        const auto px = [](int nDu, int nBase, int nDiv) { return (nDu * nBase + nDiv / 2) / nDiv; };
        const QRect geometry = page.Item(nID)->geometry();
        QCOMPARE(geometry.x(), px(du.x(), base.width(), 4));
        QCOMPARE(geometry.y(), px(du.y(), base.height(), 8));
        QCOMPARE(geometry.width(), px(du.width(), base.width(), 4));
        if (du.height() > 0)
            QCOMPARE(geometry.height(), px(du.height(), base.height(), 8));
    }

    void honoursBehaviourStyles()
    {
        const BuiltPage settings(res::IDD_SETTINGS);
        auto* pLength = settings.Item<QLineEdit>(res::IDC_CABLE_LENGTH);
        QTest::keyClicks(pLength, "1a2-3");
        QCOMPARE(pLength->text(), QStringLiteral("123")); // digits only
        QVERIFY(pLength->alignment() & Qt::AlignRight);
        QVERIFY(!settings.Item<QComboBox>(res::IDC_ADAPTER)->isEditable());

        const BuiltPage scan(res::IDD_SCAN);
        QCOMPARE(scan.Item<QSlider>(res::IDC_GAIN)->tickPosition(), QSlider::TicksAbove);

        const BuiltPage play(res::IDD_PLAY);
        QVERIFY(!play.Item(res::IDC_CHANNEL_UP)->isEnabled());
        QVERIFY(!play.Item(res::IDC_CHANNEL_DOWN)->isEnabled());
        QVERIFY(play.Item(res::IDC_PLAY_PAUSE)->isEnabled());

        const BuiltPage feedback(res::IDD_FEEDBACK);
        QVERIFY(feedback.Item<QLineEdit>(res::IDC_DATE)->isReadOnly());
        QVERIFY(!feedback.Item<QLineEdit>(res::IDC_UTILITY)->isReadOnly());
        QVERIFY(!feedback.Item(res::IDC_COPY)->isEnabled());
        QCOMPARE(feedback.Item<QPushButton>(res::IDC_COPY)->text(), QStringLiteral("&Kopieren"));
    }

    void tabOrderIsTemplateOrder()
    {
        const BuiltPage feedback(res::IDD_FEEDBACK);
        const QList<int> expected = {res::IDC_DATE, res::IDC_TIME, res::IDC_FEEDBACK_GAIN, res::IDC_FEEDBACK_PHASE,
                                     res::IDC_FEEDBACK_CHANNELS, res::IDC_UTILITY, res::IDC_QUALITY};
        QList<int> chain;
        QWidget* pWidget = feedback.Item(res::IDC_DATE);
        for (int i = 0; i < expected.size(); ++i, pWidget = pWidget->nextInFocusChain()) {
            while (!(pWidget->focusPolicy() & Qt::TabFocus))
                pWidget = pWidget->nextInFocusChain();
            chain << platform::GetDlgCtrlID(pWidget);
        }
        QCOMPARE(chain, expected);
    }

    void namesEveryControlForScreenReaders_data()
    {
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<int>("nID");
        QTest::addColumn<QString>("name");
        QTest::newRow("list after its label") << res::IDD_SETTINGS << res::IDC_ADAPTER << "Netzwerkkarte:";
        QTest::newRow("edit after its label") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH << "Kabellänge:";
        QTest::newRow("arrows share their field's label") << res::IDD_SETTINGS << res::IDC_CABLE_SPIN
                                                          << "Kabellänge:";
        QTest::newRow("button by its text") << res::IDD_SETTINGS << res::IDC_TEST << "Testen";
        QTest::newRow("slider by the caption below it") << res::IDD_SCAN << res::IDC_GAIN << "Verstärkungsfaktor";
        QTest::newRow("second slider") << res::IDD_SCAN << res::IDC_PHASE << "Phasenlage";
        QTest::newRow("chart without text") << res::IDD_SCAN << res::IDC_SCANNER << "Empfangssignal";
        QTest::newRow("mnemonic left out") << res::IDD_FEEDBACK << res::IDC_COPY << "Kopieren";
        QTest::newRow("read-only field") << res::IDD_FEEDBACK << res::IDC_FEEDBACK_CHANNELS << "Kanäle:";
    }

    void namesEveryControlForScreenReaders()
    {
        QFETCH(int, nTemplate);
        QFETCH(int, nID);
        QFETCH(QString, name);
        const BuiltPage page(nTemplate);
        QCOMPARE(page.Item(nID)->accessibleName(), name);
        for (QWidget* pControl : page.dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!pControl->accessibleName().isEmpty(), pControl->metaObject()->className());
    }
};

ZF_TEST_MAIN(TestDialogBuilder)
#include "tst_dialogbuilder.moc"
