// The resolution an image file states, as the layout host and the preview
// both read it: taken when a picture can have it, kept as stated when none
// can, none when the file states none.

#include "platform/image_resolution/ImageResolution.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace quillora;

namespace {

QByteArray bytes(std::initializer_list<unsigned> list)
{
    QByteArray b;
    for (unsigned v : list)
        b.append(char(v & 0xFF));
    return b;
}

QByteArray be32(quint32 v) { return bytes({v >> 24, v >> 16, v >> 8, v}); }
QByteArray le32(quint32 v) { return bytes({v, v >> 8, v >> 16, v >> 24}); }

// A PNG up to its picture data, stating `x` by `y` pixels per metre.
QByteArray png(quint32 x, quint32 y)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + QByteArray(17, '\0') + be32(9) + "pHYs" + be32(x) +
           be32(y) + bytes({1}) + QByteArray(4, '\0') + be32(0) + "IDAT" + QByteArray(4, '\0');
}

// A JPEG up to its scan, with a JFIF header of `units` (1 per inch, 2 per
// centimetre) and densities `x` by `y`.
QByteArray jfif(unsigned units, unsigned x, unsigned y)
{
    return bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16}) + QByteArray("JFIF\0", 5) +
           bytes({1, 2, units, x >> 8, x, y >> 8, y, 0, 0}) + bytes({0xFF, 0xDA});
}

// A little-endian TIFF structure whose one directory states the resolution
// as the rationals xn/xd and yn/yd in `unit` (2 inch, 3 centimetre, 1 none).
QByteArray tiff(quint32 xn, quint32 xd, quint32 yn, quint32 yd, unsigned unit = 2)
{
    // Header, count of entries, three entries, no next directory; the
    // rationals follow at 50 and 58.
    const QByteArray head = bytes({'I', 'I', 42, 0}) + le32(8) + bytes({3, 0});
    const QByteArray across = bytes({26, 1, 5, 0}) + le32(1) + le32(50);       // 282 XResolution
    const QByteArray down = bytes({27, 1, 5, 0}) + le32(1) + le32(58);         // 283 YResolution
    const QByteArray unitEntry = bytes({40, 1, 3, 0}) + le32(1) + le32(unit);  // 296 ResolutionUnit
    return head + across + down + unitEntry + le32(0) + le32(xn) + le32(xd) + le32(yn) + le32(yd);
}

// A JPEG with no JFIF density but an Exif block holding `tiff`.
QByteArray exif(const QByteArray& tiff)
{
    const int length = 2 + 6 + int(tiff.size());
    return bytes({0xFF, 0xD8, 0xFF, 0xE1, unsigned(length) >> 8, unsigned(length)}) + QByteArray("Exif\0\0", 6) + tiff +
           bytes({0xFF, 0xDA});
}

// A BMP header stating `x` by `y` pixels per metre (signed in the file).
QByteArray bmp(qint32 x, qint32 y)
{
    return "BM" + QByteArray(12, '\0') + le32(40) + QByteArray(20, '\0') + le32(quint32(x)) + le32(quint32(y));
}

}  // namespace

