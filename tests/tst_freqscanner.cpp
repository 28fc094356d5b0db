// The signal chart: its strip pixel by pixel, the band answer, painting and resizing.
#include "tests/support/TestMain.h"

#include "pages/scan/FreqScanner.h"

#include "platform/win/Wnd.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {
// The constructor puts this id on the label and then looks the label up by it, so both calls have
// to use the same value.
constexpr int kChartId = 1004;

// qRgb sets the alpha byte to 255. Pixels read from an image are therefore combined with
// 0xff000000 before they are compared with these colours.
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kLightGreen = qRgb(192, 255, 192);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// A run of rows y0..y1-1 in one colour.
struct Run {
    int y0;
    int y1;
    QRgb color;
};
using Runs = QList<Run>;

// The chart on a sunken static control of a dialog, set up as the scan page does it.
struct ChartDialog {
    // The order of the steps matters. The frame style comes before ResizeClient, which reads the
    // frame width, and the id and the attached dialog come before SubclassDlgItem, which finds the
    // label through them.
    explicit ChartDialog(QSize size)
        : pControl(new QLabel(&dialog))
    {
        pControl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pControl->move(7, 7);
        ResizeClient(size);
        platform::SetDlgCtrlID(pControl, kChartId);
        // The extra 14 pixels cover the label's offset of 7 and its frame, so that the dialog does
        // not cut off the label's right or bottom edge.
        dialog.resize(size + QSize(14, 14));
        // The control's first resize arrives before the chart is attached.
        dialog.show();
        dialogWnd.Attach(&dialog);
        chart.SubclassDlgItem(kChartId, &dialogWnd);
        chart.InitStrip();
    }

    // The chart draws inside the control's sunken edge.
    void ResizeClient(QSize size) { pControl->resize(size + 2 * QSize(pControl->frameWidth(), pControl->frameWidth())); }

    void AddSamples(int nCount, const CFreqSample& sample)
    {
        for (int i = 0; i < nCount; ++i)
            chart.AddSample(sample);
    }

    // The control as the screen shows it.
    QImage Window() const
    {
        // Grabbing the contents rectangle leaves out the frame, so pixel (0, 0) here corresponds
        // to pixel (0, 0) of the chart's strip.
        return pControl->grab(pControl->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Members are destroyed in reverse order: the chart goes first, while the label still exists,
    // and the dialog last, taking the label with it as its child.
    QWidget dialog;
    QLabel* pControl;
    platform::CWnd dialogWnd;
    CFreqScanner chart;
};

// Ticks stand at x 10, 30, 50 and so on, ten rows high around the centre. With a half height of
// 100 they cover rows 95 to 104. On a low chart the range runs past the image, and callers ask
// just for rows that exist.
bool IsTickPixel(int x, int y, int nHalfHeight)
{
    return x % 20 == 10 && y >= nHalfHeight - 5 && y < nHalfHeight + 5;
}

// The column a sample should leave at x: white, its runs, and the tick over them.
QList<QRgb> ExpectedColumn(int nHeight, int x, const Runs& runs)
{
    QList<QRgb> column(nHeight, kWhite);
    // The runs have to lie within 0 to nHeight, since std::fill does not check the bounds of the
    // column. Rows for bars beyond the edges therefore list runs that are already clipped.
    for (const Run& run : runs)
        std::fill(column.begin() + run.y0, column.begin() + run.y1, run.color);
    // The tick pass comes after the runs so that black wins where a tick crosses a bar.
    for (int y = 0; y < nHeight; ++y) {
        if (IsTickPixel(x, y, nHeight / 2))
            column[y] = kBlack;
    }
    return column;
}

QString Rgb(QRgb color)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color));
}

// The first pixel of the column that differs; empty when none does.
QString ColumnMismatch(const QImage& image, int x, const QList<QRgb>& expected)
{
    // Unequal heights are reported first, because the loop below indexes expected by the image's
    // rows.
    if (image.height() != expected.size())
        return QStringLiteral("height %1, expected %2").arg(image.height()).arg(expected.size());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb actual = image.pixel(x, y) | 0xff000000;
        if (actual != expected[y])
            return QStringLiteral("x %1, y %2: %3, expected %4").arg(x).arg(y).arg(Rgb(actual), Rgb(expected[y]));
    }
    return {};
}

