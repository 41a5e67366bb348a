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

// Picture memory kept between redraws. A redraw on every keystroke makes a
// picture of many megabytes; taking fresh memory from the system each time
// costs more than the painting. A buffer is reused only once nobody else
// holds it (the diagram box lets go of the picture before last), so a
// picture handed out is never painted over.
class PictureBuffers {
public:
    // An image of that size and format that nobody else holds (its content
    // is whatever it held): a free kept one, else a new one.
    QImage take(int width, int height, QImage::Format format);
    // Keeps a reference to a finished picture, to reuse its memory once
    // everybody else has let go of it.
    void keep(const QImage& picture);
    static PictureBuffers& shared();

private:
    QImage slots_[2];
    int next_ = 0;
};

// The picture of the drawing; a null image when the drawing has no size.
QImage paintDrawing(const Drawing& d, PictureBuffers* buffers = nullptr);

}  // namespace ZumenSakusei
