// The video window's painting: what reaches the window's backing store, and what a grab of the
// window gives, is the picture XOR the layer pixel for pixel, wherever the window lies in its
// top-level window and however little of it is painted; the picture itself never changes.
#include "tests/support/TestMain.h"
#include "tests/support/XorTestWindow.h"

#include "platform/player/VideoWindow.h"
#include "platform/win/DC.h"
#include "platform/win/Wnd.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QPainter>

#include <memory>

namespace {

// Every pixel another colour, so that a pixel taken from the wrong place shows.
QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y + 3) % 256));
    return image;
}

// Dark grey and white dots on black, as the noise draws them, and one pixel whose alpha byte is not
// set: only colour bits are XOR-ed.
QImage Dots(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int i = 0; i < size.width() * size.height() / 5; ++i) {
        const QRgb colour = i % 2 ? qRgb(255, 255, 255) : qRgb(16, 16, 16);
        image.setPixel((i * 13) % size.width(), (i * 7) % size.height(), colour);
    }
    image.setPixel(0, 0, 0x00123456);
    return image;
}

// The window inside a top-level window, off its corner, as the player control holds it.
struct ShownWindow {
    ShownWindow()
    {
        top.resize(kOffset.x() + 150, kOffset.y() + 90);
        pVideo = new platform::CVideoWindow(&top);
        pVideo->setGeometry(QRect(kOffset, QSize(131, 77)));
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QImage picture = Gradient(pVideo->size());
        pVideo->SetPicture(picture);
        top.repaint();
    }

    // What the window shows, as the given way of looking at it sees it.
    QImage Shown(bool bBackingStore) const
    {
        if (!bBackingStore)
            return pVideo->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPaintDevice* pDevice = top.backingStore()->paintDevice();
        if (pDevice->devType() != QInternal::Image)
            return {};
        return static_cast<QImage*>(pDevice)->copy(pVideo->geometry()).convertToFormat(QImage::Format_RGB32);
    }

    // Whether the backing store shows the image within a generous time; no paint is forced.
    bool BackingStoreShows(const QImage& expected) const
    {
        return QTest::qWaitFor([&] { return SameColours(Shown(true), expected); }, 5000);
    }

    static constexpr QPoint kOffset{23, 11};
    QWidget top;
    platform::CVideoWindow* pVideo = nullptr;
};

// Counts the paints that a window receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        m_nPaints += pEvent->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int m_nPaints = 0;
};

} // namespace

class TestVideoWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void theWindowShowsThePictureXorTheLayer_data()
    {
        QTest::addColumn<bool>("bBackingStore");
        QTest::newRow("in the backing store") << true;
        QTest::newRow("in a grab") << false;
    }

    void theWindowShowsThePictureXorTheLayer()
    {
        QFETCH(bool, bBackingStore);
        ShownWindow window;
        platform::CVideoWindow& video = *window.pVideo;
        const QImage picture = video.GetPicture().copy();
        QCOMPARE(window.Shown(bBackingStore), picture);

        // All of the window, then a part of it only: the rest must stay as it was.
        const QImage dots = Dots(video.size());
        video.XorIntoOverlay(dots, QPoint(0, 0));
        window.top.repaint();
        QVERIFY(SameColours(window.Shown(bBackingStore), XorImages(picture, dots)));
        const QImage part = Dots(QSize(40, 30));
        video.XorIntoOverlay(part, QPoint(100, 60)); // reaches beyond the right and bottom edges
        window.top.repaint();
        QImage layer = dots;
        for (int y = 60; y < layer.height(); ++y)
            for (int x = 100; x < layer.width(); ++x)
                layer.setPixel(x, y, (layer.pixel(x, y) ^ part.pixel(x - 100, y - 60)) & 0x00FFFFFF);
        QVERIFY(SameColours(video.GetOverlay(), layer));
        QVERIFY(SameColours(window.Shown(bBackingStore), XorImages(picture, layer)));

        // The same copies again take every dot away; the picture below never changed.
        video.XorIntoOverlay(part, QPoint(100, 60));
        video.XorIntoOverlay(dots, QPoint(0, 0));
        window.top.repaint();
        QCOMPARE(window.Shown(bBackingStore), picture);
        QCOMPARE(video.GetPicture(), picture);

        // A new picture is shown through the layer as it stands.
        video.XorIntoOverlay(dots, QPoint(0, 0));
        const QImage next = Gradient(video.size()).mirrored(true, false);
        video.SetPicture(next);
        window.top.repaint();
        QVERIFY(SameColours(window.Shown(bBackingStore), XorImages(next, dots)));
    }

    // While frames come (a second one within a quarter of a second), a change of the layer is painted
    // with the next frame, not alone; the paint shows the newest of both. With no frame after it, it is
    // painted on its own all the same.
    void aChangeOfTheLayerIsPaintedWithTheNextFrame()
    {
        ShownWindow window;
        platform::CVideoWindow& video = *window.pVideo;
        const QImage first = Gradient(video.size()).mirrored(false, true);
        const QImage second = first.mirrored(true, false);
        const QImage dots = Dots(video.size());
        const PaintCounter counter(window.pVideo);

        video.SetPicture(first);
        QVERIFY(window.BackingStoreShows(first));
        QElapsedTimer clock;
        clock.start();
        const int nPaints = counter.m_nPaints;
        video.XorIntoOverlay(dots, QPoint(0, 0));
        QCoreApplication::processEvents();
        // A loaded machine may have let the wait for the frame run out; the paint is then due.
        if (clock.elapsed() < 40) {
            QCOMPARE(counter.m_nPaints, nPaints);
            QVERIFY(SameColours(window.Shown(true), first));
        }
        video.SetPicture(second);
        QVERIFY(window.BackingStoreShows(XorImages(second, dots)));

        // The clip ends: the layer's next change reaches the window without a frame.
        video.XorIntoOverlay(dots, QPoint(0, 0));
        QVERIFY(window.BackingStoreShows(second));
        const QImage part = Dots(QSize(40, 30));
        video.XorIntoOverlay(part, QPoint(10, 20));
        QImage layer(video.size(), QImage::Format_RGB32);
        layer.fill(Qt::black);
        QPainter(&layer).drawImage(QPoint(10, 20), part);
        QVERIFY(window.BackingStoreShows(XorImages(second, layer)));
    }

    // A bitmap's dots copied onto the window a second time take the first copy away only when they are
    // still the same; whatever changed in between stays, painted and in the layer alike.
    void dotsCopiedAgainGoOnlyAsTheyWere_data()
    {
        QTest::addColumn<bool>("bFillBlack"); // the bitmap filled black again in between
        QTest::addColumn<QList<QPoint>>("lstWhiteDots"); // then these set white
        QTest::newRow("nothing in between") << false << QList<QPoint>{};
        QTest::newRow("a dot more") << false << QList<QPoint>{{10, 10}};
        QTest::newRow("a dot set again") << false << QList<QPoint>{{70, 50}};
        QTest::newRow("filled black") << true << QList<QPoint>{};
        QTest::newRow("filled black and a dot set") << true << QList<QPoint>{{5, 6}};
    }

    void dotsCopiedAgainGoOnlyAsTheyWere()
    {
        QFETCH(bool, bFillBlack);
        QFETCH(QList<QPoint>, lstWhiteDots);
        ShownWindow window;
        platform::CVideoWindow& video = *window.pVideo;
        const int w = video.width();
        const int h = video.height();
        platform::CWnd wnd;
        wnd.Attach(&video);
        platform::CDC* pDC = wnd.GetDC();
        platform::CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        platform::CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pDC, w, h);
        platform::CBitmap* pStock = dcMem.SelectObject(&bitmap);
        dcMem.BitBlt(0, 0, w, h, nullptr, 0, 0, platform::BLACKNESS);
        dcMem.SetPixel(3, 4, platform::RGB(255, 255, 255));
        dcMem.SetPixel(70, 50, platform::RGB(16, 16, 16));
        pDC->BitBlt(0, 0, w, h, &dcMem, 0, 0, platform::SRCINVERT);

        // The bitmap as the second copy finds it, worked out by hand.
        QImage second(w, h, QImage::Format_RGB32);
        second.fill(Qt::black);
        if (!bFillBlack) {
            second.setPixel(3, 4, qRgb(255, 255, 255));
            second.setPixel(70, 50, qRgb(16, 16, 16));
        } else {
            dcMem.BitBlt(0, 0, w, h, nullptr, 0, 0, platform::BLACKNESS);
        }
        for (const QPoint& pt : lstWhiteDots) {
            dcMem.SetPixel(pt.x(), pt.y(), platform::RGB(255, 255, 255));
            second.setPixel(pt, qRgb(255, 255, 255));
        }
        QImage first(w, h, QImage::Format_RGB32);
        first.fill(Qt::black);
        first.setPixel(3, 4, qRgb(255, 255, 255));
        first.setPixel(70, 50, qRgb(16, 16, 16));
        pDC->BitBlt(0, 0, w, h, &dcMem, 0, 0, platform::SRCINVERT);

        const QImage layer = XorImages(first, second);
        QVERIFY(SameColours(bitmap.GetImage(), second));
        QVERIFY(window.BackingStoreShows(XorImages(video.GetPicture(), layer)));
        QVERIFY(SameColours(video.GetOverlay(), layer));
        dcMem.SelectObject(pStock);
        dcMem.DeleteDC();
        wnd.ReleaseDC(pDC);
        wnd.Detach();
    }

    void aResizedWindowShowsTheLastPictureStretchedWithoutTheLayer()
    {
        ShownWindow window;
        platform::CVideoWindow& video = *window.pVideo;
        video.XorIntoOverlay(Dots(video.size()), QPoint(0, 0));
        QImage solid(video.size(), QImage::Format_RGB32);
        solid.fill(qRgb(200, 40, 90));
        video.SetPicture(solid);
        video.resize(60, 33);
        window.top.repaint();
        QImage expected(60, 33, QImage::Format_RGB32);
        expected.fill(qRgb(200, 40, 90));
        QCOMPARE(window.Shown(true), expected);
        QCOMPARE(window.Shown(false), expected);
    }
};

ZF_TEST_MAIN(TestVideoWindow)
#include "tst_videowindow.moc"
