// What the eye needs in any colour scheme: a trackbar's tick marks and a read-only field stand apart from
// the window around them, in the default, a dark and a high-contrast palette.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/win/ControlLooks.h"
#include "platform/win/TrackbarControl.h"
#include "res/resource.h"

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <QStyle>

namespace {

QPalette Scheme(const QString& strName)
{
    if (strName == "default")
        return QApplication::style()->standardPalette();
    QPalette palette;
    const bool bDark = strName == "dark";
    // A dark scheme as the desktop's settings tool ships it, and a high-contrast one: white on black.
    const QColor window = bDark ? QColor(0x22, 0x20, 0x20) : QColor(Qt::black);
    const QColor base = bDark ? QColor(0x3d, 0x3d, 0x3d) : QColor(Qt::black);
    const QColor text = Qt::white;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, window);
    palette.setColor(QPalette::Base, base);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Dark, bDark ? QColor(0x30, 0x2f, 0x2e) : QColor(0x80, 0x80, 0x80));
    return palette;
}

// How far apart two colours look, in grey levels of 0 to 255 (red, green and blue weighted as the eye
// weighs them): measured here on its own, not with the program's measure of lightness.
int GreyApart(const QColor& a, const QColor& b)
{
    return std::abs(qGray(a.rgb()) - qGray(b.rgb()));
}

constexpr int kClearlyApart = 20; // grey levels: two areas a glance tells apart
constexpr int kReadable = 100;    // grey levels between a text and its background
constexpr int kVisibleMark = 60;  // grey levels of a thin line against its background

} // namespace

class TestLooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void schemes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("default") << "default";
        QTest::newRow("dark") << "dark";
        QTest::newRow("high contrast") << "high contrast";
    }

    void readOnlyFieldStandsApartFromWindowAndEditableField_data() { schemes_data(); }
    void readOnlyFieldStandsApartFromWindowAndEditableField()
    {
        QFETCH(QString, scheme);
        const QPalette palette = Scheme(scheme);
        const QColor readOnly = platform::ReadOnlyFieldColour(palette);
        QCOMPARE_GE(GreyApart(readOnly, palette.color(QPalette::Window)), kClearlyApart);
        QCOMPARE_GE(GreyApart(readOnly, palette.color(QPalette::Base)), kClearlyApart);
        // The text stays readable on it.
        QCOMPARE_GE(GreyApart(readOnly, palette.color(QPalette::WindowText)), kReadable);
    }

    void feedbackFieldsFollowTheScheme_data() { schemes_data(); }
    void feedbackFieldsFollowTheScheme()
    {
        QFETCH(QString, scheme);
        const QPalette appPalette = QApplication::palette();
        const auto restore = qScopeGuard([&appPalette] { QApplication::setPalette(appPalette); });
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        fixture.Scan().m_nGain = 101;
        QVERIFY(fixture.Sheet()->SetActivePage(kFeedbackPage));
        QWidget* pPage = fixture.Sheet()->GetPage(kFeedbackPage)->GetSafeHwnd();
        auto* pDate = qobject_cast<QLineEdit*>(platform::FindDlgItem(pPage, res::IDC_DATE));
        auto* pUtility = qobject_cast<QLineEdit*>(platform::FindDlgItem(pPage, res::IDC_UTILITY));

        // The scheme changes while the program runs, as the desktop's settings change it.
        QApplication::setPalette(Scheme(scheme));
        QVERIFY(Settle());
        const QPalette palette = pPage->palette();
        QCOMPARE(pDate->palette().color(QPalette::Base), platform::ReadOnlyFieldColour(palette));
        QCOMPARE(pUtility->palette().color(QPalette::Base), palette.color(QPalette::Base));
        // What is drawn: the middle of the field, right of its text, against the window beside it.
        const QImage shot = pPage->grab().toImage();
        const QPoint ptInField = pDate->geometry().center() + QPoint(pDate->width() / 4, 0);
        const QPoint ptBeside = QPoint(pDate->geometry().left() - 3, pDate->geometry().top() - 3);
        QCOMPARE_GE(GreyApart(shot.pixelColor(ptInField), shot.pixelColor(ptBeside)), kClearlyApart);
        const QPoint ptInEditable = pUtility->geometry().center() + QPoint(pUtility->width() / 4, 0);
        QCOMPARE_GE(GreyApart(shot.pixelColor(ptInField), shot.pixelColor(ptInEditable)), kClearlyApart);
    }

    void tickMarksStandApartFromTheWindow_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("bAbove");
        for (const char* pszScheme : {"default", "dark", "high contrast"}) {
            QTest::addRow("%s, above", pszScheme) << pszScheme << true;
            QTest::addRow("%s, below", pszScheme) << pszScheme << false;
        }
    }
    void tickMarksStandApartFromTheWindow()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, bAbove);
        QWidget window;
        window.setPalette(Scheme(scheme));
        window.resize(320, 40);
        auto* pSlider = new platform::CTrackbarControl(&window);
        pSlider->setGeometry(0, 0, 320, 40);
        pSlider->SetRange(0, 200);
        pSlider->setTickInterval(5);
        pSlider->setTickPosition(bAbove ? QSlider::TicksAbove : QSlider::TicksBelow);
        const QImage shot = pSlider->grab().toImage();
        const QColor background = window.palette().color(QPalette::Window);
        // Marks in the strip of four rows along the top or the bottom edge: runs of columns that hold a
        // clearly visible line.
        const auto marks = [&shot, &background](bool bTop) {
            int nMarks = 0;
            bool bInMark = false;
            for (int x = 0; x < shot.width(); ++x) {
                bool bVisible = false;
                for (int nRow = 0; nRow < 4; ++nRow) {
                    const int y = bTop ? nRow : shot.height() - 1 - nRow;
                    bVisible = bVisible || GreyApart(shot.pixelColor(x, y), background) >= kVisibleMark;
                }
                nMarks += bVisible && !bInMark;
                bInMark = bVisible;
            }
            return nMarks;
        };
        // One per 5 of 200, the ends included, on the side asked for, and none on the other.
        QCOMPARE(marks(bAbove), 41);
        QCOMPARE(marks(!bAbove), 0);
    }
};

ZF_TEST_MAIN(TestLooks)
#include "tst_looks.moc"