// Gives a column in the form ColumnMismatch expects, so that a painted column can be compared with
// a strip column at another x.
QList<QRgb> Column(const QImage& image, int x)
{
    QList<QRgb> column;
    for (int y = 0; y < image.height(); ++y)
        column.append(image.pixel(x, y) | 0xff000000);
    return column;
}

// The first pixel of the image that differs from what expected gives; empty when none does.
QString ImageMismatch(const QImage& image, const std::function<QRgb(int x, int y)>& expected)
{
    // An image without columns skips the loop and counts as a match. The resize test relies on
    // this for a strip of no width.
    for (int x = 0; x < image.width(); ++x) {
        QList<QRgb> column;
        for (int y = 0; y < image.height(); ++y)
            column.append(expected(x, y));
        const QString strMismatch = ColumnMismatch(image, x, column);
        if (!strMismatch.isEmpty())
            return strMismatch;
    }
    return {};
}

QString BlankStripMismatch(const QImage& strip)
{
    const int nHalfHeight = strip.height() / 2;
    return ImageMismatch(strip, [nHalfHeight](int x, int y) { return IsTickPixel(x, y, nHalfHeight) ? kBlack : kWhite; });
}

// The lowest row of the column that is not white; -1 when it is all white.
int LowestColoured(const QImage& image, int x)
{
    // Searches from the bottom up, so the result is the last row of a bar. A tick counts as
    // coloured too, so callers pick columns without one or bars that reach below it.
    for (int y = image.height() - 1; y >= 0; --y) {
        if ((image.pixel(x, y) | 0xff000000) != kWhite)
            return y;
    }
    return -1;
}
} // namespace

// Lets a list of runs travel in a test data column. The macro specialises a Qt template and so has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Runs)

class TestFreqScanner : public QObject {
    Q_OBJECT
private slots:
    void bordersFollowHalfHeight_data()
    {
        QTest::addColumn<int>("nHeight");
        QTest::addColumn<int>("nHalfHeight");
        QTest::addColumn<int>("nOuter");
        QTest::addColumn<int>("nInner");
        // The limits are the largest whole numbers below 0.6 and 0.2 of the half height: 60 and 20
        // give 59 and 19, while 46.8 and 15.6 for a half height of 78 give 46 and 15. A half
        // height of 5 gives exactly 3 and 1, hence 2 and 0. Without any half height both limits
        // are 0 rather than negative.
        QTest::newRow("200 pixels") << 200 << 100 << 59 << 19;
        QTest::newRow("odd height") << 201 << 100 << 59 << 19;
        QTest::newRow("156 pixels") << 156 << 78 << 46 << 15;
        QTest::newRow("fractions exact") << 10 << 5 << 2 << 0;
        QTest::newRow("one pixel") << 1 << 0 << 0 << 0;
        QTest::newRow("no height") << 0 << 0 << 0 << 0;
    }

    void bordersFollowHalfHeight()
    {
        QFETCH(int, nHeight);
        QFETCH(int, nHalfHeight);
        QFETCH(int, nOuter);
        QFETCH(int, nInner);
        ChartDialog d(QSize(30, nHeight));
        QCOMPARE(d.chart.GetHalfHeight(), nHalfHeight);
        QCOMPARE(d.chart.GetOuterLimit(), nOuter);
        QCOMPARE(d.chart.GetInnerLimit(), nInner);
    }

    // Also drives every rebuild through the control's own resizes.
    void bordersLieJustBelowTheirFractions()
    {
        ChartDialog d(QSize(20, 2));
        // No event loop runs between the resize and the checks, so the limits have to be rebuilt
        // within the resize call itself.
        for (int nHalf = 1; nHalf <= 1200; ++nHalf) {
            d.ResizeClient(QSize(20, 2 * nHalf));
            QCOMPARE(d.chart.GetHalfHeight(), nHalf);
            // The largest integers strictly below 0.6 H and 0.2 H.
            QCOMPARE(d.chart.GetOuterLimit(), (6 * nHalf - 1) / 10);
            // Whole number division keeps rounding errors out of the expected value: a half height
            // of 5 gives 9 / 10 = 0, and 78 gives 155 / 10 = 15.
            QCOMPARE(d.chart.GetInnerLimit(), (2 * nHalf - 1) / 10);
        }
    }

