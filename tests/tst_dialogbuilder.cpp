// Templates turned into widgets: placement in dialog units, the styles that
// change behaviour, tab order and the names a screen reader hears.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/win/DialogBuilder.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/Wnd.h"
#include "res/resource.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include <memory>

// QTest keeps column values as meta-types, and the code column of the notification test holds this
// one. The macro specialises a Qt template, so it stands at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(platform::ControlNotification)

namespace {

// The font the placement tests are pinned to, whatever the desktop's font: 7 x 13 base units.
QFont PinnedFont()
{
    // The size is set in pixels, not points, so the base units don't change with the screen's
    // resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// A page's controls built on a plain widget in the given font.
struct BuiltPage {
    // Looks up the template, builds it at once and keeps the result for the tests to inspect. The
    // template must already be registered, since the lookup is dereferenced unchecked;
    // initTestCase sees to that. The same font goes to the widget and to the builder: text is
    // drawn in the one and dialog units are measured in the other, so they have to agree.
    explicit BuiltPage(int nTemplate, const QFont& font = PinnedFont())
        : dlg(*platform::CResourceRegistry::Instance().FindDialog(nTemplate))
        , builder(font)
    {
        dialog.setFont(font);
        // The template's size comes first because Build may enlarge the page when texts need more
        // room. Resizing afterwards would undo that growth.
        dialog.resize(builder.DialogSize(dlg));
        builder.Build(dlg, &dialog);
    }
    template <typename T = QWidget>
    T* Item(int nID) const
    {
        // The cast gives null when the control is of another kind than T. Several tests
        // dereference the result directly, so a wrong ID or type there crashes instead of failing
        // a comparison.
        return qobject_cast<T*>(platform::FindDlgItem(&dialog, nID));
    }
    // Direct children only, which leaves out widgets that a control creates inside itself. The
    // tests rely on index i here being controls[i] of the template, so the builder must make one
    // child per template entry, in order. QWidget::raise() or lower() on a control would change
    // that order.
    QList<QWidget*> Controls() const { return dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }
    // Refers to the registry's own template, not a copy, so a page must not outlive its
    // registration.
    const platform::DialogTemplate& dlg;
    QWidget dialog;
    platform::CDialogBuilder builder;
};

// Puts a control into a failure message: class, name, position and size. The copy button in the
// pinned font gives its class name, then "Kopieren" at 228,247 88x23. Labels show the first 24
// characters of their text, which keeps long help texts from flooding the message.
QString Describe(const QWidget* pControl)
{
    const auto* pLabel = qobject_cast<const QLabel*>(pControl);
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QLatin1String(pControl->metaObject()->className()), pLabel ? pLabel->text().left(24) : pControl->accessibleName())
        .arg(pControl->x())
        .arg(pControl->y())
        .arg(pControl->width())
        .arg(pControl->height());
}

// A button's text has its width less the style's margin and frame on either side.
bool TextFits(const QPushButton* pButton)
{
    const QStyle* pStyle = pButton->style();
    const int nInset = pStyle->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pButton)
        + pStyle->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pButton);
    // The text is measured with its mnemonic ampersand, which isn't drawn as a character.
    // "&Kopieren" therefore has to fit with a little more width than it takes on screen.
    return pButton->fontMetrics().horizontalAdvance(pButton->text()) <= pButton->width() - 2 * nInset;
}

