// Pasting into a single-line field as a user does, in the shown sheet on a real X server: a paste
// cut at its first line break is one step of the field's undo history, whichever way the text came
// in, and the typing before it stays undoable. Only a shown, focused field gets the input method's
// queries during a key press, and only X11 has the primary selection of a middle click.
#include "tests/support/VirtualScreen.h"
#include "tests/support/SheetFixture.h"

#include "pages/feedback/FeedbackPage.h"
#include "pages/scan/ScanPage.h"
#include "res/resource.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include <algorithm>

namespace {

enum class Way { CtrlV, ShiftInsert, ContextMenu, MiddleClick };

// The context menu's entry as the user reads it, without its mnemonic and its shortcut.
QAction* MenuEntry(QMenu* pMenu, const QString& strText)
{
    const QList<QAction*> actions = pMenu->actions();
    const auto it = std::find_if(actions.begin(), actions.end(), [&strText](const QAction* pAction) {
        return pAction->text().remove(u'&').section(u'\t', 0, 0) == strText;
    });
    return it == actions.end() ? nullptr : *it;
}

// As the user pastes strText: the clipboard (the primary selection for a middle click) holds it, then
// a key, a click on the context menu's entry, or a middle click at the end of the text.
[[nodiscard]] bool Paste(QLineEdit* pEdit, Way way, const QString& strText)
{
    QGuiApplication::clipboard()->setText(strText, way == Way::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard);
    switch (way) {
    case Way::CtrlV:
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        return true;
    case Way::ShiftInsert:
        QTest::keyClick(pEdit, Qt::Key_Insert, Qt::ShiftModifier);
        return true;
    case Way::ContextMenu: {
        const QPoint at = pEdit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pEdit->mapToGlobal(at));
        QApplication::sendEvent(pEdit, &event);
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* pPaste = pMenu ? MenuEntry(pMenu, QStringLiteral("Einfügen")) : nullptr;
        if (!pPaste || !QTest::qWaitForWindowExposed(pMenu))
            return false;
        QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pPaste).center());
        return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
    }
    case Way::MiddleClick:
        if (!QGuiApplication::clipboard()->supportsSelection())
            return false; // not on X11
        QTest::mouseClick(pEdit, Qt::MiddleButton, {}, QPoint(pEdit->width() - 4, pEdit->height() / 2));
        return true;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestSingleLineEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt's own texts in German, as the program shows them.
        QVERIFY(m_qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&m_qtTexts);
        RegisterTestResources();
    }

    // The paste table: typed text, a paste, then undo twice and redo twice, by Ctrl+Z and Ctrl+Shift+Z
    // as the user presses them, with the field's text after each step.
    void undoAndRedoAfterEachWayOfPasting_data()
    {
        QTest::addColumn<int>("nID");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("strTyped");
        QTest::addColumn<QString>("strPasted");
        QTest::addColumn<QString>("strPastedAs");
        const QString strLines = QStringLiteral("Stadtwerke Nord\nZeile 2\nZeile 3");
        const QString strLine = QStringLiteral("Stadtwerke Nord");
        const QString strAs = QStringLiteral("NetzStadtwerke Nord");
        const int nUtility = res::IDC_UTILITY;
        const std::initializer_list<std::pair<const char*, Way>> ways
            = {{"Ctrl+V", Way::CtrlV}, {"Shift+Insert", Way::ShiftInsert},
               {"context menu", Way::ContextMenu}, {"middle click", Way::MiddleClick}};
        for (const auto& [pName, way] : ways) {
            QTest::addRow("%s, one line", pName) << nUtility << way << "Netz" << strLine << strAs;
            QTest::addRow("%s, three lines", pName) << nUtility << way << "Netz" << strLines << strAs;
        }
        QTest::newRow("context menu, digits on two lines")
            << int(res::IDC_QUALITY) << Way::ContextMenu << "4" << QStringLiteral("2\r\n3") << "42";
    }

    void undoAndRedoAfterEachWayOfPasting()
    {
        QFETCH(int, nID);
        QFETCH(Way, way);
        QFETCH(QString, strTyped);
        QFETCH(QString, strPasted);
        QFETCH(QString, strPastedAs);
        SheetFixture sheet;
        sheet.Scan().m_nChannels = 3;
        sheet.Sheet()->GetTabControl()->setCurrentIndex(kFeedbackPage);
        QVERIFY(Settle());
        QVERIFY(sheet.Activate());
        auto* pEdit = qobject_cast<QLineEdit*>(sheet.Feedback().GetDlgItem(nID)->GetSafeHwnd());
        pEdit->setFocus();
        QVERIFY(QTest::qWaitFor([pEdit] { return pEdit->hasFocus(); }));
        QTest::keyClicks(pEdit, strTyped);

        QVERIFY(Paste(pEdit, way, strPasted));
        QCOMPARE(pEdit->text(), strPastedAs);
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pEdit->text(), strTyped);
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pEdit->text(), QString());
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pEdit->text(), strTyped);
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pEdit->text(), strPastedAs);
    }

private:
    QTranslator m_qtTexts;
};

ZF_TEST_MAIN_ON_SCREEN(TestSingleLineEdit, 1024, 768)
#include "tst_singlelineedit.moc"
