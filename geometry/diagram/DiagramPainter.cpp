#include "geometry/diagram/DiagramPainter.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <memory>
#include <new>
#include <cmath>
#include <vector>

namespace ZumenSakusei {

namespace {

QColor qcolour(Colour c) { return QColor(c.r, c.g, c.b); }

bool finite(const Primitive& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.w) && std::isfinite(p.h)
           && std::isfinite(p.x2) && std::isfinite(p.y2);
}

// A pixel belongs to a rectangle when its centre lies inside it: the pixel
// edge of a coordinate v is ceil(v - 0.5). Far-off coordinates are held to a
// range that integers can carry; they lie outside the picture either way.
int edge(double v)
{
    return int(std::clamp(std::ceil(v - 0.5), -1073741824.0, 1073741824.0));
}

// The pixels of a rectangle of the drawing, at scale s.
QRect pixels(double x, double y, double w, double h, double s)
{
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const int l = edge(x * s), t = edge(y * s), r = edge((x + w) * s), b = edge((y + h) * s);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));  // empty when r <= l or b <= t
}

bool opaquePicture(const Primitive& p)
{
    return p.kind == Primitive::Kind::Picture && !p.image.isNull() && p.image.format() == QImage::Format_RGB32;
}

// The pixels an item paints over completely: fills are opaque, and so are
// pictures without an alpha channel.
QRect covered(const Primitive& p, double s)
{
    if (!finite(p) || !(p.kind == Primitive::Kind::Fill || opaquePicture(p)))
        return {};
    return pixels(p.x, p.y, p.w, p.h, s);
}

// Lays an opaque picture, stretched by the nearest-pixel rule, into the
// pixels of its target: each source row is stretched once and then copied
// to the further rows it covers, far faster than a general scaled blit when
// the picture is enlarged.
void stretchOpaque(QImage& img, const QImage& src, const QRect& target, double x, double y, double w, double h)
{
    const QRect area = target & img.rect();
    if (area.isEmpty() || !(w > 0) || !(h > 0))
        return;
    const double fx = src.width() / w, fy = src.height() / h;
    std::vector<int> column(std::size_t(area.width()));
    for (int i = 0; i < area.width(); ++i)
        column[std::size_t(i)] = std::clamp(int((area.left() + i + 0.5 - x) * fx), 0, src.width() - 1);
    int lastRow = -1;
    const quint32* lastLine = nullptr;
    for (int py = area.top(); py <= area.bottom(); ++py) {
        const int row = std::clamp(int((py + 0.5 - y) * fy), 0, src.height() - 1);
        quint32* line = reinterpret_cast<quint32*>(img.scanLine(py)) + area.left();
        if (row == lastRow) {
            std::copy(lastLine, lastLine + area.width(), line);
        } else {
            const quint32* from = reinterpret_cast<const quint32*>(src.constScanLine(row));
            for (int i = 0; i < area.width(); ++i)
                line[i] = from[column[std::size_t(i)]] | 0xff000000u;
            lastRow = row;
        }
        lastLine = line;
    }
}

bool samePrimitive(const Primitive& a, const Primitive& b)
{
    return a.kind == b.kind && a.colour == b.colour && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.x2 == b.x2 && a.y2 == b.y2 && a.picture == b.picture && a.image.cacheKey() == b.image.cacheKey();
}

bool sameDrawing(const Drawing& a, const Drawing& b)
{
    return a.width == b.width && a.height == b.height &&
           std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), samePrimitive);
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

// One block of picture memory, in use while a picture built over it lives.
struct PictureBuffers::Block {
    std::unique_ptr<uchar[]> memory;
    std::size_t capacity = 0;
    bool inUse = false;
};

namespace {

// More blocks than this are not kept: a redraw needs one for the picture on
// display and one for the picture being painted.
constexpr std::size_t MaxBlocksKept = 3;

}  // namespace

PictureBuffers::~PictureBuffers() = default;

void PictureBuffers::release(void* holder)
{
    auto* block = static_cast<std::shared_ptr<Block>*>(holder);
    (*block)->inUse = false;
    delete block;
}

