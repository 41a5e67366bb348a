/*
 * Each call appends one primitive to the list, so the painter draws them in call order with later
 * items over earlier ones; linesOnly reads the Line items back out.
 */
#include "geometry/diagram/Drawing.h"

namespace quillora::ZumenSakusei {

void Drawing::fill(Colour c, double x, double y, double w, double h)
{
    // Fill and Outline leave the end point at 0 and the name and image empty.
    items.push_back({Primitive::Kind::Fill, c, x, y, w, h, 0, 0, {}, {}});
}

void Drawing::outline(Colour c, double x, double y, double w, double h)
{
    items.push_back({Primitive::Kind::Outline, c, x, y, w, h, 0, 0, {}, {}});
}

void Drawing::line(Colour c, double x1, double y1, double x2, double y2)
{
    // A line keeps its end point in x2 and y2, with w and h left at 0.
    items.push_back({Primitive::Kind::Line, c, x1, y1, 0, 0, x2, y2, {}, {}});
}

void Drawing::picture(Colour c, double x, double y, double w, double h, const QString& name, const QImage& image)
{
    items.push_back({Primitive::Kind::Picture, c, x, y, w, h, 0, 0, name, image});
}

// Copies the Line items in drawing order; the result is empty when there are none.
std::vector<Primitive> Drawing::linesOnly() const
{
    std::vector<Primitive> out;
    for (const Primitive& p : items)
        if (p.kind == Primitive::Kind::Line)
            out.push_back(p);
    return out;
}

}  // namespace quillora::ZumenSakusei
