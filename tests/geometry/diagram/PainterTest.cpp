#include "geometry/diagram/DiagramPainter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ZumenSakusei;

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
