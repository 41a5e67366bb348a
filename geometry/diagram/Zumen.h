#pragma once
// ZumenSakusei.Zumen: the live diagram of one sheet side. It computes the
// sheet geometry (which writes the four size labels), then draws the plate,
// one cell per page slot with its pictogram, the mark lines and the plate
// outline, and paints the picture.

#include "engine/Session.h"
#include "geometry/Geometry.h"
#include "geometry/diagram/DiagramPainter.h"
#include "geometry/diagram/Drawing.h"
#include "geometry/diagram/Pictograms.h"

#include <QImage>

namespace quillora::ZumenSakusei {

struct SheetDiagram {
    SheetGeometry geometry;  // the values of this redraw
    Drawing drawing;         // what the picture shows, in diagram pixels
    // The picture: (plateW + 1) × (plateH + 2) pixels, or smaller for an
    // oversized plate (see scale). Null when the plate has no size.
    QImage picture;
    double scale = 0;  // picture pixels per diagram pixel
};

// The drawing of one sheet side for geometry g, without painting it.
// Reads the layout and the binding choices from the form, and the grid from
// the session; refills the panel narrowing scratch for the folded layouts.
Drawing drawSheet(quillora::Session& s, const SheetGeometry& g, Pictograms& store);

// The whole redraw: geometry and labels first, then the drawing and its
// picture. A plate of zero or negative width or height makes no picture;
// the labels are written all the same.
SheetDiagram Zumen(quillora::Session& s, Pictograms& store = Pictograms::shared(),
                   PictureBuffers& buffers = PictureBuffers::shared());

}  // namespace quillora::ZumenSakusei
