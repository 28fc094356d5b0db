// The settings page in a real sheet, on fake network and power data.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/win/UpDownControl.h"
#include "res/resource.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using platform::IP_ADAPTER_ADDRESSES;
using platform::IP_ADAPTER_INFO;

namespace {

// This is expected when the first address record of the selected card says the link is up. Its row
// uses mains power without a battery, which passes once the link is down, so the text can come
// from the link alone.
const QString kLinkWarning = QStringLiteral(
    "Die Netzwerkkarte scheint mit einem Netzwerkgerät verbunden zu sein.\n\nBitte stellen Sie sicher, dass das "
    "Netzwerkkabel ein offenes Ende hat und um das Stromkabel gewickelt ist.");
// Expected when the link is down and the computer reports that it runs off the mains on its
// battery.
const QString kCableWarning =
    QStringLiteral("Bitte stellen Sie sicher, dass das Netzwerkkabel um das Stromkabel gewickelt ist.");
// Expected when the link is down, the mains are connected and the battery is charging.
const QString kBatteryWarning = QStringLiteral("Beim Laden des Akkus entstehen Leitungsreflexionen, die einen "
                                               "Empfang unmöglich machen. Bitte entfernen Sie den Akku.");
const QString kPassed = QStringLiteral("Bestanden");
const QString kNoCard = QStringLiteral("Keine Netzwerkkarte gefunden.");

// AdapterName is the key by which an address record is matched to the card; Description is the
// text the list on the page shows. The two differ here, so a mix-up of them would be noticed.
const IP_ADAPTER_INFO kCard{"enp3s0", "Intel Corporation I210 Gigabit Network Connection",
                            platform::MIB_IF_TYPE_ETHERNET};

using Addresses = std::vector<IP_ADAPTER_ADDRESSES>;

// The card's link records as the address call returns them.
Addresses Link(platform::IF_OPER_STATUS status)
{
    // One record under kCard's own name. A record under another name is ignored by the reception
    // test, as the row "no matching address record" shows.
    return {{kCard.AdapterName, status}};
}

// The cast yields null if the control is not a push button. The callers use the result unchecked,
// so a changed control type ends the test program instead of failing one comparison.
QPushButton* TestButton(CSettingsPage& page)
{
    return qobject_cast<QPushButton*>(page.GetDlgItem(res::IDC_TEST)->GetSafeHwnd());
}

QLineEdit* LengthEdit(CSettingsPage& page)
{
    return qobject_cast<QLineEdit*>(page.GetDlgItem(res::IDC_CABLE_LENGTH)->GetSafeHwnd());
}

QComboBox* AdapterList(CSettingsPage& page)
{
    return qobject_cast<QComboBox*>(page.GetDlgItem(res::IDC_ADAPTER)->GetSafeHwnd());
}

// Copies the entries in display order, so one comparison covers their number, texts and sequence.
QStringList Items(QComboBox* pCombo)
{
    QStringList items;
    for (int i = 0; i < pCombo->count(); ++i)
        items << pCombo->itemText(i);
    return items;
}

} // namespace

// Lets QVariant carry the record list, which the "addresses" column and its QFETCH depend on. The
// macro has to stand outside any namespace and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(Addresses)