    void answersTargetBand_data()
    {
        QTest::addColumn<int>("nHeight");
        QTest::addColumn<double>("dLow");
        QTest::addColumn<double>("dHigh");
        QTest::addColumn<bool>("bInside");
        // Values are percentages of the half height, negative ones above the centre. The answer is
        // true when the low end falls in the upper green band and the high end in the lower one,
        // borders included; at this height that means -59 to -19 and 19 to 59.
        QTest::newRow("both ends on the borders, upper") << 200 << -59.0 << 19.0 << true;
        QTest::newRow("both ends on the borders, lower") << 200 << -19.0 << 59.0 << true;
        QTest::newRow("middle of the green bands") << 200 << -40.0 << 40.0 << true;
        QTest::newRow("top end in the red") << 200 << -60.0 << 40.0 << false;
        QTest::newRow("top end in the light green") << 200 << -18.0 << 40.0 << false;
        QTest::newRow("bottom end in the light green") << 200 << -40.0 << 18.0 << false;
        QTest::newRow("bottom end in the red") << 200 << -40.0 << 60.0 << false;
        // -59.9 becomes -59 and still lies on the border. Rounding, or cutting downwards, would
        // give -60 and the answer false.
        QTest::newRow("truncated toward zero") << 200 << -59.9 << 59.9 << true;
        QTest::newRow("truncated toward zero, not down") << 200 << -59.99 << 19.0 << true;
        // Both ends lie in the upper green band, which is not enough: the high end has to reach
        // the lower one.
        QTest::newRow("both ends above the centre") << 200 << -40.0 << -30.0 << false;
        QTest::newRow("centre line") << 200 << 0.0 << 0.0 << false;
        // Here a percentage is not a pixel count: 60 % of 78 is 46.8, cut to 46, and 20 % is 15.6,
        // cut to 15. In the next rows 61 % gives 47, beyond the border of 46, and 19 % gives 14,
        // short of 15.
        QTest::newRow("H 78: 60 % truncates onto the border") << 156 << -60.0 << 20.0 << true;
        QTest::newRow("H 78: 61 % lies beyond it") << 156 << -61.0 << 20.0 << false;
        QTest::newRow("H 78: 19 % stays inside the light green") << 156 << -60.0 << 19.0 << false;
    }

    void answersTargetBand()
    {
        QFETCH(int, nHeight);
        QFETCH(double, dLow);
        QFETCH(double, dHigh);
        QFETCH(bool, bInside);
        ChartDialog d(QSize(40, nHeight));
        QCOMPARE(d.chart.AddSample({dLow, dHigh}), bInside);
    }

