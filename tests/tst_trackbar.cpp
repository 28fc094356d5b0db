// The trackbar's scroll notifications for real key, mouse and wheel input and for a value set by
// an assistive technology, against the class library's trackbar.
#include "tests/support/TestMain.h"

#include "platform/win/TrackbarControl.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

using namespace platform;

namespace {

using Codes = QList<UINT>;

// A trackbar that writes down its own scroll notifications, and can be given mouse input at exact
// points. The tests compare these records with what a row expects.
class Trackbar : public CTrackbarControl {
public:
    // Connected on construction, so notifications from the setup calls would be recorded too. A
    // failed QCOMPARE leaves just the lambda: the test is marked as failed but its function runs
    // on.
    explicit Trackbar(QWidget* pParent)
        : CTrackbarControl(pParent)
    {
        connect(this, &CTrackbarControl::HScroll, this, [this](UINT nSBCode, UINT nPos, QWidget* pScrollBar) {
            m_codes << nSBCode;
            m_positions << static_cast<int>(nPos);
            QCOMPARE(pScrollBar, this);
        });
    }

    // Asks the style where it draws the thumb for the current position, so the point is right on
    // any desktop style. It goes stale once the position changes.
    QPoint HandleCentre() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
    }

    // button is the one that caused the event and buttons are those still down after it, so a
    // release passes NoButton for the second and a move passes it for the first. sendEvent
    // delivers at once: the notifications are recorded when this returns.
    void Send(QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pt, mapToGlobal(pt), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(this, &event);
    }

    // Filled together with m_positions: the same index in both lists is the same notification.
    Codes m_codes;
    QList<int> m_positions;
};

} // namespace

