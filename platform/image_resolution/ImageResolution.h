#pragma once
// How large a raster image is on the sheet: its pixels at the resolution the
// file itself states. The layout host places images by this reading and the
// page preview labels them by it, so the two always agree.

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QSizeF>

#include <utility>

namespace quillora {

// The resolution an image file states, in pixels per inch (x, y), or 0 0
// when it states none. Read from the file's own headers, wherever in the
// file they stand: JFIF or Exif for JPEG, pHYs for PNG, the resolution tags
// of TIFF, the header of BMP. `file` must be open and allow seeking; its
// position is left anywhere.
std::pair<double, double> statedResolution(QIODevice& file);
// The same over the bytes of a file, or as much of its start as is at hand.
std::pair<double, double> statedResolution(const QByteArray& bytes);

// The size, in points, at which an image of `pixels` is placed: its pixels at
// the stated resolution, or at 72 ppi when the file states none.
QSizeF placedSize(QSize pixels, std::pair<double, double> resolution);

}  // namespace quillora