    void drawsColumn_data()
    {
        QTest::addColumn<int>("nHeight");
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("dLow");
        QTest::addColumn<double>("dHigh");
        QTest::addColumn<Runs>("runs");
        // The half height and the limits of a chart 200 pixels high, as bordersFollowHalfHeight
        // expects them.
        const int H = 100;
        const int A = 59;
        const int B = 19;
        const Runs fiveRuns{{0, H - A, kRed},
                            {H - A, H - B, kGreen},
                            {H - B, H + B, kLightGreen},
                            {H + B, H + A, kGreen},
                            {H + A, 2 * H, kRed}};
        // The bar starts on the row of its low end and stops before the row of its high end: -59
        // to 19 fills rows 41 to 118.
        QTest::newRow("inside, ends on the borders")
            << 200 << 3 << -59.0 << 19.0 << Runs{{H - A, H - B, kGreen}, {H - B, H + B, kLightGreen}};
        // Row 40 is the single red row, since the green starts at row 41.
        QTest::newRow("one pixel into the upper red")
            << 200 << 3 << -60.0 << 40.0
            << Runs{{H - 60, H - A, kRed}, {H - A, H - B, kGreen}, {H - B, H + B, kLightGreen}, {H + B, H + 40, kGreen}};
        QTest::newRow("truncated toward zero")
            << 200 << 3 << -59.9 << 59.9
            << Runs{{H - A, H - B, kGreen}, {H - B, H + B, kLightGreen}, {H + B, H + A, kGreen}};
        QTest::newRow("light green only, end left out")
            << 200 << 3 << -10.0 << 10.0 << Runs{{H - 10, H + 10, kLightGreen}};
        QTest::newRow("lower green only") << 200 << 3 << 25.0 << 45.0 << Runs{{H + 25, H + 45, kGreen}};
        // Both ends are cut to 7, so the bar has no rows and the column stays white.
        QTest::newRow("equal values in the light green") << 200 << 3 << 7.5 << 7.5 << Runs{};
        QTest::newRow("all red above the upper border") << 200 << 3 << -90.0 << -70.0 << Runs{{H - 90, H - 70, kRed}};
        QTest::newRow("all red below the lower border") << 200 << 3 << 70.0 << 90.0 << Runs{{H + 70, H + 90, kRed}};
        QTest::newRow("beyond both edges: five runs, clipped") << 200 << 3 << -150.0 << 150.0 << fiveRuns;
        // 1e12 does not fit into an int, yet the picture has to be the same as for 150.
        QTest::newRow("far beyond both edges") << 200 << 3 << -1e12 << 1e12 << fiveRuns;
        QTest::newRow("tick over the bar") << 200 << 10 << -150.0 << 150.0 << fiveRuns;
        QTest::newRow("no tick at x 20") << 200 << 20 << -150.0 << 150.0 << fiveRuns;
        QTest::newRow("tick without a bar") << 200 << 30 << 0.0 << 0.0 << Runs{};
        // The half height is 100, but the rows run from 0 to 200. The red has to reach row 200,
        // one row further than twice the half height would give.
        QTest::newRow("odd height: red to the last row")
            << 201 << 3 << 40.0 << 150.0 << Runs{{H + 40, H + A, kGreen}, {H + A, 201, kRed}};
        const int H78 = 78;
        const int A78 = 46;
        const int B78 = 15;
        // The colours change at rows 32, 63, 93 and 124.
        QTest::newRow("H 78: five runs")
            << 156 << 3 << -150.0 << 150.0
            << Runs{{0, H78 - A78, kRed},
                    {H78 - A78, H78 - B78, kGreen},
                    {H78 - B78, H78 + B78, kLightGreen},
                    {H78 + B78, H78 + A78, kGreen},
                    {H78 + A78, 2 * H78, kRed}};
    }

    void drawsColumn()
    {
        QFETCH(int, nHeight);
        QFETCH(int, x);
        QFETCH(double, dLow);
        QFETCH(double, dHigh);
        QFETCH(Runs, runs);
        // The width of 41 leaves room for the largest x in the table, 30, without the write
        // position wrapping.
        ChartDialog d(QSize(41, nHeight));
        // Samples of equal ends leave their columns as they were.
        d.AddSamples(x, {});
        d.chart.AddSample({dLow, dHigh});
        const QString strMismatch = ColumnMismatch(d.chart.GetStrip(), x, ExpectedColumn(nHeight, x, runs));
        QVERIFY2(strMismatch.isEmpty(), qPrintable(strMismatch));
    }

