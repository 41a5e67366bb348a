#pragma once
// Turns a drawing into a raster picture with Qt's painter on an image: no
// display needed.

#include "geometry/diagram/Drawing.h"

#include <QImage>

namespace ZumenSakusei {

// A plate so large that its picture would exceed these (a mistyped 2970 mm,
// say) is drawn at a reduced scale; the picture is only ever shown shrunk
// to the diagram box, so nothing of value is lost.
inline constexpr double MaxPictureSide = 16384;
inline constexpr double MaxPicturePixels = 32.0 * 1024 * 1024;

// The scale the picture of a width × height drawing is painted at: 1, or
// less for an oversized plate.
double pictureScale(double width, double height);

// The picture of the drawing; a null image when the drawing has no size.
QImage paintDrawing(const Drawing& d);

}  // namespace ZumenSakusei