QImage PictureBuffers::take(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return {};
    // Scan lines padded to 32 bits, as Qt lays out its own images.
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const std::size_t needed = std::size_t(bytesPerLine) * std::size_t(height);

    // A free block fits when it holds the picture without being more than
    // twice its size; free blocks that do not fit belong to sizes the
    // operator has moved away from and are given back.
    auto fits = [&](const std::shared_ptr<Block>& b) { return b->capacity >= needed && b->capacity / 2 <= needed; };
    std::erase_if(blocks_, [&](const std::shared_ptr<Block>& b) { return !b->inUse && !fits(b); });
    std::shared_ptr<Block> block;
    for (const std::shared_ptr<Block>& b : blocks_)
        if (!b->inUse && (!block || b->capacity < block->capacity))
            block = b;
    if (!block) {
        if (blocks_.size() >= MaxBlocksKept)
            return QImage(width, height, format);  // many pictures held at once: not pooled
        block = std::make_shared<Block>();
        // Room for a picture a quarter larger, as when the operator types
        // on into a length.
        block->capacity = needed + needed / 4;
        try {
            block->memory = std::make_unique_for_overwrite<uchar[]>(block->capacity);  // pages untouched
        } catch (const std::bad_alloc&) {
            return {};
        }
        blocks_.push_back(block);
        ++made_;
    }

    auto* holder = new std::shared_ptr<Block>(block);
    QImage img(block->memory.get(), width, height, bytesPerLine, format, release, holder);
    if (img.isNull()) {
        delete holder;  // Qt made no picture, so it will not call back
        return {};
    }
    block->inUse = true;
    return img;
}

PictureBuffers& PictureBuffers::shared()
{
    static PictureBuffers pool;
    return pool;
}

QImage paintDrawing(const Drawing& d, PictureBuffers* buffers)
{
    const double s = pictureScale(d.width, d.height);
    if (s <= 0)
        return {};
    // The scale follows from the size, which the drawing holds.
    if (buffers && !buffers->lastPicture_.isNull() && sameDrawing(buffers->lastDrawing_, d))
        return buffers->lastPicture_;
    const int w = std::max(1, int(std::trunc(d.width * s)));
    const int h = std::max(1, int(std::trunc(d.height * s)));
    QImage img = buffers ? buffers->take(w, h, QImage::Format_RGB32) : QImage(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return {};

    // A redraw on every keystroke fills millions of pixels; most of the time
    // would go into pixels that a later item paints over anyway (the sheet
    // under the cells, each cell under its pictogram). So each fill paints
    // only what the opaque items after it leave visible. hiddenAfter[i] is
    // the union of what items i + 1 ... cover.
    const std::size_t n = d.items.size();
    std::vector<QRegion> hiddenAfter(n + 1);
    for (std::size_t i = n; i-- > 0;) {
        hiddenAfter[i] = hiddenAfter[i + 1];
        const QRect c = covered(d.items[i], s) & img.rect();
        if (!c.isEmpty())
            hiddenAfter[i] += c;
    }
    auto fillVisible = [&](QPainter& p, const QRect& r, std::size_t i, const QColor& colour) {
        const QRegion visible = QRegion(r & img.rect()) - hiddenAfter[i];
        for (const QRect& part : visible)
            p.fillRect(part, colour);
    };

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A new picture starts white.
    fillVisible(p, img.rect(), 0, Qt::white);
    for (std::size_t i = 0; i < n; ++i) {
        const Primitive& item = d.items[i];
        if (!finite(item))
            continue;
        const QColor colour = qcolour(item.colour);
        switch (item.kind) {
        case Primitive::Kind::Fill:
            fillVisible(p, pixels(item.x, item.y, item.w, item.h, s), i + 1, colour);
            break;
        case Primitive::Kind::Outline: {
            // One pixel wide, on the rectangle's edges, right and bottom edge
            // included (so a picture one pixel wider than the plate holds it).
            const QRect r = pixels(item.x, item.y, item.w, item.h, s);
            const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
            p.fillRect(QRect(QPoint(l, t), QPoint(rr, t)), colour);
            p.fillRect(QRect(QPoint(l, b), QPoint(rr, b)), colour);
            p.fillRect(QRect(QPoint(l, t), QPoint(l, b)), colour);
            p.fillRect(QRect(QPoint(rr, t), QPoint(rr, b)), colour);
            break;
        }
        case Primitive::Kind::Line:
            p.setPen(QPen(colour, 0));  // one pixel wide
            p.drawLine(QLineF(item.x * s, item.y * s, item.x2 * s, item.y2 * s));
            break;
        case Primitive::Kind::Picture:
            if (opaquePicture(item)) {
                stretchOpaque(img, item.image, pixels(item.x, item.y, item.w, item.h, s), item.x * s, item.y * s,
                              item.w * s, item.h * s);
            } else if (!item.image.isNull()) {
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(QRectF(item.x * s, item.y * s, item.w * s, item.h * s), item.image,
                            QRectF(item.image.rect()));
            }
            break;
        }
    }
    p.end();
    if (buffers) {
        buffers->lastDrawing_ = d;
        buffers->lastPicture_ = img;
    }
    return img;
}

}  // namespace ZumenSakusei
