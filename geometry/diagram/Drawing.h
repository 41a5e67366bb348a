#pragma once
// The sheet diagram as a list of drawing primitives in diagram pixels
// (4 per millimetre, origin at the plate's top-left corner, y downwards).
// Tests read the list; one painter backend turns it into a picture.

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace quillora::ZumenSakusei {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour sheet{255, 255, 255};
inline constexpr Colour cell{255, 255, 0};
inline constexpr Colour cellOutline{255, 0, 255};
inline constexpr Colour marks{0, 0, 0};
inline constexpr Colour plateOutline{0, 0, 255};
}  // namespace colours

struct Primitive {
    enum class Kind { Fill, Outline, Line, Picture };
    Kind kind = Kind::Fill;
    Colour colour;
    // Fill, Outline, Picture: the rectangle left, top, width, height.
    // Line: from (x, y) to (x2, y2).
    double x = 0, y = 0, w = 0, h = 0;
    double x2 = 0, y2 = 0;
    QString picture;  // Picture: the pictogram's name ("p1" ...)
    QImage image;     // Picture: the loaded pictogram (shared, never changed)
};

// One sheet side being drawn: the picture's size in diagram pixels and what
// goes into it, in drawing order.
struct Drawing {
    // The picture's size in diagram pixels; 0 × 0 when the plate has no
    // size and there is no picture at all.
    double width = 0;
    double height = 0;
    std::vector<Primitive> items;

    void fill(Colour c, double x, double y, double w, double h);
    void outline(Colour c, double x, double y, double w, double h);
    void line(Colour c, double x1, double y1, double x2, double y2);
    void picture(Colour c, double x, double y, double w, double h, const QString& name, const QImage& image);

    std::vector<Primitive> linesOnly() const;
};

}  // namespace quillora::ZumenSakusei
