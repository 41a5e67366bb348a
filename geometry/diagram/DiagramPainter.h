#pragma once
// Turns a drawing into a raster picture with Qt's painter on an image: no
// display needed.

#include "geometry/diagram/Drawing.h"

#include <QImage>

#include <memory>
#include <vector>

namespace quillora::ZumenSakusei {

// A plate so large that its picture would exceed these (a mistyped 2970 mm,
// say) is drawn at a reduced scale; the picture is only ever shown shrunk
// to the diagram box, so nothing of value is lost.
inline constexpr double MaxPictureSide = 16384;
inline constexpr double MaxPicturePixels = 32.0 * 1024 * 1024;

// The scale the picture of a width × height drawing is painted at: 1, or
// less for an oversized plate.
double pictureScale(double width, double height);

// Picture memory kept between redraws. A redraw on every keystroke makes a
// picture of many megabytes, and its size changes whenever the operator
// types into a length; taking fresh memory from the system each time (and
// faulting its pages in) costs far more than the painting. So the pictures
// are built over blocks of raw memory kept here, each a little larger than
// the picture that first needed it, so that a somewhat larger picture fits
// too. A block is in use from the moment it is handed out until the last
// copy of that picture is gone (the diagram box keeps the picture it shows
// until the next one replaces it), so a picture still held anywhere is
// never painted over. Blocks outlive the pool while a picture holds them.
class PictureBuffers {
public:
    PictureBuffers() = default;
    PictureBuffers(const PictureBuffers&) = delete;
    PictureBuffers& operator=(const PictureBuffers&) = delete;
    ~PictureBuffers();

    // An image of that size and format that nobody else holds; its pixels
    // hold whatever the memory held. A null image when it cannot be made.
    QImage take(int width, int height, QImage::Format format);
    // Blocks taken from the system so far, and blocks now kept.
    int blocksMade() const { return made_; }
    int blocksKept() const { return int(blocks_.size()); }

    static PictureBuffers& shared();

private:
    struct Block;
    static void release(void* holder);  // Qt calls it when a picture's last copy goes
    std::vector<std::shared_ptr<Block>> blocks_;
    int made_ = 0;
};

// The threads a picture is painted on when the caller names none.
int paintThreads();

// The picture of the drawing; a null image when the drawing has no size.
// The pixels are painted on up to threads threads (paintThreads() when 0);
// the picture is the same on any number.
QImage paintDrawing(const Drawing& d, PictureBuffers* buffers = nullptr, int threads = 0);

}  // namespace quillora::ZumenSakusei
