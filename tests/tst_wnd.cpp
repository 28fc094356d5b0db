// Window objects as the pages use them: controls by id, their text, enabling and invalidation.
#include "tests/support/TestMain.h"

#include "platform/win/Wnd.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kFirstId = 1000;
constexpr int kSecondId = 1001;

// A control that counts how often it is painted.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++m_nPaints; }
};

QWidget* Control(QWidget* pDialog, int nID)
{
    auto* pControl = new QWidget(pDialog);
    platform::SetDlgCtrlID(pControl, nID);
    return pControl;
}

// The window a control's object stands for, or nullptr for no object.
QWidget* HandleOf(const platform::CWnd* pWnd)
{
    return pWnd ? pWnd->GetSafeHwnd() : nullptr;
}

} // namespace

class TestWnd : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void findsControlsByIdAsTheyComeAndGo()
    {
        QWidget dialog;
        platform::CWnd wnd;
        wnd.Attach(&dialog);
        QWidget* pFirst = Control(&dialog, kFirstId);
        QWidget* pSecond = Control(&dialog, kSecondId);
        QCOMPARE(HandleOf(wnd.GetDlgItem(kFirstId)), pFirst);
        QCOMPARE(HandleOf(wnd.GetDlgItem(kSecondId)), pSecond);
        QCOMPARE(HandleOf(wnd.GetDlgItem(kFirstId)), pFirst); // found again
        QCOMPARE(wnd.GetDlgItem(kFirstId), wnd.GetDlgItem(kFirstId)); // through the same object
        QCOMPARE(wnd.GetDlgItem(4711), nullptr);
        QCOMPARE(wnd.GetDlgItem(0), nullptr);

        // A control that went is not found, and the one that takes its id is.
        delete pFirst;
        QCOMPARE(wnd.GetDlgItem(kFirstId), nullptr);
        QWidget* pReplacement = Control(&dialog, kFirstId);
        QCOMPARE(HandleOf(wnd.GetDlgItem(kFirstId)), pReplacement);

        // Neither a control that changed its id nor one that moved to another window.
        platform::SetDlgCtrlID(pReplacement, 4711);
        QCOMPARE(wnd.GetDlgItem(kFirstId), nullptr);
        QCOMPARE(HandleOf(wnd.GetDlgItem(4711)), pReplacement);
        QWidget other;
        pSecond->setParent(&other);
        QCOMPARE(wnd.GetDlgItem(kSecondId), nullptr);
        QCOMPARE(platform::FindDlgItem(&other, kSecondId), pSecond);

        // A dialog's controls are its children; a child of a control is not one of them.
        auto* pGroup = new QGroupBox(&dialog);
        Control(pGroup, 2000);
        QCOMPARE(wnd.GetDlgItem(2000), nullptr);

        // Another window, other controls.
        wnd.Detach();
        QCOMPARE(wnd.GetDlgItem(4711), nullptr);
        wnd.Attach(&other);
        QCOMPARE(HandleOf(wnd.GetDlgItem(kSecondId)), pSecond);
    }

    void windowTextIsWhatTheUserReads()
    {
        QWidget dialog;
        auto* pLabel = new QLabel(QStringLiteral("0 Kanäle gefunden"), &dialog);
        auto* pButton = new QPushButton(QStringLiteral("&Kopieren"), &dialog);
        auto* pEdit = new QLineEdit(&dialog);
        auto* pGroup = new QGroupBox(QStringLiteral("Hilfe"), &dialog);
        struct Case {
            QWidget* pWidget;
            QString strBefore;
            QString strAfter;
        };
        const Case cases[] = {
            {pLabel, QStringLiteral("0 Kanäle gefunden"), QStringLiteral("3 Kanäle gefunden")},
            {pButton, QStringLiteral("&Kopieren"), QStringLiteral("||")},
            {pEdit, QString(), QStringLiteral("401")},
            {pGroup, QStringLiteral("Hilfe"), QStringLiteral("Hinweise")},
            {&dialog, QString(), QStringLiteral("Zeltafinder")},
        };
        for (const Case& c : cases) {
            platform::CWnd wnd;
            QVERIFY(wnd.Attach(c.pWidget));
            QCOMPARE(wnd.GetWindowText(), c.strBefore);
            wnd.SetWindowText(c.strAfter);
            QCOMPARE(wnd.GetWindowText(), c.strAfter);
            wnd.Detach();
        }
        QCOMPARE(pLabel->text(), QStringLiteral("3 Kanäle gefunden"));
        QCOMPARE(pButton->text(), QStringLiteral("||"));
        QCOMPARE(pEdit->text(), QStringLiteral("401"));
        QCOMPARE(pGroup->title(), QStringLiteral("Hinweise"));
        QCOMPARE(pGroup->windowTitle(), QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zeltafinder"));

        platform::CWnd none;
        none.SetWindowText(QStringLiteral("x"));
        QCOMPARE(none.GetWindowText(), QString());
    }

    void aControlNamedByItsTextIsNamedByTheNewText()
    {
        QWidget dialog;
        auto* pLabel = new QLabel(QStringLiteral("0 Kanäle gefunden"), &dialog);
        pLabel->setAccessibleName(QStringLiteral("0 Kanäle gefunden"));
        auto* pButton = new QPushButton(QStringLiteral("&Kopieren"), &dialog);
        pButton->setAccessibleName(QStringLiteral("Kopieren"));
        auto* pSymbol = new QPushButton(QStringLiteral(">"), &dialog);
        pSymbol->setAccessibleName(QStringLiteral("Wiedergabe/Pause"));

        platform::CWnd label, button, symbol;
        label.Attach(pLabel);
        button.Attach(pButton);
        symbol.Attach(pSymbol);
        label.SetWindowText(QStringLiteral("3 Kanäle gefunden"));
        button.SetWindowText(QStringLiteral("&Einfügen"));
        symbol.SetWindowText(QStringLiteral("||"));
        QCOMPARE(pLabel->accessibleName(), QStringLiteral("3 Kanäle gefunden"));
        QCOMPARE(pButton->accessibleName(), QStringLiteral("Einfügen"));
        // A name that says more than the text stays.
        QCOMPARE(pSymbol->accessibleName(), QStringLiteral("Wiedergabe/Pause"));
    }

    void enablesItsWindow()
    {
        QWidget dialog;
        platform::CWnd wnd;
        QVERIFY(!wnd.IsWindowEnabled()); // no window
        wnd.EnableWindow(true);
        wnd.Attach(new QPushButton(&dialog));
        QVERIFY(wnd.IsWindowEnabled());
        wnd.EnableWindow(false);
        QVERIFY(!wnd.IsWindowEnabled());
        QVERIFY(!wnd.GetSafeHwnd()->isEnabled());
        wnd.EnableWindow(true);
        QVERIFY(wnd.GetSafeHwnd()->isEnabled());
        // A control on a disabled dialog is not enabled either, as the user sees it.
        dialog.setEnabled(false);
        QVERIFY(!wnd.IsWindowEnabled());
    }

    void invalidateHasTheWindowPaintedAgain()
    {
        QWidget dialog;
        auto* pControl = new PaintCounter(&dialog);
        pControl->resize(40, 20);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(pControl->m_nPaints > 0);
        platform::CWnd wnd;
        wnd.Attach(pControl);
        QCoreApplication::processEvents();
        pControl->m_nPaints = 0;
        QTest::qWait(20);
        QCOMPARE(pControl->m_nPaints, 0); // nothing paints it by itself

        wnd.Invalidate();
        QTRY_COMPARE(pControl->m_nPaints, 1);
    }
};

ZF_TEST_MAIN(TestWnd)
#include "tst_wnd.moc"