// Feeds one input to a new trackbar and compares the scroll codes, their order and the final
// position. Rows share no widget, so the recorded lists start empty each time.
class TestTrackbar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_pDialog = new QWidget;
        m_pTrackbar = new Trackbar(m_pDialog);
        m_pTrackbar->setGeometry(0, 0, 300, 32);
        m_pTrackbar->SetRange(0, 200);
        // Setting range and position from the program must send nothing. The rows compare the
        // whole list of codes, so a notification from here would make them fail.
        m_pTrackbar->SetPos(100);
        m_pDialog->show();
        // The window has to be on screen before input is sent and before the style is asked for
        // the thumb's place.
        QVERIFY(QTest::qWaitForWindowExposed(m_pDialog));
    }
    // The trackbar is a child of the dialog and is deleted with it; its pointer is not valid again
    // until the next init.
    void cleanup() { delete m_pDialog; }

    // input is a verb with an optional argument, taken apart in notifications(). An end of -1 asks
    // only for a position above the start.
    void notifications_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("start");
        QTest::addColumn<Codes>("codes");
        QTest::addColumn<int>("end");
        QTest::newRow("right arrow") << "key Right" << 100 << Codes{TB_LINEDOWN, TB_ENDTRACK} << 101;
        QTest::newRow("left arrow") << "key Left" << 100 << Codes{TB_LINEUP, TB_ENDTRACK} << 99;
        // The position cannot go below 0, yet the key is reported with both codes, so a listener
        // hears of the attempt.
        QTest::newRow("left arrow at the lower end") << "key Left" << 0 << Codes{TB_LINEUP, TB_ENDTRACK} << 0;
        // The desktop's own key directions: Page Up raises the value, by a fifth of the range.
        QTest::newRow("page up key") << "key PageUp" << 100 << Codes{TB_PAGEDOWN, TB_ENDTRACK} << 140;
        // The same fifth of the range, 200 / 5 = 40, taken off: 100 becomes 60. The code is
        // TB_PAGEUP, since the codes follow the direction of the value and not the name of the
        // key.
        QTest::newRow("page down key") << "key PageDown" << 100 << Codes{TB_PAGEUP, TB_ENDTRACK} << 60;
        QTest::newRow("home") << "key Home" << 100 << Codes{TB_TOP, TB_ENDTRACK} << 0;
        QTest::newRow("end") << "key End" << 100 << Codes{TB_BOTTOM, TB_ENDTRACK} << 200;
        QTest::newRow("held arrow: a step per repeat, one end")
            << "held Right" << 100 << Codes{TB_LINEDOWN, TB_LINEDOWN, TB_LINEDOWN, TB_ENDTRACK} << 103;
        QTest::newRow("another key") << "key A" << 100 << Codes{} << 100;
        // A click beside the thumb moves it by one page, 100 + 40 = 140, and not to the place
        // clicked.
        QTest::newRow("click right of the thumb") << "click right" << 100 << Codes{TB_PAGEDOWN, TB_ENDTRACK} << 140;
        QTest::newRow("click left of the thumb") << "click left" << 100 << Codes{TB_PAGEUP, TB_ENDTRACK} << 60;
        // How many steps 45 pixels make depends on the style's thumb and groove, so no exact end
        // is given.
        QTest::newRow("drag in three moves")
            << "drag 3" << 100 << Codes{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}
            << -1;
        // Without a move there is no TB_THUMBTRACK, but letting go still reports the final
        // position and the end.
        QTest::newRow("press and release the thumb") << "drag 0" << 100 << Codes{TB_THUMBPOSITION, TB_ENDTRACK}
                                                     << 100;
        QTest::newRow("right button") << "right button" << 100 << Codes{} << 100;
        // One notch moves three steps, 100 to 103, and is reported as a single TB_LINEDOWN, unlike
        // the held arrow with a code for each step.
        QTest::newRow("wheel up a notch") << "wheel 120" << 100 << Codes{TB_LINEDOWN, TB_ENDTRACK} << 103;
        QTest::newRow("wheel down a notch") << "wheel -120" << 100 << Codes{TB_LINEUP, TB_ENDTRACK} << 97;
        // A value set this way arrives in one go, so TB_THUMBPOSITION comes without a TB_ENDTRACK.
        QTest::newRow("assistive technology sets the value") << "accessible 150" << 100 << Codes{TB_THUMBPOSITION}
                                                             << 150;
        QTest::newRow("the program sets position and range") << "program" << 100 << Codes{} << 50;
    }
    void notifications()
    {
        QFETCH(QString, input);
        QFETCH(int, start);
        QFETCH(Codes, codes);
        QFETCH(int, end);
        m_pTrackbar->SetPos(start);
        const QStringList words = input.split(' ');
        const QString& verb = words[0];
        if (verb == "key") {
            // Finds the key by its name in Qt's own enum, "Right" as Key_Right, so a row has to
            // spell it exactly as Qt does.
            const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
            QTest::keyClick(m_pTrackbar, static_cast<Qt::Key>(keys.keyToValue(("Key_" + words[1]).toLatin1())));
        } else if (verb == "held") {
            // The first press is a real one and the two after it are marked as repeats. keyClick
            // would add a release to every press and so end the tracking three times instead of
            // once.
            for (const bool bRepeat : {false, true, true}) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, {}, bRepeat);
                QApplication::sendEvent(m_pTrackbar, &press);
            }
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(m_pTrackbar, &release);
        } else if (verb == "click") {
            // Ten pixels from the edge, at x = 290 or x = 10 with a width of 300, is well clear of
            // the thumb in the middle.
            const QPoint pt(words[1] == "right" ? m_pTrackbar->width() - 10 : 10, m_pTrackbar->height() / 2);
            m_pTrackbar->Send(QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
            m_pTrackbar->Send(QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        } else if (verb == "drag") {
            // Taken after SetPos(start), so the press lands on the thumb and starts a drag, not a
            // page step.
            QPoint pt = m_pTrackbar->HandleCentre();
            m_pTrackbar->Send(QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
            for (int i = 0; i < words[1].toInt(); ++i) {
                pt += QPoint(15, 0);
                m_pTrackbar->Send(QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
            }
            m_pTrackbar->Send(QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        } else if (verb == "right") {
            const QPoint pt(m_pTrackbar->width() - 10, m_pTrackbar->height() / 2);
            m_pTrackbar->Send(QEvent::MouseButtonPress, pt, Qt::RightButton, Qt::RightButton);
            m_pTrackbar->Send(QEvent::MouseButtonRelease, pt, Qt::RightButton, Qt::NoButton);
        } else if (verb == "wheel") {
            const QPointF pt = m_pTrackbar->rect().center();
            // The angle is in eighths of a degree, 120 for one usual notch; the pixel distance
            // stays empty, as with a plain mouse wheel.
            QWheelEvent wheel(pt, m_pTrackbar->mapToGlobal(pt), {}, QPoint(0, words[1].toInt()), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(m_pTrackbar, &wheel);
        } else if (verb == "accessible") {
            QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(m_pTrackbar);
            QVERIFY(pInterface && pInterface->valueInterface());
            pInterface->valueInterface()->setCurrentValue(words[1].toInt());
        } else if (verb == "program") {
            // The smaller range then pulls the position from 200 down to 50, the end the row
            // expects, again without a notification.
            m_pTrackbar->SetPos(250); // clamped to 200
            m_pTrackbar->SetRange(0, 50);
        }
        QCOMPARE(m_pTrackbar->m_codes, codes);
        if (end >= 0)
            QCOMPARE(m_pTrackbar->GetPos(), end);
        else
            QVERIFY(m_pTrackbar->GetPos() > start);
        // Every notification carries the position the slider then has.
        if (!codes.isEmpty())
            QCOMPARE(m_pTrackbar->m_positions.last(), m_pTrackbar->GetPos());
    }

    // The drag's moves report each new position as it happens.
    void dragReportsEachPosition()
    {
        QPoint pt = m_pTrackbar->HandleCentre();
        m_pTrackbar->Send(QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        QList<int> seen;
        for (int i = 0; i < 3; ++i) {
            pt += QPoint(15, 0);
            m_pTrackbar->Send(QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
            // Read right after the move, so it is the position the notification for that move
            // should have carried.
            seen << m_pTrackbar->GetPos();
        }
        // Compared before the button is let go, because the release adds its own notifications to
        // the list.
        QCOMPARE(m_pTrackbar->m_positions, seen);
        // Each move has to change the position; otherwise equal lists could come from a thumb that
        // stood still.
        QVERIFY(seen[0] < seen[1] && seen[1] < seen[2]);
        m_pTrackbar->Send(QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
    }

private:
    QWidget* m_pDialog = nullptr;
    // Owned by m_pDialog, so it must not be deleted on its own in cleanup.
    Trackbar* m_pTrackbar = nullptr;
};

ZF_TEST_MAIN(TestTrackbar)
#include "tst_trackbar.moc"
