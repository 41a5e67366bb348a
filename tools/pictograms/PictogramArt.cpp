#include "tools/pictograms/PictogramArt.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <array>

namespace quillora::pictogram_art {

namespace {

// Segments of a seven-segment digit: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
constexpr std::array<const char*, 10> kSegments{"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

void drawDigit(QPainter& p, int digit, const QRectF& box)
{
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const double m = (t + b) / 2;
    if (digit == 1) {
        // A plain stroke with a flag reads as "1" better than two segments.
        const double x = (l + r) / 2 + box.width() * 0.1;
        p.drawLine(QLineF(x, t, x, b));
        p.drawLine(QLineF(x, t, x - box.width() * 0.42, t + box.height() * 0.22));
        return;
    }
    for (const char* s = kSegments[std::size_t(digit)]; *s; ++s) {
        switch (*s) {
        case 'a': p.drawLine(QLineF(l, t, r, t)); break;
        case 'b': p.drawLine(QLineF(r, t, r, m)); break;
        case 'c': p.drawLine(QLineF(r, m, r, b)); break;
        case 'd': p.drawLine(QLineF(l, b, r, b)); break;
        case 'e': p.drawLine(QLineF(l, m, l, b)); break;
        case 'f': p.drawLine(QLineF(l, t, l, m)); break;
        case 'g': p.drawLine(QLineF(l, m, r, m)); break;
        }
    }
}

void drawUprightPage(QPainter& p, int number)
{
    // The page fills the whole picture, so the picture is opaque and the
    // diagram can lay it straight over its cell.
    const QRectF page(4, 4, 392, 392);
    p.setPen(QPen(QColor(40, 40, 40), 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawRect(page);

    // The head: a band across the top with an arrow pointing out of the page.
    const QRectF band(8, 8, 384, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(headBandColour());
    p.drawRect(band);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(200, 24), QPointF(160, 82), QPointF(240, 82)}));

    // The page number, centred below the band.
    const QString digits = QString::number(number);
    const int n = int(digits.size());
    const double h = 196, w = n == 1 ? 112 : 92, gap = 40, stroke = 24;
    const double total = n * w + (n - 1) * gap;
    const double top = 136;
    double left = 200 - total / 2;
    p.setPen(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (QChar c : digits) {
        drawDigit(p, c.digitValue(), QRectF(left, top, w, h));
        left += w + gap;
    }
    // A rule under the number, as a page foot would carry it.
    p.setPen(QPen(QColor(120, 120, 120), 8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QLineF(120, 362, 280, 362));
}

}  // namespace

QImage drawPictogram(char letter, int number)
{
    double angle = 0;
    switch (letter) {
    case 'p': angle = 0; break;
    case 'n': angle = 180; break;
    case 'l': angle = -90; break;  // counter-clockwise on screen: head to the left
    case 'r': angle = 90; break;   // clockwise on screen: head to the right
    default: return {};
    }
    QImage img(Size, Size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(Size / 2.0, Size / 2.0);
    p.rotate(angle);
    p.translate(-Size / 2.0, -Size / 2.0);
    drawUprightPage(p, number);
    p.end();
    return img;
}

}  // namespace quillora::pictogram_art
