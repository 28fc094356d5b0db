// What the eye needs of the controls in any colour scheme, rendered as the sheet draws them: the edit
// and spin fields' frames, a slider's handle and the selected tab stand apart from what surrounds
// them, in the default, a dark and a high-contrast (white on black) palette.
#include "tests/support/SheetFixture.h"
#include "tests/support/SliderHandle.h"
#include "tests/support/TestMain.h"

#include "platform/win/ControlLooks.h"
#include "platform/win/Wnd.h"
#include "res/resource.h"

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTest>

namespace {

constexpr int kApart = 24; // lightness steps that tell two areas apart at a glance

QPalette Scheme(const QString& strName)
{
    if (strName == "default")
        return QApplication::style()->standardPalette();
    // A dark scheme as the desktop's settings tool ships it, and a high-contrast one: white on black,
    // with a highlight of its own.
    const bool bDark = strName == "dark";
    QPalette palette;
    const QColor window = bDark ? QColor(0x22, 0x20, 0x20) : QColor(Qt::black);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
        palette.setColor(role, role == QPalette::Base && bDark ? QColor(0x3d, 0x3d, 0x3d) : window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, window);
    palette.setColor(QPalette::Highlight, bDark ? QColor(0x30, 0x8c, 0xc6) : QColor(Qt::cyan));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// The pixels of rc whose lightness lies at least kApart from the colour.
int PixelsApart(const QImage& image, const QRect& rc, const QColor& colour)
{
    int nApart = 0;
    for (int y = rc.top(); y <= rc.bottom(); ++y) {
        for (int x = rc.left(); x <= rc.right(); ++x) {
            if (platform::LightnessDistance(image.pixelColor(x, y), colour) >= kApart)
                ++nApart;
        }
    }
    return nApart;
}

class SchemeFixture {
public:
    explicit SchemeFixture(const QString& strScheme)
        : m_palette(Scheme(strScheme))
    {
        Sheet()->m_bAdapterTested = true;
        m_sheet.Scan().m_nGain = 101;
        m_sheet.Window()->setPalette(m_palette);
    }

    CMainDialog* Sheet() const { return m_sheet.Sheet(); }
    QWidget* Control(int nPage, int nID) const
    {
        Sheet()->SetActivePage(nPage);
        return platform::FindDlgItem(Sheet()->GetPage(nPage)->GetSafeHwnd(), nID);
    }
    QColor Window() const { return m_palette.color(QPalette::Window); }

private:
    QPalette m_palette;
    SheetFixture m_sheet;
};

} // namespace

class TestSchemes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void fieldFramesStandApart_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("nPage");
        QTest::addColumn<int>("nID");
        for (const char* scheme : {"default", "dark", "high contrast"}) {
            QTest::addRow("%s, Kabellänge", scheme) << scheme << kSettingsPage << res::IDC_CABLE_LENGTH;
            QTest::addRow("%s, Versorger", scheme) << scheme << kFeedbackPage << res::IDC_UTILITY;
            QTest::addRow("%s, Qualität", scheme) << scheme << kFeedbackPage << res::IDC_QUALITY;
        }
    }

    void fieldFramesStandApart()
    {
        // An unfocused field: its frame runs all round it, apart from the window and from its inside.
        QFETCH(QString, scheme);
        QFETCH(int, nPage);
        QFETCH(int, nID);
        const SchemeFixture fixture(scheme);
        auto* pEdit = qobject_cast<QLineEdit*>(fixture.Control(nPage, nID));
        pEdit->clearFocus();
        const QImage image = pEdit->grab().toImage();
        const QColor inside = image.pixelColor(image.width() / 2, image.height() / 2);
        for (const QRect& rcEdge : {QRect(2, 0, image.width() - 4, 2), QRect(2, image.height() - 2, image.width() - 4, 2),
                                    QRect(0, 2, 2, image.height() - 4), QRect(image.width() - 2, 2, 2, image.height() - 4)}) {
            const int nLength = std::max(rcEdge.width(), rcEdge.height());
            QVERIFY2(PixelsApart(image, rcEdge, fixture.Window()) >= nLength, qPrintable(scheme));
            QVERIFY2(PixelsApart(image, rcEdge, inside) >= nLength, qPrintable(scheme));
        }
    }

    void sliderHandleStandsApart_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("default") << "default";
        QTest::newRow("dark") << "dark";
        QTest::newRow("high contrast") << "high contrast";
    }

    void sliderHandleStandsApart()
    {
        QFETCH(QString, scheme);
        const SchemeFixture fixture(scheme);
        auto* pSlider = qobject_cast<QSlider*>(fixture.Control(kScanPage, res::IDC_PHASE));
        pSlider->clearFocus();
        const QRect rcHandle = SliderHandleRect(pSlider);
        QVERIFY(!rcHandle.isEmpty());
        const QImage image = pSlider->grab().toImage();
        // Its outline at least, on both sides, apart from the window behind it.
        for (const QRect& rcSide : {QRect(rcHandle.left(), rcHandle.top() + 2, 2, rcHandle.height() - 4),
                                    QRect(rcHandle.right() - 1, rcHandle.top() + 2, 2, rcHandle.height() - 4)})
            QVERIFY2(PixelsApart(image, rcSide, fixture.Window()) >= rcSide.height(), qPrintable(scheme));
    }

    void selectedTabStandsApart_data() { sliderHandleStandsApart_data(); }

    void selectedTabStandsApart()
    {
        // Below the labels, where only the tab's shape is drawn: the selected tab's edge is marked along
        // its width, apart from the window and from the same edge of a tab that is not selected.
        QFETCH(QString, scheme);
        const SchemeFixture fixture(scheme);
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        QCOMPARE(pTabBar->currentIndex(), kSettingsPage);
        const QImage image = pTabBar->grab().toImage();
        const QRect rcSelected = pTabBar->tabRect(kSettingsPage);
        const QRect rcOther = pTabBar->tabRect(kScanPage);
        const int nRows = 3;
        const int nWidth = std::min(rcSelected.width(), rcOther.width()) - 8;
        int nApart = 0;
        for (int y = 0; y < nRows; ++y) {
            for (int x = 4; x < 4 + nWidth; ++x) {
                const QColor selected = image.pixelColor(rcSelected.left() + x, rcSelected.bottom() - y);
                const QColor other = image.pixelColor(rcOther.left() + x, rcOther.bottom() - y);
                if (platform::LightnessDistance(selected, other) >= kApart
                    && platform::LightnessDistance(selected, fixture.Window()) >= kApart)
                    ++nApart;
            }
        }
        QVERIFY2(nApart >= nWidth, qPrintable(QStringLiteral("%1 of %2").arg(nApart).arg(nWidth)));
    }
};

ZF_TEST_MAIN(TestSchemes)
#include "tst_schemes.moc"