// Why a built page shows a text only in part, lets a control cover another or breaks up a column of
// the template; empty when it does none of these.
QString LayoutFault(const BuiltPage& page)
{
    // Returns the first fault found, so one message may hide others. Columns are checked first,
    // then each control by itself, then overlaps between pairs; j starts at i + 1 so that a pair
    // is looked at once.
    const QList<QWidget*> controls = page.Controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            // The same index is used for the widget and its template entry. Controls with equal x
            // in the template may move right together when a label grows, but not apart.
            const bool bOneColumn = page.dlg.controls[static_cast<size_t>(i)].x == page.dlg.controls[static_cast<size_t>(j)].x;
            if (bOneColumn && controls[i]->x() != controls[j]->x())
                return Describe(controls[i]) + QStringLiteral(" and ") + Describe(controls[j])
                    + QStringLiteral(" start in one column of the template but not on the page");
        }
    }
    const QRect rcPage(QPoint(0, 0), page.dialog.size());
    for (QWidget* pControl : controls) {
        if (!rcPage.contains(pControl->geometry()))
            return Describe(pControl) + QStringLiteral(" leaves the page");
        if (const auto* pButton = qobject_cast<const QPushButton*>(pControl); pButton && !TextFits(pButton))
            return Describe(pControl) + QStringLiteral(" shows its text only in part");
        const auto* pLabel = qobject_cast<const QLabel*>(pControl);
        // Controls other than labels have nothing further to check here, and an empty label can't
        // be cut off.
        if (!pLabel || pLabel->text().isEmpty())
            continue;
        // A wrapping label keeps its width and grows downwards, so its height is what can run
        // short. A label on one line runs short in width.
        const bool bFits = pLabel->wordWrap() ? pLabel->heightForWidth(pLabel->width()) <= pLabel->height()
                                               : pLabel->sizeHint().width() <= pLabel->width();
        if (!bFits)
            return Describe(pControl) + QStringLiteral(" shows its text only in part");
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect a = controls[i]->geometry();
            const QRect b = controls[j]->geometry();
            // A group box may surround a control completely, whichever of the two comes first in
            // the pair. A control that only crosses the frame still counts as an overlap. Controls
            // that merely touch don't intersect, as a QRect's right and bottom edges are its last
            // pixels.
            const bool bInGroup = (qobject_cast<QGroupBox*>(controls[i]) && a.contains(b))
                || (qobject_cast<QGroupBox*>(controls[j]) && b.contains(a));
            if (a.intersects(b) && !bInGroup)
                return Describe(controls[i]) + QStringLiteral(" and ") + Describe(controls[j]) + QStringLiteral(" overlap");
        }
    }
    return {};
}

// Sized in points, unlike PinnedFont, so the pixels it takes depend on the screen's resolution.
// Tests using it compare with positions mapped in the same font, not with fixed numbers.
QFont Font(const QString& strFamily, int nPointSize)
{
    QFont font(strFamily);
    font.setPointSize(nPointSize);
    return font;
}

// The pages that the page-wide tests run over. A page added here must also measure 560 x 413 in
// the pinned font, or pinnedFontHasKnownBaseUnits fails.
const QList<int> kAllPages = {res::IDD_SETTINGS, res::IDD_SCAN, res::IDD_PLAY, res::IDD_FEEDBACK};

} // namespace

// Builds registered dialog templates into real widgets through BuiltPage and checks geometry,
// input behaviour, focus order, accessible names and notifications. QTest calls initTestCase
// first, which registers the templates that the later slots look up. A slot ending in _data fills
// a table, and the slot of the same name then runs once per row, reading its values with QFETCH.
// Tests of exact pixels use the pinned font, while tests of growing texts use wider or larger ones
// and look for relations between controls. Pages are built afresh inside the tests, so no widget
// state passes from one row to the next.
class TestDialogBuilder : public QObject {
    Q_OBJECT
private slots:
    // When a check fails here, QTest runs none of the other tests. QFontInfo tells which font was
    // really matched, so a missing font that gets substituted is reported here and not as a
    // puzzling wrong pixel later.
    void initTestCase()
    {
        RegisterTestResources();
        // The fixed numbers below hold for these fonts only (fonts-dejavu-core).
        QCOMPARE(QFontInfo(PinnedFont()).family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QFontInfo(Font(QStringLiteral("DejaVu Sans Mono"), 9)).family(), QStringLiteral("DejaVu Sans Mono"));
    }

