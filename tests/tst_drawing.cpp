// The drawing services: window and memory contexts, bitmaps, BitBlt, SetPixel,
// and the XOR copy into a window's overlay layer.
#include "tests/support/TestMain.h"
#include "tests/support/XorTestWindow.h"

#include "platform/win/DC.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Wnd.h"

#include <QTest>

using platform::CBitmap;
using platform::CDC;
using platform::CWnd;
using platform::RGB;

namespace {

// A picture whose every pixel differs from its neighbours, so a misplaced copy shows.
QImage Gradient(const QSize& size)
{
    // Red changes by 7 from column to column and green by 13 from row to row, both modulo 256.
    // Pixel (2, 3), for example, gets red 14, green 39 and blue 6.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, (x * y) & 0xFF));
    return image;
}

// A memory context with a bitmap of the given size selected and filled by SetPixel with a pattern.
struct PatternFrame {
    // The order matters: SetPixel fails while the stock bitmap is still selected, so the new
    // bitmap has to be created and selected before the loop can draw the pattern.
    PatternFrame(CDC* pWindowDC, const QSize& size)
    {
        dc.CreateCompatibleDC(pWindowDC);
        bitmap.CreateCompatibleBitmap(pWindowDC, size.width(), size.height());
        pStock = dc.SelectObject(&bitmap);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                dc.SetPixel(x, y, RGB(static_cast<platform::BYTE>(x * 31), static_cast<platform::BYTE>(y * 17), 0x5A));
    }
    // Members are destroyed in reverse order, the bitmap before the context. Selecting the stock
    // bitmap again first means the bitmap is no longer in use when it ends.
    ~PatternFrame() { dc.SelectObject(pStock); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* pStock = nullptr;
};

// Drops the alpha byte, so that colours from images and from plain literals compare equal.
// qRgb(16, 32, 255) is 0xFF1020FF and becomes 0x001020FF.
QRgb ColourBits(QRgb rgb)
{
    return rgb & 0x00FFFFFF;
}

} // namespace

// QtTest runs init and cleanup around each test function, and around each row of a data-driven
// one. Every test is therefore also a leak check on drawing objects.
class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    void init() { m_nObjects = platform::GetGdiObjectCount(); }
    // The locals of the test function are gone by now, also when a failed check made it return
    // early. A count other than the one init took means that a context or bitmap was left behind.
    void cleanup() { QCOMPARE(platform::GetGdiObjectCount(), m_nObjects); }