TEST(ImageResolution, APictureHasOneToAHundredThousandPixelsPerInch)
{
    struct Case {
        const char* name;
        QByteArray file;
        double x, y;             // pixels per inch taken; 0 0 for none
        const char* impossible;  // as stated, when no picture has it
    };
    // Laid out by hand, one case to a row; the formatter would put every
    // value of a long row on a line of its own.
    // clang-format off
    const Case cases[] = {
        // Ordinary resolutions, as before.
        {"png 300 ppi",                png(11811, 11811),              300,     300,     nullptr},
        {"png 150 by 300 ppi",         png(5906, 11811),               150.01,  300,     nullptr},
        {"jpeg 350 dpi",               jfif(1, 350, 350),              350,     350,     nullptr},
        {"jpeg 1 dpi (lowest taken)",  jfif(1, 1, 1),                  1,       1,       nullptr},
        {"jpeg 65535 dpi (its most)",  jfif(1, 65535, 65535),          65535,   65535,   nullptr},
        {"jpeg 100 per cm",            jfif(2, 100, 100),              254,     254,     nullptr},
        {"exif 72 ppi",                exif(tiff(72, 1, 72, 1)),       72,      72,      nullptr},
        {"tiff 1200 ppi",              tiff(1200, 1, 1200, 1),         1200,    1200,    nullptr},
        {"tiff 4800 per cm",           tiff(4800, 1, 4800, 1, 3),      12192,   12192,   nullptr},
        {"tiff 100000 ppi (highest)",  tiff(100000, 1, 100000, 1),     100000,  100000,  nullptr},
        {"bmp 3780 per metre",         bmp(3780, 3780),                96.01,   96.01,   nullptr},
        {"png 40 per metre",           png(40, 40),                    1.016,   1.016,   nullptr},
        // None stated, or zero: 72 ppi when placed, as before.
        {"png zero",                   png(0, 11811),                  0,       0,       nullptr},
        {"jpeg zero",                  jfif(1, 0, 0),                  0,       0,       nullptr},
        {"jpeg aspect only",           jfif(0, 1, 1),                  0,       0,       nullptr},
        {"tiff zero",                  tiff(0, 1, 0, 1),               0,       0,       nullptr},
        {"tiff no unit",               tiff(4294967295u, 1, 1, 1, 1),  0,       0,       nullptr},
        {"bmp zero",                   bmp(0, 0),                      0,       0,       nullptr},
        {"gif",                        QByteArray("GIF89a") + QByteArray(20, '\0'), 0, 0, nullptr},
        // Stated, and no picture has it: on either axis, in every format.
        {"png across and down",        png(4294967295u, 1),            0,       0,       "横4294967295 縦1 ピクセル/メートル"},
        {"png down only",              png(11811, 1),                  0,       0,       "横11811 縦1 ピクセル/メートル"},
        {"png 1 per metre",            png(1, 1),                      0,       0,       "1 ピクセル/メートル"},
        {"png just under 1 ppi",       png(39, 39),                    0,       0,       "39 ピクセル/メートル"},
        {"png just over 100000 ppi",   png(3937008, 3937008),          0,       0,       "3937008 ピクセル/メートル"},
        {"jpeg 65535 per cm",          jfif(2, 65535, 65535),          0,       0,       "65535 ピクセル/センチメートル"},
        {"jpeg across only, per cm",   jfif(2, 50000, 118),            0,       0,       "横50000 縦118 ピクセル/センチメートル"},
        {"exif huge",                  exif(tiff(4294967295u, 1, 4294967295u, 1)), 0, 0, "4294967295 ピクセル/インチ"},
        {"tiff a hundredth ppi",       tiff(1, 100, 1, 100),           0,       0,       "0.01 ピクセル/インチ"},
        // A fraction is written with up to four decimals, never in exponent
        // form: the smallest a TIFF rational states is said to be below them.
        {"tiff a third ppi",           tiff(1, 3, 1, 3),               0,       0,       "0.3333 ピクセル/インチ"},
        {"tiff a ten-thousandth ppi",  tiff(1, 10000, 1, 10000),       0,       0,       "0.0001 ピクセル/インチ"},
        {"tiff just below that",       tiff(1, 10001, 1, 10001),       0,       0,       "0.0001未満 ピクセル/インチ"},
        {"tiff smallest ppi",          tiff(1, 4294967295u, 1, 4294967295u), 0, 0,       "0.0001未満 ピクセル/インチ"},
        {"exif smallest ppi",          exif(tiff(1, 4294967295u, 1, 4294967295u)), 0, 0, "0.0001未満 ピクセル/インチ"},
        {"tiff smallest down only",    tiff(300, 1, 1, 4294967295u),   0,       0,       "横300 縦0.0001未満 ピクセル/インチ"},
        {"tiff smallest per cm",       tiff(1, 4294967295u, 1, 4294967295u, 3), 0, 0,    "0.0001未満 ピクセル/センチメートル"},
        {"tiff huge halves",           tiff(4294967295u, 2, 4294967295u, 2), 0, 0,       "2147483647.5 ピクセル/インチ"},
        {"tiff huge fraction",         tiff(4294967295u, 3, 4294967295u, 3), 0, 0,       "1431655765 ピクセル/インチ"},
        {"tiff down only",             tiff(300, 1, 1000000, 1),       0,       0,       "横300 縦1000000 ピクセル/インチ"},
        {"tiff per cm",                tiff(50000, 1, 50000, 1, 3),    0,       0,       "50000 ピクセル/センチメートル"},
        {"bmp huge",                   bmp(2147483647, 2147483647),    0,       0,       "2147483647 ピクセル/メートル"},
        {"bmp negative",               bmp(-1, -1),                    0,       0,       "-1 ピクセル/メートル"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const StatedResolution r = statedResolution(c.file);
        EXPECT_EQ(r.impossible, QString::fromUtf8(c.impossible ? c.impossible : "")) << c.name;
        EXPECT_EQ(r.isImpossible(), c.impossible != nullptr) << c.name;
        EXPECT_NEAR(r.x, c.x, 0.01) << c.name;
        EXPECT_NEAR(r.y, c.y, 0.01) << c.name;
    }
}

TEST(ImageResolution, AnImpossibleResolutionGivesNoSize)
{
    // Placed, an image stating none is 72 ppi; one stating an impossible
    // resolution has no size at all, so that nothing places it by mistake.
    EXPECT_EQ(placedSize(QSize(144, 72), statedResolution(png(0, 0))), QSizeF(144, 72));
    EXPECT_EQ(placedSize(QSize(600, 300), statedResolution(tiff(300, 1, 150, 1))), QSizeF(144, 144));
    EXPECT_TRUE(placedSize(QSize(144, 72), statedResolution(png(4294967295u, 1))).isEmpty());
}
