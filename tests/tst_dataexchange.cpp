// Reading an int back from an edit field as the dialogs do.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/win/DataExchange.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/win/Wnd.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <climits>

namespace {
constexpr int kEditId = 1000;
// Differs from each value that a readable row expects, so finding it afterwards shows that a
// refused text left the variable alone.
constexpr int kUntouched = 777;

// A dialog with the edit and a button that had the focus before.
struct Dialog {
    Dialog()
        : pEdit(new QLineEdit(&window))
        , pOther(new QPushButton(QStringLiteral("x"), &window))
    {
        // DDX_Text is given only the id, so the edit has to carry it before an exchange runs.
        platform::SetDlgCtrlID(pEdit, kEditId);
        wnd.Attach(&window);
    }
    // Has to stay the first member: the edit and the button are built as its children, and it
    // deletes them. wnd comes last and so goes before the window it is attached to.
    QWidget window;
    QLineEdit* pEdit;
    QPushButton* pOther;
    platform::CWnd wnd;
};

// The exchange as a page's DoDataExchange runs it; false when it failed.
bool Save(platform::CWnd& wnd, int& value)
{
    // true is the direction from the edit into value; loadShowsPlainDecimal uses false for the way
    // back.
    platform::CDataExchange dx(&wnd, true);
    try {
        platform::DDX_Text(&dx, kEditId, value);
    } catch (const platform::CDataExchange::Failure&) {
        return false;
    }
    return true;
}
} // namespace

class TestDataExchange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }

    void readsIntsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bReadable");
        QTest::addColumn<int>("nValue");
        QTest::newRow("plain") << "401" << true << 401;
        QTest::newRow("blanks before, rest ignored") << "  12abc" << true << 12;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("plus sign") << "+7" << true << 7;
        // Reading stops at the first character that is no digit, so "1.000" gives 1 and not 1000.
        QTest::newRow("grouped digits stop at the separator") << "1.000" << true << 1;
        QTest::newRow("largest int") << "2147483647" << true << INT_MAX;
        QTest::newRow("smallest int") << "-2147483648" << true << INT_MIN;
        QTest::newRow("empty") << "" << false << kUntouched;
        QTest::newRow("letters") << "abc" << false << kUntouched;
        QTest::newRow("sign alone") << "-" << false << kUntouched;
        QTest::newRow("beyond an int") << "99999999999" << false << kUntouched;
        // One more than INT_MAX: it must be refused, neither wrapped round nor cut to the limit.
        QTest::newRow("just beyond an int") << "2147483648" << false << kUntouched;
        QTest::newRow("just below an int") << "-2147483649" << false << kUntouched;
    }

    void readsIntsBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, bReadable);
        QFETCH(int, nValue);
        platform::CMessageBoxRecorder boxes;
        Dialog dialog;
        dialog.window.show();
        // hasFocus is true only in the active window, so the focus checks below would fail without
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog.window));
        // The focus starts away from the edit, so it shows whether the exchange moved it: it stays
        // here on success and goes to the edit on failure.
        dialog.pOther->setFocus();
        dialog.pEdit->setText(text);

        int value = kUntouched;
        QCOMPARE(Save(dialog.wnd, value), bReadable);
        QCOMPARE(value, nValue);
        if (bReadable) {
            QVERIFY(boxes.m_boxes.empty());
            QVERIFY(dialog.pOther->hasFocus());
            return;
        }
        QCOMPARE(BoxTexts(boxes), QStringList{QStringLiteral("Please enter an integer.")});
        QCOMPARE(boxes.m_boxes[0].nType, platform::MB_OK); // shown with the exclamation icon
        QVERIFY(dialog.pEdit->hasFocus());
        // The whole text is selected, so that typing replaces it. In the "empty" row both sides
        // are empty.
        QCOMPARE(dialog.pEdit->selectedText(), text);
    }

    void loadShowsPlainDecimal()
    {
        Dialog dialog;
        int value = 5000;
        platform::CDataExchange dx(&dialog.wnd, false);
        platform::DDX_Text(&dx, kEditId, value);
        // No group separator may appear: a "5.000" would be read back as 5.
        QCOMPARE(dialog.pEdit->text(), QStringLiteral("5000"));
    }
};

ZF_TEST_MAIN(TestDataExchange)
#include "tst_dataexchange.moc"
