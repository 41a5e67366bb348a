// The damage check of placed JPEGs: stray bytes that writers leave between
// the segments before the picture pass; stray bytes inside or after the
// coded picture mean part of it is lost, and refuse the file.

#include "platform/layout_host/JpegCheck.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

using namespace quillora::host;

namespace {

// A small baseline JPEG with a restart marker after every row of blocks, so
// that its coded data has markers inside it.
QByteArray photo()
{
    constexpr int width = 64, height = 48;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    c.restart_in_rows = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(width * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x * 3)] = static_cast<unsigned char>(x * 4);
            row[std::size_t(x * 3 + 1)] = static_cast<unsigned char>(y * 5);
            row[std::size_t(x * 3 + 2)] = static_cast<unsigned char>((x * y) & 0xff);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// Where the marker segment `code` starts (its 0xFF), walking the segments
// from the start of the file; -1 when it is not there before the scan.
qsizetype segment(const QByteArray& b, unsigned char code)
{
    qsizetype i = 2;  // after SOI
    while (i + 4 <= b.size() && uchar(b[i]) == 0xFF) {
        const uchar m = uchar(b[i + 1]);
        if (m == code)
            return i;
        if (m == 0xDA)
            return -1;
        i += 2 + ((uchar(b[i + 2]) << 8) | uchar(b[i + 3]));
    }
    return -1;
}

// The first restart marker inside the coded data.
qsizetype restartMarker(const QByteArray& b)
{
    for (qsizetype i = segment(b, 0xDA); i + 1 < b.size(); ++i)
        if (uchar(b[i]) == 0xFF && uchar(b[i + 1]) >= 0xD0 && uchar(b[i + 1]) <= 0xD7)
            return i;
    return -1;
}

QByteArray inserted(QByteArray b, qsizetype at, const QByteArray& what)
{
    b.insert(at, what);
    return b;
}

}  // namespace

TEST(JpegCheck, PaddingBetweenSegmentsPassesStrayBytesInTheScanRefuse)
{
    const QByteArray good = photo();
    ASSERT_EQ(jpegDamage(good), "");
    ASSERT_GT(segment(good, 0xDB), 0);
    ASSERT_GT(segment(good, 0xDA), 0);
    ASSERT_GT(restartMarker(good), segment(good, 0xDA));
    ASSERT_EQ(good.right(2), QByteArray("\xFF\xD9", 2));

    const QByteArray junk(149, '\x55');
    QByteArray shorter = good;  // the frame header says half the height: half the scan is left over
    const qsizetype sof = segment(good, 0xC0);
    ASSERT_GT(sof, 0);
    shorter[sof + 6] = char(uchar(shorter[sof + 6]) / 2);

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* damage;
    };
    const Case cases[] = {
        // What cameras and editors write, and any decoder reads alike.
        {"zero bytes between two table segments", inserted(good, segment(good, 0xDB), QByteArray(4, '\0')), nullptr},
        {"junk just before the scan header", inserted(good, segment(good, 0xDA), junk), nullptr},
        {"fill bytes before a segment", inserted(good, segment(good, 0xC4), QByteArray(7, '\xFF')), nullptr},
        {"fill bytes before the end", inserted(good, good.size() - 2, QByteArray(5, '\xFF')), nullptr},
        {"data after the end of the picture", good + junk, nullptr},
        // A decoder that skips these bytes lost part of the scan.
        // (The decoder has read a few of the bytes ahead by then, so the
        // count it gives is a little less than what was put in.)
        {"junk after the scan", inserted(good, good.size() - 2, junk), "extraneous bytes before marker 0xd9"},
        {"junk before a restart marker", inserted(good, restartMarker(good), QByteArray(40, '\x42')),
         "extraneous bytes before marker 0xd"},
        {"scan longer than the picture", shorter, "extraneous bytes before marker 0x"},
    };
    for (const auto& c : cases) {
        const std::string damage = jpegDamage(c.bytes);
        if (!c.damage)
            EXPECT_EQ(damage, "") << c.what;
        else
            EXPECT_NE(damage.find(c.damage), std::string::npos) << c.what << ": " << damage;
    }
}