    void convertsDialogUnitsWithTheFontsBaseUnits()
    {
        QFont font = QApplication::font();
        const platform::CDialogBuilder builder(font);
        const QFontMetrics metrics(font);
        const QSize base = builder.BaseUnits();
        const int nLetters = metrics.horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // The tolerance is one pixel for each of the 52 letters. A base width of 7 gives 364, so a
        // measured total from 312 to 416 passes.
        QVERIFY(qAbs(base.width() * 52 - nLetters) <= 52); // the average letter, rounded
        QCOMPARE(base.height(), metrics.height());

        // A larger font makes a larger dialog: dialog units follow the user's font.
        font.setPointSizeF(font.pointSizeF() * 2);
        // Doubling works on a font sized in points; pointSizeF() is -1 for one sized in pixels.
        const platform::CDialogBuilder larger(font);
        QVERIFY(larger.BaseUnits().width() > base.width());
        QVERIFY(larger.BaseUnits().height() > base.height());
    }

    void pinnedFontHasKnownBaseUnits()
    {
        const platform::CDialogBuilder builder(PinnedFont());
        QCOMPARE(builder.BaseUnits(), QSize(7, 13));
        // Horizontal values are multiplied by 7 / 4 and vertical ones by 13 / 8, then rounded: 7
        // gives 12.25 and so 12 across, 11.375 and so 11 down; 320 gives 560 and 254 gives 412.75,
        // so 413.
        QCOMPARE(builder.MapDialogRect(7, 7, 320, 254), QRect(12, 11, 560, 413));
        for (int nTemplate : kAllPages)
            QCOMPARE(builder.DialogSize(*platform::CResourceRegistry::Instance().FindDialog(nTemplate)), QSize(560, 413));
    }

    void placesControlsAtTheirDialogUnits_data()
    {
        // In the pinned font, where every text fits its place: x * 7 / 4, y * 13 / 8, rounded.
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<int>("nID");
        QTest::addColumn<QRect>("px");
        // Height 0 is a marker, not a size: the test then compares with the control's size hint.
        // The other rows give all four numbers, such as a height of 23 for 14 units, 14 * 13 / 8 =
        // 22.75.
        QTest::newRow("adapter list x, y, width") << res::IDD_SETTINGS << res::IDC_ADAPTER << QRect(116, 31, 420, 0);
        QTest::newRow("cable length") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH << QRect(117, 75, 70, 23);
        QTest::newRow("chart") << res::IDD_SCAN << res::IDC_SCANNER << QRect(12, 11, 354, 158);
        QTest::newRow("player") << res::IDD_PLAY << res::IDC_PLAYER << QRect(12, 11, 420, 293);
        QTest::newRow("copy button") << res::IDD_FEEDBACK << res::IDC_COPY << QRect(228, 247, 88, 23);
    }

    void placesControlsAtTheirDialogUnits()
    {
        QFETCH(int, nTemplate);
        QFETCH(int, nID);
        QFETCH(QRect, px);
        const BuiltPage page(nTemplate);
        // Compared after the build, so these numbers hold only while no text on the page grows and
        // moves its neighbours.
        const QRect geometry = page.Item(nID)->geometry();
        QCOMPARE(geometry.x(), px.x());
        QCOMPARE(geometry.y(), px.y());
        QCOMPARE(geometry.width(), px.width());
        if (px.height() > 0)
            QCOMPARE(geometry.height(), px.height());
        else // a closed drop-down list, as high as the style makes it
            QCOMPARE(geometry.height(), page.Item(nID)->sizeHint().height());
    }

