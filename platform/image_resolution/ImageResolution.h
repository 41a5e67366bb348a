#pragma once
// How large a raster image is on the sheet: its pixels at the resolution the
// file itself states. The layout host places images by this reading and the
// page preview labels them by it, so the two always agree.

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace quillora {

// The range of resolutions a real picture has, in pixels per inch, on each
// axis. Scanners reach a few thousand ppi, the finest drum scanners some
// ten thousand; 100,000 ppi is a pixel of a quarter of a micrometre, finer
// than light can resolve. At 1 ppi a picture of a thousand pixels is already
// 25 metres wide. A value outside is a damaged or garbled header, not a
// picture.
constexpr double kMinPixelsPerInch = 1;
constexpr double kMaxPixelsPerInch = 100000;

// What an image file states of its resolution.
struct StatedResolution {
    // Pixels per inch across and down; 0 0 when the file states none, or
    // states one that no picture has.
    double x = 0, y = 0;
    // When the file states a resolution outside the range above, on either
    // axis: what it states, in its own unit ("4294967295 ピクセル/メートル",
    // "横4294967295 縦1 ピクセル/メートル" when the axes differ; a fraction
    // with up to four decimals, "0.0001未満" below them); empty otherwise.
    QString impossible;
    bool isImpossible() const { return !impossible.isEmpty(); }
};

// The resolution an image file states. Read from the file's own headers,
// wherever in the file they stand: JFIF or Exif for JPEG, pHYs for PNG, the
// resolution tags of TIFF, the header of BMP. A missing or zero value is no
// resolution stated. `file` must be open and allow seeking; its position is
// left anywhere.
StatedResolution statedResolution(QIODevice& file);
// The same over the bytes of a file, or as much of its start as is at hand.
StatedResolution statedResolution(const QByteArray& bytes);

// The size, in points, at which an image of `pixels` is placed: its pixels at
// the stated resolution, or at 72 ppi when the file states none. An
// impossible resolution gives no size at all (an empty QSizeF): such an image
// is refused, not placed.
QSizeF placedSize(QSize pixels, const StatedResolution& resolution);

}  // namespace quillora
