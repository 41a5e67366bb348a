#include "geometry/diagram/DiagramPainter.h"
#include "geometry/diagram/Zumen.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace quillora::ZumenSakusei;

TEST(Painter, DrawsEachPrimitiveInItsColour)
{
    Drawing d;
    d.width = 101;
    d.height = 82;
    d.fill(colours::sheet, 0, 0, 100, 80);
    d.fill(colours::cell, 10, 10, 30, 40);
    d.outline(colours::cellOutline, 10, 10, 30, 40);
    d.line(colours::marks, 50, 5, 50, 60);
    d.outline(colours::plateOutline, 0, 0, 100, 80);
    const QImage img = paintDrawing(d);
    ASSERT_EQ(img.size(), QSize(101, 82));
    EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 255, 0));
    EXPECT_EQ(img.pixelColor(10, 20), QColor(255, 0, 255));
    EXPECT_EQ(img.pixelColor(40, 20), QColor(255, 0, 255));
    EXPECT_EQ(img.pixelColor(50, 30), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(70, 30), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(0, 40), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(100, 40), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(60, 80), QColor(0, 0, 255));
}

TEST(Painter, NoSizeMeansNoPictureAndHugePlatesAreScaledDown)
{
    for (double w : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        Drawing d;
        d.width = w;
        d.height = 100;
        EXPECT_TRUE(paintDrawing(d).isNull()) << w;
        d.width = 100;
        d.height = w;
        EXPECT_TRUE(paintDrawing(d).isNull()) << w;
    }
    EXPECT_EQ(pictureScale(3577, 2506), 1.0);

    // 2970 mm by 2100 mm at 4 px per mm: drawn smaller, not allocated whole.
    Drawing big;
    big.width = 11881;
    big.height = 8402;
    big.fill(colours::cell, 0, 0, 11880, 8400);
    big.outline(colours::plateOutline, 0, 0, 11880, 8400);
    const double s = pictureScale(big.width, big.height);
    EXPECT_LT(s, 1.0);
    const QImage img = paintDrawing(big);
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(double(img.width()) * img.height(), MaxPicturePixels);
    EXPECT_EQ(img.width(), int(11881 * s));
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(255, 255, 0));
    EXPECT_EQ(img.pixelColor(0, img.height() / 2), QColor(0, 0, 255));

    // A very long thin plate is held to the longest side.
    EXPECT_LE(100000 * pictureScale(100000, 50), MaxPictureSide);
}

namespace {

const uchar* memoryOf(const QImage& img) { return img.constBits(); }

Drawing plate(double w, double h)
{
    Drawing d;
    d.width = w + 1;
    d.height = h + 2;
    d.fill(colours::sheet, 0, 0, w, h);
    d.fill(colours::cell, 10, 10, w - 20, h - 20);
    d.outline(colours::plateOutline, 0, 0, w, h);
    return d;
}

}  // namespace

TEST(PictureBuffers, APictureStillHeldIsNeverPaintedOver)
{
    PictureBuffers pool;
    // The operator types into the page width: each redraw has a new size,
    // while the box still shows the previous picture.
    QImage shown = paintDrawing(plate(400, 300), &pool);
    ASSERT_FALSE(shown.isNull());
    const QImage before = shown.copy();
    const uchar* first = memoryOf(shown);

    QImage next = paintDrawing(plate(420, 300), &pool);
    ASSERT_EQ(next.size(), QSize(421, 302));
    EXPECT_NE(memoryOf(next), first);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(next.pixelColor(420, 150), QColor(0, 0, 255));
    EXPECT_EQ(next.pixelColor(200, 150), QColor(255, 255, 0));

    // The box lets go of the old picture: its memory serves the next size.
    shown = next;
    next = QImage();
    const uchar* second = memoryOf(shown);
    QImage third = paintDrawing(plate(430, 300), &pool);
    EXPECT_EQ(memoryOf(third), first);
    EXPECT_EQ(pool.blocksMade(), 2);
    EXPECT_EQ(third.pixelColor(430, 150), QColor(0, 0, 255));
    EXPECT_EQ(third.pixelColor(425, 150), QColor(255, 255, 255));

    // A copy kept anywhere holds the memory as well.
    const QImage elsewhere = shown;
    shown = third;
    third = QImage();
    QImage fourth = paintDrawing(plate(410, 300), &pool);
    EXPECT_NE(memoryOf(fourth), second);
    EXPECT_NE(memoryOf(fourth), memoryOf(shown));
    EXPECT_EQ(memoryOf(elsewhere), second);
    EXPECT_EQ(elsewhere.pixelColor(420, 150), QColor(0, 0, 255));
    // Held at once: the one on display, the copy, the new one; a fourth
    // picture held at the same time is not pooled but still made.
    EXPECT_EQ(pool.blocksKept(), 3);
    const QImage extra = paintDrawing(plate(400, 300), &pool);
    EXPECT_FALSE(extra.isNull());
    EXPECT_EQ(pool.blocksKept(), 3);
}