    void windowContextIsHandedOutAndReleasedOnce()
    {
        XorTestWindow window;
        CWnd wnd;
        // Without an attached window there is nothing to draw on, and GetDC answers null.
        QVERIFY(!wnd.GetDC());
        wnd.Attach(&window);
        CDC* pDC = wnd.GetDC();
        QVERIFY(pDC);
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects + 1);
        CDC foreign;
        // A context that this window did not hand out is refused with 0, and the one really handed
        // out stays valid for the next line.
        QCOMPARE(wnd.ReleaseDC(&foreign), 0);
        QCOMPARE(wnd.ReleaseDC(pDC), 1);
        QCOMPARE(wnd.ReleaseDC(pDC), 0);
        // The foreign context still exists here but was never created, so it adds nothing to the
        // count.
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects);
        wnd.Detach();
    }

    void memoryContextDrawsIntoItsBitmap()
    {
        CDC dc;
        QVERIFY(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        // A width of zero is refused, and the refused bitmap takes no object: the count below is
        // two, one for the context and one for the 7 by 5 bitmap.
        QVERIFY(!bitmap.CreateCompatibleBitmap(&dc, 0, 5));
        QVERIFY(bitmap.CreateCompatibleBitmap(&dc, 7, 5));
        QCOMPARE(bitmap.GetImage().size(), QSize(7, 5));
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects + 2);

        // The stock bitmap has no pixels: nothing can be set before a real one is selected.
        QCOMPARE(dc.SetPixel(0, 0, RGB(1, 2, 3)), platform::CLR_INVALID);
        // SelectObject returns the bitmap it replaces. The caller has to keep it, since selecting
        // it again is how the new bitmap is set free below.
        CBitmap* pStock = dc.SelectObject(&bitmap);
        QVERIFY(pStock);
        QVERIFY(pStock != &bitmap);

        QVERIFY(dc.BitBlt(0, 0, 7, 5, nullptr, 0, 0, platform::BLACKNESS));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                QCOMPARE(ColourBits(bitmap.GetImage().pixel(x, y)), QRgb(0));

        // The last pixel of the 7 by 5 bitmap. Its three channels differ, so a mix-up of red and
        // blue between RGB and qRgb would show.
        QCOMPARE(dc.SetPixel(6, 4, RGB(16, 32, 255)), RGB(16, 32, 255));
        QCOMPARE(ColourBits(bitmap.GetImage().pixel(6, 4)), ColourBits(qRgb(16, 32, 255)));
        // A deep copy, because a plain QImage assignment shares pixels and the comparison needs a
        // snapshot of its own.
        const QImage before = bitmap.GetImage().copy();
        // One step outside each of the four edges: left, top, right and bottom.
        for (const QPoint& pt : {QPoint(-1, 0), QPoint(0, -1), QPoint(7, 0), QPoint(0, 5)})
            QCOMPARE(dc.SetPixel(pt.x(), pt.y(), RGB(255, 255, 255)), platform::CLR_INVALID);
        QCOMPARE(bitmap.GetImage(), before);

        // A bitmap selected into a context cannot be deleted under it.
        QVERIFY(!bitmap.DeleteObject());
        QCOMPARE(dc.SelectObject(pStock), &bitmap);
        QVERIFY(bitmap.DeleteObject());
        QVERIFY(dc.DeleteDC());
    }

    void aPictureHandedOutKeepsItsPixels()
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 4, 4);
        CBitmap* pStock = dc.SelectObject(&bitmap);
        dc.BitBlt(0, 0, 4, 4, nullptr, 0, 0, platform::BLACKNESS);
        dc.SetPixel(1, 1, RGB(255, 255, 255));
        const QImage shared = bitmap.GetImage(); // shares the pixels, as a window given the frame may
        // Drawing while another QImage shares the pixels has to separate the two first. The
        // handed-out picture keeps black at (2, 2), while the bitmap shows the new white pixel and
        // still has the earlier one at (1, 1).
        dc.SetPixel(2, 2, RGB(255, 255, 255));
        QCOMPARE(ColourBits(shared.pixel(2, 2)), QRgb(0));
        QCOMPARE(ColourBits(bitmap.GetImage().pixel(2, 2)), QRgb(0xFFFFFF));
        QCOMPARE(ColourBits(bitmap.GetImage().pixel(1, 1)), QRgb(0xFFFFFF));
        dc.SelectObject(pStock);
    }

    void blacknessClearsOnlyItsRectangle()
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 6, 4);
        CBitmap* pStock = dc.SelectObject(&bitmap);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                dc.SetPixel(x, y, RGB(255, 255, 255));
        // The rectangle spans columns 4 to 8 and rows 2 to 6. On a 6 by 4 bitmap just columns 4
        // and 5 of rows 2 and 3 remain, and the call still succeeds.
        QVERIFY(dc.BitBlt(4, 2, 5, 5, nullptr, 0, 0, platform::BLACKNESS)); // reaches past the edge
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(ColourBits(bitmap.GetImage().pixel(x, y)), (x >= 4 && y >= 2) ? 0u : 0xFFFFFFu);
        dc.SelectObject(pStock);
    }

    void xorCopyGoesIntoTheLayer_data()
    {
        QTest::addColumn<QPoint>("ptDest");
        QTest::addColumn<QRect>("rcSource");
        QTest::newRow("whole frame at the origin") << QPoint(0, 0) << QRect(0, 0, 40, 30);
        // Source and destination offsets differ in both directions, so a copy that ignored or
        // swapped either of them would fail.
        QTest::newRow("part of the frame, moved") << QPoint(5, 3) << QRect(2, 4, 20, 10);
        // Of the 40 by 30 pixels, 10 columns and 5 rows fall inside the window; the rest must be
        // clipped.
        QTest::newRow("past the window's edge") << QPoint(30, 25) << QRect(0, 0, 40, 30);
    }

    void xorCopyGoesIntoTheLayer()
    {
        QFETCH(QPoint, ptDest);
        QFETCH(QRect, rcSource);
        XorTestWindow window;
        window.resize(40, 30);
        window.show(); // a window is laid out, and its layer sized, once shown
        window.SetPicture(Gradient(window.size()));
        const QImage picture = window.GetPicture().copy();
        CWnd wnd;
        wnd.Attach(&window);
        CDC* pDC = wnd.GetDC();
        {
            // The block ends the frame, which was made compatible with pDC, before pDC is
            // released.
            PatternFrame frame(pDC, QSize(40, 30));
            QVERIFY(pDC->BitBlt(ptDest.x(), ptDest.y(), rcSource.width(), rcSource.height(), &frame.dc,
                                rcSource.x(), rcSource.y(), platform::SRCINVERT));
            const QImage& layer = window.GetOverlay();
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 40; ++x) {
                    // Maps a window pixel back to its source. In the second row, (6, 5) - (5, 3) +
                    // (2, 4) gives (3, 6).
                    const QPoint ptSource = QPoint(x, y) - ptDest + rcSource.topLeft();
                    const bool bCovered = QRect(ptDest, rcSource.size()).contains(x, y);
                    // The layer starts at zero, and zero XOR a colour is that colour, so a covered
                    // pixel equals its source. ptSource may lie outside the bitmap for uncovered
                    // pixels, and is read for covered ones alone.
                    const QRgb expected = bCovered ? ColourBits(frame.bitmap.GetImage().pixel(ptSource)) : 0;
                    QCOMPARE(ColourBits(layer.pixel(x, y)), expected);
                }
            }
            QVERIFY(window.GetShownPicture() != picture);
            // The same copy again takes it away; the picture below was never touched.
            pDC->BitBlt(ptDest.x(), ptDest.y(), rcSource.width(), rcSource.height(), &frame.dc, rcSource.x(),
                        rcSource.y(), platform::SRCINVERT);
            QCOMPARE(window.GetShownPicture(), picture);
            QCOMPARE(window.GetPicture(), picture);
        }
        wnd.ReleaseDC(pDC);
        wnd.Detach();
    }

    void windowsAreDrawnOnOnlyThroughTheirLayer()
    {
        XorTestWindow overlayWindow;
        overlayWindow.resize(8, 8);
        overlayWindow.show();
        QWidget plainWindow;
        plainWindow.resize(8, 8);
        CWnd wndOverlay;
        wndOverlay.Attach(&overlayWindow);
        CWnd wndPlain;
        wndPlain.Attach(&plainWindow);
        CDC* pOverlayDC = wndOverlay.GetDC();
        CDC* pPlainDC = wndPlain.GetDC();
        {
            PatternFrame frame(pOverlayDC, QSize(8, 8));
            // A plain QWidget has no overlay layer to take the XOR copy, so the call is refused.
            QVERIFY(!pPlainDC->BitBlt(0, 0, 8, 8, &frame.dc, 0, 0, platform::SRCINVERT));
            QVERIFY(!pOverlayDC->BitBlt(0, 0, 8, 8, nullptr, 0, 0, platform::BLACKNESS));
            // A window's context can't serve as the source of a copy; the accepted copies in these
            // tests read from a memory context.
            QVERIFY(!pOverlayDC->BitBlt(0, 0, 8, 8, pPlainDC, 0, 0, platform::SRCINVERT));
            QCOMPARE(pOverlayDC->SetPixel(1, 1, RGB(255, 255, 255)), platform::CLR_INVALID);
            QVERIFY(!pOverlayDC->SelectObject(&frame.bitmap));
            // The refused calls above must not have left a trace in the layer.
            const QImage empty = overlayWindow.GetOverlay().copy();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    QCOMPARE(ColourBits(empty.pixel(x, y)), QRgb(0));
            // A context kept past its window's end draws nothing rather than on freed memory.
            auto* pGone = new XorTestWindow;
            pGone->resize(8, 8);
            CWnd wndGone;
            wndGone.Attach(pGone);
            CDC* pGoneDC = wndGone.GetDC();
            delete pGone;
            QVERIFY(!pGoneDC->BitBlt(0, 0, 8, 8, &frame.dc, 0, 0, platform::SRCINVERT));
            // The context still has to be given back after its window has gone, or the count in
            // cleanup would be one too high.
            QCOMPARE(wndGone.ReleaseDC(pGoneDC), 1);
        }
        wndOverlay.ReleaseDC(pOverlayDC);
        wndPlain.ReleaseDC(pPlainDC);
        wndOverlay.Detach();
        wndPlain.Detach();
    }

    void bitmapsAndContextsEndInEitherOrder()
    {
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            auto* pBitmap = new CBitmap;
            pBitmap->CreateCompatibleBitmap(&dc, 4, 4);
            dc.SelectObject(pBitmap);
            // Unlike DeleteObject, which refuses while the bitmap is selected, the destructor
            // can't refuse, so the context has to let go of it.
            delete pBitmap; // the context falls back to its stock bitmap
            QCOMPARE(dc.SetPixel(0, 0, RGB(1, 1, 1)), platform::CLR_INVALID);
        }
        // Declared outside the block so that it outlives the context: the reverse of the order
        // above.
        CBitmap bitmap;
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            bitmap.CreateCompatibleBitmap(&dc, 4, 4);
            dc.SelectObject(&bitmap);
        }
        QVERIFY(bitmap.DeleteObject()); // no longer selected anywhere
    }

    void isWindowOnlyWhileTheWidgetLives()
    {
        auto* pWidget = new QWidget;
        // After the delete this is just an address. IsWindow has to answer from what it knows of
        // living widgets, without reading through the pointer.
        const QWidget* hWnd = pWidget;
        QVERIFY(platform::IsWindow(hWnd));
        delete pWidget;
        QVERIFY(!platform::IsWindow(hWnd));
        QVERIFY(!platform::IsWindow(nullptr));
    }

private:
    // The object count before the current test or data row, against which tests state their
    // expected numbers, such as one more for a window context.
    int m_nObjects = 0;
};

ZF_TEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