class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    // Runs after each test function and after each data row. The fixtures are locals of the tests
    // and are gone by then, so a top-level widget still alive here was leaked.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Each row changes as little as possible against a neighbour with another outcome, so that the
    // message can be traced to one input. Three rows end in a warning and leave the card untested;
    // the others pass, including those in which a system call gives no usable answer.
    void receptionTest_data()
    {
        // What the fakes return when "Testen" is pressed: the address call (is it there, does it fail,
        // its records), the adapter list (is the card still listed, does the call fail), the power call.
        QTest::addColumn<bool>("bHasAddressCall");
        QTest::addColumn<bool>("bAddressCallFails");
        QTest::addColumn<Addresses>("addresses");
        QTest::addColumn<bool>("bCardListed");
        QTest::addColumn<bool>("bAdapterListFails");
        // The two power values travel as int and are narrowed to BYTE in receptionTest(), so they
        // have to stay within 0 to 255.
        QTest::addColumn<int>("nACLineStatus");
        QTest::addColumn<int>("nBatteryFlag");
        QTest::addColumn<bool>("bPowerCallFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<platform::UINT>("nIcon");
        QTest::addColumn<bool>("bTested");
        const platform::UINT warn = platform::MB_ICONWARNING;
        const platform::UINT info = platform::MB_ICONINFORMATION;
        const Addresses up = Link(platform::IfOperStatusUp);
        const Addresses down = Link(platform::IfOperStatusDown);
        const int mains = platform::AC_LINE_ONLINE;
        const int offline = platform::AC_LINE_OFFLINE;
        const int noBattery = platform::BATTERY_FLAG_NO_BATTERY;
        const int high = platform::BATTERY_FLAG_HIGH;
        // The flag is a bit mask: a charging battery reports its charge level and the charging bit
        // together, so a comparison with the charging value alone would miss it.
        const int charging = platform::BATTERY_FLAG_HIGH | platform::BATTERY_FLAG_CHARGING;
        QTest::newRow("link up") << true << false << up << true << false << mains << noBattery << false
                                 << kLinkWarning << warn << false;
        QTest::newRow("no link, on battery") << true << false << down << true << false << offline << high << false
                                             << kCableWarning << warn << false;
        QTest::newRow("mains with battery") << true << false << down << true << false << mains << charging << false
                                            << kBatteryWarning << warn << false;
        QTest::newRow("mains without battery") << true << false << down << true << false << mains << noBattery
                                               << false << kPassed << info << true;
        // 255 in both bytes is how Windows reports an unknown status. Read as a bit mask, 255 also
        // contains the charging bit, yet no battery warning may follow.
        QTest::newRow("power status not available") << true << false << down << true << false << 255 << 255 << false
                                                    << kPassed << info << true;
        // The same values as in "no link, on battery", which earn the cable warning there. Here
        // the call fails, so they must not be looked at.
        QTest::newRow("power call fails") << true << false << down << true << false << offline << high << true
                                          << kPassed << info << true;
        // The record says the link is up, which would bring the link warning if it were read. A
        // pass therefore proves that a missing call counts as no objection.
        QTest::newRow("address call missing, link up") << false << false << up << true << false << mains
                                                       << noBattery << false << kPassed << info << true;
        QTest::newRow("address call fails, link up") << true << true << up << true << false << mains << noBattery
                                                     << false << kPassed << info << true;
        // The card is still selected on the page, but the system no longer lists it. Its record is
        // up, so a lookup by the remembered name alone would give the link warning.
        QTest::newRow("selected card gone at test time") << true << false << up << false << false << mains
                                                         << noBattery << false << kPassed << info << true;
        // The record that is up belongs to enp4s0 while the selected card is enp3s0, so it says
        // nothing about the selected card.
        QTest::newRow("no matching address record") << true << false << Addresses{{"enp4s0", platform::IfOperStatusUp}}
                                                    << true << false << mains << noBattery << false << kPassed
                                                    << info << true;
        // The fake still holds the card, and only the call fails. This keeps the case apart from
        // the one above, where the call works and returns an empty list.
        QTest::newRow("adapter list fails at test time") << true << false << up << true << true << mains
                                                         << noBattery << false << kPassed << info << true;
        // Dormant is neither up nor down. It must not raise the link warning, which needs the
        // status up.
        QTest::newRow("link dormant") << true << false << Link(platform::IfOperStatusDormant) << true << false
                                      << mains << noBattery << false << kPassed << info << true;
        // Both records carry the card's name, down first and up second. Taking the last one, or
        // any that is up, would give the link warning instead of the pass.
        QTest::newRow("only the first address record counts")
            << true << false << Addresses{down.front(), up.front()} << true << false << mains << noBattery << false
            << kPassed << info << true;
    }

    void receptionTest()
    {
        QFETCH(bool, bHasAddressCall);
        QFETCH(bool, bAddressCallFails);
        QFETCH(Addresses, addresses);
        QFETCH(bool, bCardListed);
        QFETCH(bool, bAdapterListFails);
        QFETCH(int, nACLineStatus);
        QFETCH(int, nBatteryFlag);
        QFETCH(bool, bPowerCallFails);
        QFETCH(QString, message);
        QFETCH(platform::UINT, nIcon);
        QFETCH(bool, bTested);
        // The sheet is built later because the page fills its list of cards while it is being
        // built; the adapters have to be in place before BuildSheet().
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.Adapters().SetAdapters({kCard});
        fixture.BuildSheet();
        CSettingsPage& page = fixture.Settings();
        // From here on the fakes change under a finished page. The card stays selected in the list
        // while the system already answers differently, which is the situation the rows describe.
        fixture.Adapters().SetHasAdaptersAddresses(bHasAddressCall);
        fixture.Adapters().SetAdaptersAddressesFails(bAddressCallFails);
        fixture.Adapters().SetAddresses(addresses);
        if (!bCardListed)
            fixture.Adapters().SetAdapters({});
        fixture.Adapters().SetAdaptersInfoFails(bAdapterListFails);
        fixture.Power().SetStatus(static_cast<platform::BYTE>(nACLineStatus), static_cast<platform::BYTE>(nBatteryFlag));
        fixture.Power().SetFails(bPowerCallFails);

        QTest::mouseClick(TestButton(page), Qt::LeftButton);

        // Comparing the whole list also proves that a single box appeared, and makes the index 0
        // below valid.
        QCOMPARE(fixture.BoxTexts(), QStringList{message});
        QCOMPARE(fixture.Boxes().m_boxes[0].nType, nIcon);
        QCOMPARE(fixture.Boxes().m_boxes[0].strCaption, QStringLiteral("Zeltafinder"));
        QCOMPARE(fixture.Sheet()->m_bAdapterTested, bTested);
    }

    // The flag on the sheet changes in two ways here: a pass sets it and another selection clears
    // it. A failed test leaves it alone, so the second click warns about the link and the flag is
    // still true.
    void failedTestKeepsAnEarlierPassAndSelectionChangeClearsIt()
    {
        SheetFixture fixture(SheetFixture::Start::Later);
        const IP_ADAPTER_INFO second{"enp4s0", "Realtek RTL8111", platform::MIB_IF_TYPE_ETHERNET};
        fixture.Adapters().SetAdapters({kCard, second});
        fixture.BuildSheet();
        CSettingsPage& page = fixture.Settings();

        TestButton(page)->click();
        QVERIFY(fixture.Sheet()->m_bAdapterTested);
        fixture.Adapters().SetAddresses({{kCard.AdapterName, platform::IfOperStatusUp}});
        TestButton(page)->click();
        QCOMPARE(fixture.BoxTexts(), QStringList({kPassed, kLinkWarning}));
        QVERIFY(fixture.Sheet()->m_bAdapterTested);

        // A key press acts as the user does. setCurrentIndex() would not emit the combo box's
        // activated signal.
        QTest::keyClick(AdapterList(page), Qt::Key_Down); // the user picks the second card
        QCOMPARE(AdapterList(page)->currentIndex(), kScanPage);
        QVERIFY(!fixture.Sheet()->m_bAdapterTested);
    }

    void listsWiredCardsInSystemOrder()
    {
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.Adapters().SetAdapters({
            {"lo", "lo", platform::MIB_IF_TYPE_LOOPBACK},
            {"enp4s0", "Realtek RTL8111", platform::MIB_IF_TYPE_ETHERNET},
            {"ppp0", "Einwahlverbindung", platform::MIB_IF_TYPE_PPP},
            {"wlp2s0", "Intel Wi-Fi 6 AX200", platform::IF_TYPE_IEEE80211},
            kCard,
        });
        fixture.BuildSheet();
        CSettingsPage& page = fixture.Settings();

        // Loopback, dial-up and wireless entries are left out. The remaining two keep the order of
        // the system: sorting by name would put the Intel card first.
        QCOMPARE(Items(AdapterList(page)),
                 QStringList({"Realtek RTL8111", QString::fromStdString(kCard.Description)}));
        QCOMPARE(AdapterList(page)->currentIndex(), kSettingsPage);
        QVERIFY(TestButton(page)->isEnabled());
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void withoutAWiredCardTheTestStaysOff_data()
    {
        QTest::addColumn<bool>("bListFails");
        QTest::newRow("only a wireless card") << false;
        QTest::newRow("adapter list unavailable") << true;
    }

    void withoutAWiredCardTheTestStaysOff()
    {
        QFETCH(bool, bListFails);
        // Starts as true so that the final check also fails if the hook below never runs.
        bool bSheetVisibleAtBox = true;
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.Adapters().SetAdapters({{"wlp2s0", "Intel Wi-Fi 6 AX200", platform::IF_TYPE_IEEE80211}});
        fixture.Adapters().SetAdaptersInfoFails(bListFails);
        // The hook has to be set before BuildSheet(), because the error box appears during the
        // building. It looks at all top-level widgets at that moment and records whether one was
        // already visible.
        fixture.Boxes().m_onShow = [&bSheetVisibleAtBox](const platform::CMessageBoxRecorder::Box&) {
            bSheetVisibleAtBox = false;
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                bSheetVisibleAtBox = bSheetVisibleAtBox || pWidget->isVisible();
        };
        fixture.BuildSheet();
        CSettingsPage& page = fixture.Settings();

        QCOMPARE(fixture.BoxTexts(), QStringList{kNoCard});
        QCOMPARE(fixture.Boxes().m_boxes[0].nType, platform::MB_ICONERROR);
        QVERIFY(!bSheetVisibleAtBox);
        // The missing card does not stop the program: the window opens after the box, with an
        // empty list and the button disabled.
        QVERIFY(fixture.Window()->isVisible());
        QCOMPARE(AdapterList(page)->count(), 0);
        QVERIFY(!TestButton(page)->isEnabled());
        // Coming back to the page does not list the cards again.
        fixture.Sheet()->m_bChannelFound = true;
        fixture.Sheet()->SetActivePage(kPlayPage);
        fixture.Sheet()->SetActivePage(kSettingsPage);
        // Still the one box from the building; a second listing would have failed again and added
        // another.
        QCOMPARE(fixture.Boxes().m_boxes.size(), size_t{1});
        QVERIFY(!TestButton(page)->isEnabled());
    }

    // The spin control's range of 200 to 2000 does not bind typed numbers: 5000 and 150 are both
    // accepted. Leaving is refused when the text yields no int, and the stored length then stays
    // at 401.
    void cableLengthOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("bLeaves");
        QTest::addColumn<int>("nStored");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("empty field") << "" << false << 401 << "";
        QTest::newRow("beyond an int") << "99999999999" << false << 401 << "99999999999";
        QTest::newRow("5000 by hand") << "5000" << true << 5000 << "5000";
        QTest::newRow("150 by hand") << "150" << true << 150 << "150";
        // Read as decimal: 0450 is stored as 450, not as the octal 296. The field is written anew
        // from the stored number, so the zero is gone on return.
        QTest::newRow("leading zeros") << "0450" << true << 450 << "450";
    }

    void cableLengthOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, bLeaves);
        QFETCH(int, nStored);
        QFETCH(QString, shownAgain);
        SheetFixture fixture;
        CSettingsPage& page = fixture.Settings();
        fixture.Sheet()->m_bChannelFound = true; // the play page would open
        // A widget has the keyboard focus only in an active window, and hasFocus() is checked
        // below.
        QVERIFY(fixture.Activate());
        QCOMPARE(LengthEdit(page)->text(), QStringLiteral("401"));
        LengthEdit(page)->setText(typed);

        // A click on the tab takes the user's path. The tab bar may move its own selection before
        // the page objects, which is why its index is checked along with the sheet's.
        QTest::mouseClick(fixture.Sheet()->GetTabControl(), Qt::LeftButton, {},
                          fixture.Sheet()->GetTabControl()->tabRect(kPlayPage).center());
        QVERIFY(Settle());

        QCOMPARE(fixture.Sheet()->GetActiveIndex(), bLeaves ? kPlayPage : kSettingsPage);
        QCOMPARE(fixture.Sheet()->GetTabControl()->currentIndex(), bLeaves ? kPlayPage : kSettingsPage);
        QCOMPARE(page.m_nCableLength, nStored);
        if (bLeaves) {
            QVERIFY(fixture.Boxes().m_boxes.empty());
            QVERIFY(fixture.Sheet()->SetActivePage(kSettingsPage));
        } else {
            QCOMPARE(fixture.BoxTexts(), QStringList{QStringLiteral("Please enter an integer.")});
            QVERIFY(LengthEdit(page)->hasFocus());
            // The refused text is selected whole, so that typing replaces it. For the empty field
            // both sides are empty.
            QCOMPARE(LengthEdit(page)->selectedText(), typed);
        }
        // After a refusal this is the text as typed; after leaving and coming back it is the
        // stored number.
        QCOMPARE(LengthEdit(page)->text(), shownAgain);
    }

    void arrowsStepTheLengthWithinItsRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up arrow") << "401" << "up button" << "402";
        QTest::newRow("down arrow") << "401" << "down button" << "400";
        QTest::newRow("Up key in the field") << "401" << "Up key" << "402";
        QTest::newRow("Down key in the field") << "401" << "Down key" << "400";
        QTest::newRow("no wrap at the top") << "2000" << "up button" << "2000";
        QTest::newRow("no wrap at the bottom") << "200" << "Down key" << "200";
        // The step from 999 to 1000 is where a thousands separator would first show up.
        QTest::newRow("thousands without grouping") << "999" << "up button" << "1000";
        // The step gives 4999, which is cut to the upper limit of 2000. Limiting first and
        // stepping afterwards would give 1999.
        QTest::newRow("typed value beyond the range is brought in") << "5000" << "down button" << "2000";
    }

    void arrowsStepTheLengthWithinItsRange()
    {
        QFETCH(QString, start);
        QFETCH(QString, how);
        QFETCH(QString, expected);
        SheetFixture fixture;
        CSettingsPage& page = fixture.Settings();
        auto* pUpDown = qobject_cast<platform::CUpDownControl*>(page.GetDlgItem(res::IDC_CABLE_SPIN)->GetSafeHwnd());
        // The lines below use the pointer, so a control of another type has to end the test here.
        QVERIFY(pUpDown);
        QCOMPARE(pUpDown->GetLower(), 200);
        QCOMPARE(pUpDown->GetUpper(), 2000);
        QCOMPARE(pUpDown->GetBuddy(), LengthEdit(page));
        LengthEdit(page)->setText(start);

        // The buttons are told apart by their order among the children alone: the first is taken
        // as up, the second as down. The count is checked before they are indexed.
        const QList<QToolButton*> arrows = pUpDown->findChildren<QToolButton*>();
        QCOMPARE(arrows.size(), 2);
        if (how == "up button")
            QTest::mouseClick(arrows[0], Qt::LeftButton);
        else if (how == "down button")
            QTest::mouseClick(arrows[1], Qt::LeftButton);
        else
            QTest::keyClick(LengthEdit(page), how == "Up key" ? Qt::Key_Up : Qt::Key_Down);

        QCOMPARE(LengthEdit(page)->text(), expected);
    }

    // The bytes 0xFF and 0xFE never occur in UTF-8, so both names turn into the same text with a
    // replacement character. A match by that text could not tell the cards apart and would find
    // the first record, which is down, for either card.
    void namesThatAreNoTextAreMatchedByTheirBytes()
    {
        // Two cards whose names are no valid UTF-8, without a model: only the second has a link.
        SheetFixture fixture(SheetFixture::Start::Later);
        const std::string strFirst = "eth\xff";
        const std::string strSecond = "eth\xfe";
        fixture.Adapters().SetAdapters(
            {{strFirst, strFirst, platform::MIB_IF_TYPE_ETHERNET}, {strSecond, strSecond, platform::MIB_IF_TYPE_ETHERNET}});
        fixture.Adapters().SetAddresses({{strFirst, platform::IfOperStatusDown}, {strSecond, platform::IfOperStatusUp}});
        fixture.BuildSheet();
        CSettingsPage& page = fixture.Settings();
        QCOMPARE(Items(AdapterList(page)), QStringList({QStringLiteral("eth\uFFFD"), QStringLiteral("eth\uFFFD")}));

        // The first card has no link and passes, which sets the flag. The move to the second entry
        // clears it, although both entries read the same, and the second test then finds that
        // card's own record and warns.
        TestButton(page)->click();
        QTest::keyClick(AdapterList(page), Qt::Key_Down);
        TestButton(page)->click();

        QCOMPARE(fixture.BoxTexts(), QStringList({kPassed, kLinkWarning}));
        // A failed test does not clear an earlier pass, so the false here comes from the change of
        // selection.
        QVERIFY(!fixture.Sheet()->m_bAdapterTested);
    }
};

// The include that follows brings in moc's output for the Q_OBJECT class defined in this source
// file; it has to come after the class.
ZF_TEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