    void freshStripIsWhiteWithTicks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("scan page") << QSize(303, 158);
        QTest::newRow("tall") << QSize(41, 200);
        // The half height is 3, so a tick would cover rows -2 to 7; rows 0 to 5 remain.
        QTest::newRow("ticks clipped at both edges") << QSize(45, 6);
        QTest::newRow("one row") << QSize(31, 1);
        // The first tick would stand at x 10, one column beyond the last.
        QTest::newRow("too narrow for a tick") << QSize(10, 30);
    }

    void freshStripIsWhiteWithTicks()
    {
        QFETCH(QSize, size);
        ChartDialog d(size);
        QCOMPARE(d.chart.GetSafeHwnd(), d.pControl);
        QCOMPARE(d.chart.GetStrip().size(), size);
        QCOMPARE(d.chart.GetCapacity(), size.width());
        QCOMPARE(d.chart.GetPos(), 0);
        const QString strMismatch = BlankStripMismatch(d.chart.GetStrip());
        QVERIFY2(strMismatch.isEmpty(), qPrintable(strMismatch));
        // The sample buffer spans the full width from the start and holds zeros where nothing has
        // been added yet.
        for (const CFreqSample& sample : d.chart.GetSamples()) {
            QCOMPARE(sample.dLow, 0.0);
            QCOMPARE(sample.dHigh, 0.0);
        }
    }

    void writePositionWraps()
    {
        const int W = 25;
        ChartDialog d(QSize(W, 40));
        for (int i = 0; i < W; ++i) {
            QCOMPARE(d.chart.GetPos(), i);
            // This sample reaches past both edges, so row 0 of its column turns red and shows that
            // the column was drawn.
            d.chart.AddSample({-150.0, 150.0});
            QCOMPARE(d.chart.GetStrip().pixel(i, 0) | 0xff000000, kRed);
        }
        QCOMPARE(d.chart.GetPos(), 0);
        // The next round clears the column before it draws.
        d.chart.AddSample({-5.0, -5.0});
        QCOMPARE(d.chart.GetPos(), 1);
        QCOMPARE(d.chart.GetSamples()[0].dLow, -5.0);
        // Both ends are equal, so nothing is drawn over the cleared column. Column 0 has no tick
        // either, and any colour found would be left over from the first round.
        QCOMPARE(LowestColoured(d.chart.GetStrip(), 0), -1);
        // The column after it still holds the first round: adding a sample clears its own column
        // and not the one ahead.
        QCOMPARE(d.chart.GetStrip().pixel(1, 0) | 0xff000000, kRed);
    }

    void paintAtPositionZeroShowsStripAsIs_data()
    {
        QTest::addColumn<int>("nSamples");
        QTest::newRow("fresh strip") << 0;
        // 57 samples are exactly the width, which brings the write position back to 0.
        QTest::newRow("after a full round") << 57;
    }

    void paintAtPositionZeroShowsStripAsIs()
    {
        QFETCH(int, nSamples);
        ChartDialog d(QSize(57, 90));
        for (int k = 0; k < nSamples; ++k)
            d.chart.AddSample({-(k % 110) - 0.5, (k * 7) % 120 + 0.5});
        // At position 0 the oldest column is also the leftmost one of the strip, so the painted
        // picture needs no shift.
        QCOMPARE(d.chart.GetPos(), 0);
        const QImage window = d.Window();
        QCOMPARE(window.size(), d.chart.GetStrip().size());
        for (int x = 0; x < window.width(); ++x) {
            const QString strMismatch = ColumnMismatch(window, x, Column(d.chart.GetStrip(), x));
            QVERIFY2(strMismatch.isEmpty(), qPrintable(strMismatch));
        }
    }

    void paintShowsNewestAtRightEdge()
    {
        const int W = 40;
        const int H = 100;
        // The bars start at row 100. The shortest one still kept ends on row 114, below the last
        // tick row 104, so ticks cannot mislead LowestColoured.
        ChartDialog d(QSize(W, 2 * H));
        // Sample k ends at row H + 10 + k, so that each column shows which sample it holds.
        for (int k = 0; k < W + 5; ++k)
            d.chart.AddSample({0.0, 10.5 + k});
        // 45 samples in 40 columns: the last five have overwritten columns 0 to 4, and column 5
        // now holds the oldest.
        QCOMPARE(d.chart.GetPos(), 5);
        const QImage window = d.Window();
        QCOMPARE(window.size(), d.chart.GetStrip().size());
        for (int x = 0; x < W; ++x) {
            const QString strMismatch = ColumnMismatch(window, x, Column(d.chart.GetStrip(), (x + 5) % W));
            QVERIFY2(strMismatch.isEmpty(), qPrintable(strMismatch));
            // Samples 5 to W + 4 from left to right: the oldest still kept to the newest.
            QCOMPARE(LowestColoured(window, x), H + 10 + (x + 5) - 1);
        }
    }

    void resizeKeepsFittingHistory_data()
    {
        QTest::addColumn<int>("nNewWidth");
        QTest::addColumn<int>("nNewHeight");
        QTest::addColumn<int>("nPos");
        QTest::newRow("wider and lower") << 70 << 120 << 25;
        QTest::newRow("narrower, position still inside") << 30 << 200 << 25;
        // Position 25 is the last column of a strip 26 wide. One pixel less and it lies outside,
        // so it goes back to 0.
        QTest::newRow("just wide enough for the position") << 26 << 200 << 25;
        QTest::newRow("position on the new width: wraps") << 25 << 200 << 0;
        QTest::newRow("narrower than the position: wraps") << 20 << 240 << 0;
        QTest::newRow("no width left") << 0 << 200 << 0;
    }

    void resizeKeepsFittingHistory()
    {
        QFETCH(int, nNewWidth);
        QFETCH(int, nNewHeight);
        QFETCH(int, nPos);
        const int nOldWidth = 40;
        const int nSamples = 25;
        ChartDialog d(QSize(nOldWidth, 200));
        // Counting from 1 gives the sample at index i the high end i + 1.5, which the check after
        // the resize expects.
        for (int k = 1; k <= nSamples; ++k)
            d.chart.AddSample({-k - 0.5, k + 0.5});

        d.ResizeClient(QSize(nNewWidth, nNewHeight));

        QCOMPARE(d.chart.GetCapacity(), nNewWidth);
        QCOMPARE(d.chart.GetHalfHeight(), nNewHeight / 2);
        QCOMPARE(d.chart.GetPos(), nPos);
        const std::span<const CFreqSample> samples = d.chart.GetSamples();
        QCOMPARE(samples.size(), static_cast<size_t>(nNewWidth));
        for (int i = 0; i < nNewWidth; ++i) {
            // Samples keep their index, a narrower chart drops those at the end, and added width
            // is filled with zeros.
            const double dExpected = i < nSamples ? i + 1.5 : 0.0;
            QCOMPARE(samples[i].dHigh, dExpected);
        }
        // An image without width has no height either.
        QCOMPARE(d.chart.GetStrip().size(), nNewWidth > 0 ? QSize(nNewWidth, nNewHeight) : QSize(0, 0));
        // The samples survive the resize but their bars are not redrawn: the new strip starts
        // blank.
        const QString strBlank = BlankStripMismatch(d.chart.GetStrip());
        QVERIFY2(strBlank.isEmpty(), qPrintable(strBlank));

        // The next sample lands in the new strip and shows at the right edge.
        QVERIFY(d.chart.AddSample({-40.0, 40.0}));
        // Without columns the sample is still judged against the bands, as the half height is 100,
        // but there is nowhere to store it and the position stays 0.
        if (nNewWidth == 0) {
            QCOMPARE(d.chart.GetPos(), 0);
            return;
        }
        QCOMPARE(d.chart.GetPos(), (nPos + 1) % nNewWidth);
        QCOMPARE(d.chart.GetSamples()[nPos].dHigh, 40.0);
        // The bar crosses the centre row, and neither of the possible positions, 25 and 0, is a
        // tick column.
        QCOMPARE(d.chart.GetStrip().pixel(nPos, nNewHeight / 2) | 0xff000000, kLightGreen);
        const QString strShown = ColumnMismatch(d.Window(), nNewWidth - 1, Column(d.chart.GetStrip(), nPos));
        QVERIFY2(strShown.isEmpty(), qPrintable(strShown));
    }

    // The page's window may go before the page's chart object does.
    void outlivesItsControl()
    {
        ChartDialog d(QSize(40, 200));
        d.AddSamples(3, {-150.0, 150.0});
        // Deleting the label removes it from its parent's children, so the dialog does not delete
        // it again. The pointer dangles from here on, and neither Window nor ResizeClient may be
        // called.
        delete d.pControl;
        QVERIFY(!d.chart.GetSafeHwnd());
        QCOMPARE(d.chart.GetCapacity(), 40);
        // Without a control the chart still judges, stores and draws into its strip.
        QVERIFY(d.chart.AddSample({-40.0, 40.0}));
        QCOMPARE(d.chart.GetPos(), 4);
        QCOMPARE(d.chart.GetSamples()[3].dLow, -40.0);
        QCOMPARE(d.chart.GetStrip().pixel(3, 100) | 0xff000000, kLightGreen);
    }
};

ZF_TEST_MAIN(TestFreqScanner)
#include "tst_freqscanner.moc"