    void grownTextsCoverNothing_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("nTemplate");
        const QFont appFont = QApplication::font();
        QFont doubled = appFont;
        // As in the base units test, this needs an application font sized in points.
        doubled.setPointSizeF(appFont.pointSizeF() * 2);
        const QList<std::pair<const char*, QFont>> fonts = {
            {"default", appFont},
            {"pinned", PinnedFont()},
            {"DejaVu Sans Mono 9", Font(QStringLiteral("DejaVu Sans Mono"), 9)},
            {"DejaVu Sans Mono 14", Font(QStringLiteral("DejaVu Sans Mono"), 14)},
            {"default at twice the size", doubled},
        };
        // Five fonts by four pages make twenty rows. The name is formatted from font and page
        // number, so a failing row tells which combination broke.
        for (const auto& [pszFont, font] : fonts) {
            for (int nTemplate : kAllPages)
                QTest::addRow("%s, page %d", pszFont, nTemplate) << font << nTemplate;
        }
    }

    void grownTextsCoverNothing()
    {
        QFETCH(QFont, font);
        QFETCH(int, nTemplate);
        const BuiltPage page(nTemplate, font);
        // The fault text doubles as the failure message, so the log names the controls and where
        // they ended up.
        const QString strFault = LayoutFault(page);
        QVERIFY2(strFault.isEmpty(), qPrintable(strFault));
    }

    void aGrownLabelMovesWhatFollowsIt_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<int>("nFollower");
        // A plain literal streamed into a QString column is read as UTF-8, so the umlauts below
        // need this source to be saved in that encoding.
        QTest::addColumn<QString>("label");
        // Each text runs under the control after it in this font unless that control moves.
        const QFont mono9 = Font(QStringLiteral("DejaVu Sans Mono"), 9);
        const QFont mono14 = Font(QStringLiteral("DejaVu Sans Mono"), 14);
        QTest::newRow("card label, 9 pt") << mono9 << res::IDD_SETTINGS << res::IDC_ADAPTER << "Netzwerkkarte:";
        QTest::newRow("gain label, 9 pt") << mono9 << res::IDD_FEEDBACK << res::IDC_FEEDBACK_GAIN << "Verstärkung:";
        QTest::newRow("gain label, 14 pt") << mono14 << res::IDD_FEEDBACK << res::IDC_FEEDBACK_GAIN << "Verstärkung:";
    }

    void aGrownLabelMovesWhatFollowsIt()
    {
        QFETCH(QFont, font);
        QFETCH(int, nTemplate);
        QFETCH(int, nFollower);
        QFETCH(QString, label);
        const BuiltPage page(nTemplate, font);
        const platform::DialogTemplate& dlg = page.dlg;
        // Finds the follower's template entry, which serves twice: its units give the place it
        // would have without any growth, and its index leads to the label before it.
        const auto it = std::find_if(dlg.controls.begin(), dlg.controls.end(),
                                     [nFollower](const platform::DialogControl& ctl) { return ctl.nID == nFollower; });
        QVERIFY(it != dlg.controls.end());
        const QRect du = page.builder.MapDialogRect(it->x, it->y, it->cx, it->cy);
        QWidget* pFollower = page.Item(nFollower);
        // The label is the template entry directly before the follower, so the follower can't be
        // the first control. Comparing its text on the next line guards against a template whose
        // order has changed.
        const QWidget* pLabel = page.Controls().at(it - dlg.controls.begin() - 1);
        QCOMPARE(qobject_cast<const QLabel*>(pLabel)->text(), label);
        QVERIFY2(pFollower->x() > du.x(), "the control after the label stays at its dialog units");
        QVERIFY(pFollower->x() >= pLabel->geometry().right());
        // The follower moves to the right only. It keeps its row and its full width, which is why
        // the page itself has to become wider.
        QCOMPARE(pFollower->y(), du.y());
        QCOMPARE(pFollower->width(), du.width());
        // The page grows with it.
        QVERIFY(page.dialog.width() > page.builder.MapDialogRect(0, 0, dlg.cx, dlg.cy).width());
    }

    void wrappedTextsPushWhatIsBelowThem()
    {
        // The feedback page's help texts take a line more each at 14 points: the second one goes down
        // by what the first one grew, and the group box and the page grow around them.
        const QFont mono14 = Font(QStringLiteral("DejaVu Sans Mono"), 14);
        const BuiltPage page(res::IDD_FEEDBACK, mono14);
        const QList<QWidget*> controls = page.Controls();
        // Counted from the end of the template: the group box, then the first and second help
        // text. Controls added after them would shift these indices.
        const QWidget* pGroup = controls.at(controls.size() - 3);
        const QWidget* pFirst = controls.at(controls.size() - 2);
        const QWidget* pSecond = controls.at(controls.size() - 1);
        // Mapping a height alone gives what 27 units come to in this font, so the comparison shows
        // real growth and not just a larger font.
        QVERIFY(pFirst->height() > page.builder.MapDialogRect(0, 0, 0, 27).height());
        // QRect::bottom() is the last pixel row inside the label, so the row after it is where the
        // second text begins, with no gap and no overlap.
        QCOMPARE(pSecond->y(), pFirst->geometry().bottom() + 1);
        QVERIFY(pGroup->geometry().contains(pSecond->geometry()));
        // 254 units is the page height that comes to 413 pixels in the pinned font; here it is
        // mapped with the 14 point font.
        QVERIFY(page.dialog.height() > page.builder.MapDialogRect(0, 0, 0, 254).height());
    }

    void honoursBehaviourStyles()
    {
        const BuiltPage settings(res::IDD_SETTINGS);
        auto* pLength = settings.Item<QLineEdit>(res::IDC_CABLE_LENGTH);
        // The keys arrive one at a time, so a refused letter or minus sign is dropped by itself
        // and the digits around it still get in.
        QTest::keyClicks(pLength, "1a2-3");
        QCOMPARE(pLength->text(), QStringLiteral("123")); // digits only
        QVERIFY(pLength->alignment() & Qt::AlignRight);
        QVERIFY(!settings.Item<QComboBox>(res::IDC_ADAPTER)->isEditable());

        const BuiltPage scan(res::IDD_SCAN);
        QCOMPARE(scan.Item<QSlider>(res::IDC_GAIN)->tickPosition(), QSlider::TicksAbove);

        const BuiltPage play(res::IDD_PLAY);
        // The channel buttons start out disabled by their template, while play/pause on the same
        // page doesn't, so the style is applied per control.
        QVERIFY(!play.Item(res::IDC_CHANNEL_UP)->isEnabled());
        QVERIFY(!play.Item(res::IDC_CHANNEL_DOWN)->isEnabled());
        QVERIFY(play.Item(res::IDC_PLAY_PAUSE)->isEnabled());

        const BuiltPage feedback(res::IDD_FEEDBACK);
        QVERIFY(feedback.Item<QLineEdit>(res::IDC_DATE)->isReadOnly());
        QVERIFY(!feedback.Item<QLineEdit>(res::IDC_UTILITY)->isReadOnly());
        QVERIFY(!feedback.Item(res::IDC_COPY)->isEnabled());
        // The button's text keeps the ampersand that marks its mnemonic. Its accessible name
        // leaves it out, as namesEveryControlForScreenReaders checks.
        QCOMPARE(feedback.Item<QPushButton>(res::IDC_COPY)->text(), QStringLiteral("&Kopieren"));
    }

    // Every way text reaches an edit ends at its first line break; what stood in the field stays.
    void editsTakeTextUpToItsFirstLineBreak_data()
    {
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<int>("nID");
        QTest::addColumn<QString>("strBefore");
        // Where the cursor stands before the input; -1 selects the whole text instead.
        QTest::addColumn<int>("nCursor");
        QTest::addColumn<QString>("strHow");
        QTest::addColumn<QString>("strInput");
        QTest::addColumn<QString>("strResult");
        const int nFeedback = res::IDD_FEEDBACK;
        const int nUtility = res::IDC_UTILITY;
        // The cursor is between "No" and "rd". Only "x" comes before the first break, so the
        // result is "No" + "x" + "rd", and the "y" on the second line is dropped.
        QTest::newRow("pasted into the middle") << nFeedback << nUtility << "Nord" << 2 << "paste" << "x\r\ny\r\n" << "Noxrd";
        QTest::newRow("pasted over a selection") << nFeedback << nUtility << "Nord" << -1 << "paste" << "Süd\nWest" << "Süd";
        QTest::newRow("typed line separator") << nFeedback << nUtility << "Netz" << 4 << "type"
                                              << QStringLiteral(" A\u2028B") << "Netz A";
        QTest::newRow("committed by an input method") << nFeedback << nUtility << "" << 0 << "input method"
                                                      << "Netz\nSüd" << "Netz";
        // The break isn't just removed: that would join both lines into 2530.
        QTest::newRow("cable length pasted with a break") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH << "" << 0
                                                          << "paste" << "25\r\n30" << "25";
        // The cut comes before the digit check. "2\rm" becomes "2", which is all digits, and joins
        // the 1 to make 12.
        QTest::newRow("cable length, letters after the break") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH << "1" << 1
                                                               << "paste" << "2\rm" << "12";
        // What is left after the cut is "2m", which isn't a number. The paste is refused as a
        // whole, so the 2 doesn't get in either and the 1 stays alone.
        QTest::newRow("cable length, letters before the break") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH << "1"
                                                                << 1 << "paste" << "2m\r3" << "1";
    }

    void editsTakeTextUpToItsFirstLineBreak()
    {
        QFETCH(int, nTemplate);
        QFETCH(int, nID);
        QFETCH(QString, strBefore);
        QFETCH(int, nCursor);
        QFETCH(QString, strHow);
        QFETCH(QString, strInput);
        QFETCH(QString, strResult);
        const BuiltPage page(nTemplate);
        auto* pEdit = page.Item<QLineEdit>(nID);
        // insert() adds to what the edit holds, so the expected results count on the builder
        // leaving these fields empty.
        pEdit->insert(strBefore);
        if (nCursor < 0)
            pEdit->selectAll();
        else
            pEdit->setCursorPosition(nCursor);
        if (strHow == u"paste") {
            // The text goes through the real clipboard and a Ctrl+V key press, the way a user's
            // paste reaches the edit. This replaces whatever the clipboard held.
            QGuiApplication::clipboard()->setText(strInput);
            QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        } else if (strHow == u"type") {
            // One key event carries the whole string, so the edit receives the text before and
            // after the separator in a single step.
            QTest::sendKeyEvent(QTest::Press, pEdit, Qt::Key_unknown, strInput, Qt::NoModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(strInput);
            // sendEvent delivers at once, so the committed text is already in the edit when it is
            // compared below.
            QApplication::sendEvent(pEdit, &commit);
        }
        QCOMPARE(pEdit->text(), strResult);
    }

    void tabOrderIsTemplateOrder()
    {
        const BuiltPage feedback(res::IDD_FEEDBACK);
        const QList<int> expected = {res::IDC_DATE, res::IDC_TIME, res::IDC_FEEDBACK_GAIN, res::IDC_FEEDBACK_PHASE,
                                     res::IDC_FEEDBACK_CHANNELS, res::IDC_UTILITY, res::IDC_QUALITY};
        QList<int> chain;
        QWidget* pWidget = feedback.Item(res::IDC_DATE);
        // Starts at the date field and takes as many stops as are expected. The focus chain is a
        // ring, so without that count the walk would have no end.
        for (int i = 0; i < expected.size(); ++i, pWidget = pWidget->nextInFocusChain()) {
            // Skips labels and other widgets that Tab doesn't stop at. Only the focus policy is
            // asked, not whether the widget is enabled.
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
        QTest::newRow("edit after its label") << res::IDD_FEEDBACK << res::IDC_UTILITY << "Versorger:";
        QTest::newRow("field named with its unit") << res::IDD_SETTINGS << res::IDC_CABLE_LENGTH
                                                   << "Kabellänge in Zentimetern:";
        QTest::newRow("arrows share their field's name") << res::IDD_SETTINGS << res::IDC_CABLE_SPIN
                                                         << "Kabellänge in Zentimetern:";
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
        // Beyond the row's own control, the whole page is searched for a control without a name.
        // The message gives only the class, since there is no name to show.
        for (QWidget* pControl : page.dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!pControl->accessibleName().isEmpty(), pControl->metaObject()->className());
    }

    void everyButtonInsideAControlHasAName_data()
    {
        QTest::addColumn<int>("nTemplate");
        for (int nTemplate : kAllPages)
            QTest::addRow("page %d", nTemplate) << nTemplate;
    }

    // What a screen reader reaches inside a control, such as the arrows beside the cable length,
    // is announced by name too, never as a bare "button".
    void everyButtonInsideAControlHasAName()
    {
        QFETCH(int, nTemplate);
        const BuiltPage page(nTemplate);
        for (QWidget* pControl : page.Controls()) {
            // The interface belongs to Qt's accessibility cache and must not be deleted here.
            const QAccessibleInterface* pControlInterface = QAccessible::queryAccessibleInterface(pControl);
            QVERIFY(pControlInterface);
            for (int i = 0; i < pControlInterface->childCount(); ++i) {
                const QAccessibleInterface* pChild = pControlInterface->child(i);
                // child() may return null for an index, so it is checked before its role is read.
                // Only the first level below the control is examined.
                if (pChild && pChild->role() == QAccessible::Button)
                    QVERIFY2(!pChild->text(QAccessible::Name).isEmpty(), qPrintable(Describe(pControl)));
            }
        }
    }

    void namesFollowOneRuleOverAllPages_data()
    {
        // Every control in template order: the template's name, else its text, else its label's text.
        QTest::addColumn<int>("nTemplate");
        // Names are listed by template position, and a label and its field give the same name
        // twice in a row. Long texts are fetched with dlgText, whose index is also the position in
        // the list: 9 and 10 are the last two of the eleven settings controls.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("settings") << res::IDD_SETTINGS
                                  << QStringList{"Netzwerkkabel", "Netzwerkkarte:", "Netzwerkkarte:", "Kabellänge:",
                                                 "Kabellänge in Zentimetern:", "Kabellänge in Zentimetern:", "cm", "Testen", "Hilfe",
                                                 dlgText(res::IDD_SETTINGS, 9), dlgText(res::IDD_SETTINGS, 10)};
        QTest::newRow("scan") << res::IDD_SCAN
                              << QStringList{"Empfangssignal", "0 Kanäle gefunden", "Verstärkungsfaktor",
                                             "Verstärkungsfaktor", "Phasenlage", "Phasenlage", "Hilfe",
                                             dlgText(res::IDD_SCAN, 7), dlgText(res::IDD_SCAN, 8)};
        QTest::newRow("play") << res::IDD_PLAY
                              << QStringList{"Videobild", "Wiedergabe", "Kanal +", "Kanal -", "Hilfe",
                                             dlgText(res::IDD_PLAY, 5)};
        QTest::newRow("feedback") << res::IDD_FEEDBACK
                                  << QStringList{"Ihre Rückmeldung", "Datum:", "Datum:", "Uhrzeit:", "Uhrzeit:",
                                                 "Verstärkung:", "Verstärkung:", "Phase:", "Phase:", "Kanäle:",
                                                 "Kanäle:", "Versorger:", "Versorger:", "Qualität:", "Qualität:",
                                                 "Kopieren", "Hilfe", dlgText(res::IDD_FEEDBACK, 17),
                                                 dlgText(res::IDD_FEEDBACK, 18)};
    }

    void namesFollowOneRuleOverAllPages()
    {
        QFETCH(int, nTemplate);
        QFETCH(QStringList, names);
        const BuiltPage page(nTemplate);
        QStringList actual;
        for (const QWidget* pControl : page.Controls())
            actual << pControl->accessibleName();
        // Comparing whole lists also catches a missing, extra or reordered control.
        QCOMPARE(actual, names);
        // A field named by its label is that label's buddy, so that the label's mnemonic and relation reach it.
        for (int nID : {res::IDC_ADAPTER, res::IDC_UTILITY, res::IDC_DATE, res::IDC_QUALITY}) {
            const QList<QWidget*> controls = page.Controls();
            // The same four IDs are tried on all pages. One that isn't on this page gives -1 and
            // is skipped, and the test for more than 0 also makes sure there is a control before
            // it.
            const qsizetype nAt = controls.indexOf(page.Item(nID));
            if (nAt > 0)
                QCOMPARE(qobject_cast<QLabel*>(controls[nAt - 1])->buddy(), controls[nAt]);
        }
    }

    // A notification is taken only from the kind of control that sends it, comes with the user's own
    // action on the control as the builder made it, and stops with the object that receives it.
    void notificationsComeFromTheKindThatSendsThem_data()
    {
        using platform::ControlNotification;
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<int>("nID");
        QTest::addColumn<ControlNotification>("code");
        // Whether this kind of control sends the code. In the rows with false, connecting must
        // report failure and the user's action must cause no call.
        QTest::addColumn<bool>("bSends");
        QTest::newRow("button clicked") << res::IDD_FEEDBACK << res::IDC_COPY << ControlNotification::Clicked << true;
        QTest::newRow("edit changed") << res::IDD_FEEDBACK << res::IDC_UTILITY << ControlNotification::Changed << true;
        QTest::newRow("list chosen") << res::IDD_SETTINGS << res::IDC_ADAPTER << ControlNotification::SelChange << true;
        QTest::newRow("slider scrolled") << res::IDD_SCAN << res::IDC_GAIN << ControlNotification::HScroll << true;
        QTest::newRow("button changed") << res::IDD_FEEDBACK << res::IDC_COPY << ControlNotification::Changed << false;
        QTest::newRow("edit clicked") << res::IDD_FEEDBACK << res::IDC_UTILITY << ControlNotification::Clicked << false;
        QTest::newRow("slider chosen") << res::IDD_SCAN << res::IDC_GAIN << ControlNotification::SelChange << false;
        QTest::newRow("list scrolled") << res::IDD_SETTINGS << res::IDC_ADAPTER << ControlNotification::HScroll << false;
        QTest::newRow("label clicked") << res::IDD_SCAN << res::IDC_CHANNELS_FOUND << ControlNotification::Clicked << false;
    }
    void notificationsComeFromTheKindThatSendsThem()
    {
        QFETCH(int, nTemplate);
        QFETCH(int, nID);
        QFETCH(platform::ControlNotification, code);
        QFETCH(bool, bSends);
        BuiltPage page(nTemplate);
        QWidget* pControl = page.Item(nID);
        QVERIFY(pControl);
        // The copy button is built disabled and would ignore a mouse click.
        pControl->setEnabled(true);
        // The list needs a second entry, or the Down key would have nothing to move to.
        if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
            pCombo->addItems({QStringLiteral("eth0"), QStringLiteral("eth1")});
        // The action follows the notification, not the control, so in the mismatched rows a button
        // gets typed text and a label gets a click. Down serves both the list and the slider.
        const auto act = [pControl, code] {
            if (code == platform::ControlNotification::Clicked)
                QTest::mouseClick(pControl, Qt::LeftButton);
            else if (code == platform::ControlNotification::Changed)
                QTest::keyClicks(pControl, QStringLiteral("ab"));
            else
                QTest::keyClick(pControl, Qt::Key_Down);
        };

        // Held by pointer so that the receiver can be destroyed halfway through the test while the
        // control lives on.
        auto pReceiver = std::make_unique<QObject>();
        int nCalls = 0;
        const bool bConnected = platform::ConnectNotification(pControl, code, pReceiver.get(),
                                                              [&nCalls](platform::UINT, platform::UINT) { ++nCalls; });
        QCOMPARE(bConnected, bSends);
        act();
        // Only whether calls came is compared, not how many: typing "ab" may well report two
        // changes.
        QCOMPARE(nCalls > 0, bSends);

        const int nCallsWhileReceiving = nCalls;
        // Destroying the receiver has to end the connection. The same action is then repeated, and
        // the count must stay where it was.
        pReceiver.reset();
        act();
        QCOMPARE(nCalls, nCallsWhileReceiving);
    }

private:
    // Reads a text straight from the registered template, so the tables needn't repeat it. The
    // index counts from 0 in template order. The _data slots may call this because they run after
    // initTestCase.
    static QString dlgText(int nTemplate, size_t nControl)
    {
        return platform::CResourceRegistry::Instance().FindDialog(nTemplate)->controls.at(nControl).strText;
    }
};

ZF_TEST_MAIN(TestDialogBuilder)
#include "tst_dialogbuilder.moc"