TEST(PictureBuffers, GivesBackMemoryFarLargerThanNeededAndOutlivesThePool)
{
    auto pool = std::make_unique<PictureBuffers>();
    {
        // A mistyped huge plate, then a normal one: the big block goes back.
        const QImage big = pool->take(2000, 2000, QImage::Format_RGB32);
        ASSERT_FALSE(big.isNull());
    }
    QImage small = pool->take(200, 100, QImage::Format_RGB32);
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(pool->blocksMade(), 2);
    EXPECT_EQ(pool->blocksKept(), 1);
    EXPECT_EQ(small.bytesPerLine(), 800);

    // A picture handed out stays good after the pool is gone.
    pool.reset();
    small.fill(QColor(255, 0, 255));
    EXPECT_EQ(small.pixelColor(199, 99), QColor(255, 0, 255));
    small = QImage();

    PictureBuffers other;
    EXPECT_TRUE(other.take(0, 10, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(other.take(10, -1, QImage::Format_RGB32).isNull());
}

TEST(PictureBuffers, TheSameDrawingAgainIsANewPicture)
{
    // Every redraw paints anew, also of what is on display already; the
    // picture on display is left as it is.
    PictureBuffers pool;
    QImage shown = paintDrawing(plate(400, 300), &pool);
    ASSERT_FALSE(shown.isNull());
    const QImage again = paintDrawing(plate(400, 300), &pool);
    EXPECT_NE(memoryOf(again), memoryOf(shown));
    EXPECT_EQ(again, shown);
    shown.fill(Qt::red);
    EXPECT_EQ(paintDrawing(plate(400, 300), &pool).pixelColor(200, 150), QColor(255, 255, 0));
}

TEST(Painter, AnyNumberOfThreadsPaintsTheSamePicture)
{
    // The picture is painted in bands of rows side by side; items that
    // straddle the bands' edges must come out as one pass would paint them.
    QImage page(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(30 * x, 50 * y, 90));
    QImage glass(4, 4, QImage::Format_ARGB32_Premultiplied);
    glass.fill(qRgba(0, 0, 80, 128));

    Drawing d;
    d.width = 181;
    d.height = 403;
    d.fill(colours::sheet, 0, 0, 180, 400);
    d.fill(colours::cell, 10.4, 9.6, 120.5, 300.2);
    d.outline(colours::cellOutline, 10.4, 9.6, 120.5, 300.2);
    d.picture(colours::marks, 20.3, 17.7, 90.1, 270.9, "p1", page);  // rows repeat across band edges
    d.fill(colours::cell, 60, 100, -30, 45);                         // over the picture, negative width
    d.fill(colours::plateOutline, 0, 390, 500, 500);                 // partly outside the picture
    d.line(colours::marks, 5, 5, 170, 395);
    d.picture(colours::marks, 100, 200, 60, 100, "p2", page);  // after a line
    d.fill(colours::cellOutline, 140, 50, 20, 20);
    d.picture(colours::marks, 0, 0, 180, 400, "glass", glass);  // translucent, over everything
    d.outline(colours::plateOutline, 0, 0, 180, 400);

    const QImage one = paintDrawing(d, nullptr, 1);
    ASSERT_EQ(one.size(), QSize(181, 403));
    for (int threads : {2, 3, 4, 8})
        EXPECT_EQ(paintDrawing(d, nullptr, threads), one) << threads << " threads";

    // The sheet diagrams themselves.
    for (int layout : {1, 3, 5}) {
        quillora::Session s;
        s.form.setIndex("ruvuvora", layout);
        setSheetGrid(s.zumen, layout);
        s.form.setText("PageX", "100.3");
        s.form.setText("PageY", "150.7");
        const Drawing sheet = drawSheet(s, updateSheetGeometry(s), Pictograms::shared());
        EXPECT_EQ(paintDrawing(sheet, nullptr, 4), paintDrawing(sheet, nullptr, 1)) << "layout " << layout;
    }
}
