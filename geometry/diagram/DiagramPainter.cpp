#include "geometry/diagram/DiagramPainter.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace ZumenSakusei {

namespace {

QColor qcolour(Colour c) { return QColor(c.r, c.g, c.b); }

bool finite(const Primitive& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.w) && std::isfinite(p.h)
           && std::isfinite(p.x2) && std::isfinite(p.y2);
}

}  // namespace

double pictureScale(double width, double height)
{
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return 0;
    double s = 1;
    const double side = std::max(width, height);
    if (side > MaxPictureSide)
        s = MaxPictureSide / side;
    if (width * s * height * s > MaxPicturePixels)
        s = std::sqrt(MaxPicturePixels / (width * height));
    return s;
}

QImage paintDrawing(const Drawing& d)
{
    const double s = pictureScale(d.width, d.height);
    if (s <= 0)
        return {};
    const int w = std::max(1, int(std::trunc(d.width * s)));
    const int h = std::max(1, int(std::trunc(d.height * s)));
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.fill(Qt::white);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (s != 1)
        p.scale(s, s);
    for (const Primitive& item : d.items) {
        if (!finite(item))
            continue;
        switch (item.kind) {
        case Primitive::Kind::Fill:
            p.fillRect(QRectF(item.x, item.y, item.w, item.h), qcolour(item.colour));
            break;
        case Primitive::Kind::Outline:
            p.setPen(QPen(qcolour(item.colour), 0));  // one pixel wide at any scale
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(item.x, item.y, item.w, item.h));
            break;
        case Primitive::Kind::Line:
            p.setPen(QPen(qcolour(item.colour), 0));
            p.drawLine(QLineF(item.x, item.y, item.x2, item.y2));
            break;
        case Primitive::Kind::Picture:
            if (!item.image.isNull())
                p.drawImage(QRectF(item.x, item.y, item.w, item.h), item.image, QRectF(item.image.rect()));
            break;
        }
    }
    p.end();
    return img;
}

}  // namespace ZumenSakusei
