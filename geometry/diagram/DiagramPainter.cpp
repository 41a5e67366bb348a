#include "geometry/diagram/DiagramPainter.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QThread>
#include <QThreadPool>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillora::ZumenSakusei {

namespace {

QColor qcolour(Colour c) { return QColor(c.r, c.g, c.b); }

bool finite(const Primitive& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.w) && std::isfinite(p.h) &&
           std::isfinite(p.x2) && std::isfinite(p.y2);
}

// A pixel belongs to a rectangle when its centre lies inside it: the pixel
// edge of a coordinate v is ceil(v - 0.5). Far-off coordinates are held to a
// range that integers can carry; they lie outside the picture either way.
int edge(double v) { return int(std::clamp(std::ceil(v - 0.5), -1073741824.0, 1073741824.0)); }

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
// The memory is mapped from the system directly, not taken from the heap:
// the program keeps freed heap memory for the large streams of a run, and a
// block given back here must go back to the system, not stay with the
// process.
struct PictureBuffers::Block {
    uchar* memory = nullptr;
    std::size_t capacity = 0;
    bool inUse = false;

    explicit Block(std::size_t size)
    {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            memory = static_cast<uchar*>(p);  // pages untouched until painted
            capacity = size;
        }
    }
    ~Block()
    {
        if (memory)
            ::munmap(memory, capacity);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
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
        // Room for a picture a quarter larger, as when the operator types
        // on into a length.
        block = std::make_shared<Block>(needed + needed / 4);
        if (!block->memory)
            return {};
        blocks_.push_back(block);
        ++made_;
    }

    auto* holder = new std::shared_ptr<Block>(block);
    QImage img(block->memory, width, height, bytesPerLine, format, release, holder);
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

namespace {

quint32 argb(Colour c) { return qcolour(c).rgb(); }

// The pixels of a picture, written directly: opaque fills and pictures
// need nothing of the painter, and plain block copies beat it several times.
// Every write goes by pixel position only, so any band of rows can be
// written apart from the others.
class PixelRows {
public:
    explicit PixelRows(QImage& img) : rect_(img.rect()), bits_(img.bits()), bytesPerLine_(img.bytesPerLine()) {}

    const QRect& rect() const { return rect_; }

    void fill(const QRect& r, quint32 colour) const
    {
        const QRect area = r & rect_;
        if (area.isEmpty())
            return;
        // The first row one pixel at a time, the others copied from it.
        quint32* first = line(area.top()) + area.left();
        std::fill_n(first, area.width(), colour);
        for (int y = area.top() + 1; y <= area.bottom(); ++y)
            std::memcpy(line(y) + area.left(), first, std::size_t(area.width()) * sizeof(quint32));
    }

    // One pixel wide, on the rectangle's edges, right and bottom edge
    // included (so a picture one pixel wider than the plate holds it); only
    // the part inside clip.
    void outline(const QRect& r, const QRect& clip, quint32 colour) const
    {
        const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
        fill(QRect(QPoint(l, t), QPoint(rr, t)) & clip, colour);
        fill(QRect(QPoint(l, b), QPoint(rr, b)) & clip, colour);
        fill(QRect(QPoint(l, t), QPoint(l, b)) & clip, colour);
        fill(QRect(QPoint(rr, t), QPoint(rr, b)) & clip, colour);
    }

    // Paints the part inside clip of an item that is a whole rectangle of
    // pixels (a fill, an outline, an opaque picture) at scale s. Returns
    // false, painting nothing, for what needs the painter: lines and
    // translucent pictures.
    bool paintItem(const Primitive& item, double s, const QRect& clip) const
    {
        const QRect r = pixels(item.x, item.y, item.w, item.h, s);
        switch (item.kind) {
        case Primitive::Kind::Fill: fill(r & clip, argb(item.colour)); return true;
        case Primitive::Kind::Outline: outline(r, clip, argb(item.colour)); return true;
        case Primitive::Kind::Picture:
            if (item.image.isNull())
                return true;  // an empty picture draws nothing
            if (!opaquePicture(item))
                return false;
            stretchOpaque(item.image, r & clip, item.x * s, item.y * s, item.w * s, item.h * s);
            return true;
        case Primitive::Kind::Line: return false;
        }
        return false;
    }

    // Lays an opaque picture, stretched by the nearest-pixel rule over the
    // rectangle x, y, w, h, into the pixels of area (its target or a part of
    // it): each source row is stretched once and then copied to the further
    // rows it covers, far faster than a general scaled blit when the picture
    // is enlarged.
    void stretchOpaque(const QImage& src, const QRect& target, double x, double y, double w, double h) const
    {
        const QRect area = target & rect_;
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
            quint32* out = line(py) + area.left();
            if (row == lastRow) {
                std::memcpy(out, lastLine, std::size_t(area.width()) * sizeof(quint32));
            } else {
                const quint32* from = reinterpret_cast<const quint32*>(src.constScanLine(row));
                for (int i = 0; i < area.width(); ++i)
                    out[i] = from[column[std::size_t(i)]] | 0xff000000u;
                lastRow = row;
            }
            lastLine = out;
        }
    }

private:
    quint32* line(int y) const { return reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_); }

    const QRect rect_;
    uchar* const bits_;
    const qsizetype bytesPerLine_;
};

// Paints the leading items of a drawing that are whole rectangles of pixels
// (fills, outlines, opaque pictures: the sheet, the cells and their
// pictograms, where nearly all the pixels are) one band of rows at a time.
// The bands together make exactly the picture one pass would make.
class BandPainter {
public:
    BandPainter(const Drawing& d, double s, const PixelRows& pixels, std::size_t end)
        : d_(d), s_(s), out_(pixels), end_(end), hiddenAfter_(end + 1)
    {
        // A redraw on every keystroke fills millions of pixels; most of the
        // time would go into pixels that a later item paints over anyway (the
        // sheet under the cells, each cell under its pictogram). So each fill
        // paints only what the opaque items after it leave visible.
        // hiddenAfter_[i] is the union of what items i ... end_ - 1 cover.
        for (std::size_t i = end_; i-- > 0;) {
            hiddenAfter_[i] = hiddenAfter_[i + 1];
            const QRect c = covered(d_.items[i], s_) & out_.rect();
            if (!c.isEmpty())
                hiddenAfter_[i] += c;
        }
    }

    // Paints the white start and items 0 ... end_ - 1 into the rows of band.
    void paint(const QRect& band) const
    {
        fillVisible(out_.rect(), band, 0, argb(colours::sheet));
        for (std::size_t i = 0; i < end_; ++i) {
            const Primitive& item = d_.items[i];
            if (!finite(item))
                continue;
            if (item.kind == Primitive::Kind::Fill)
                fillVisible(pixels(item.x, item.y, item.w, item.h, s_), band, i + 1, argb(item.colour));
            else
                out_.paintItem(item, s_, band);  // lines and translucent pictures are never among these
        }
    }

private:
    void fillVisible(const QRect& r, const QRect& band, std::size_t i, quint32 colour) const
    {
        const QRegion visible = QRegion(r & band) - hiddenAfter_[i];
        for (const QRect& part : visible)
            out_.fill(part, colour);
    }

    const Drawing& d_;
    const double s_;
    const PixelRows& out_;
    const std::size_t end_;
    std::vector<QRegion> hiddenAfter_;
};

// Runs paint(0) ... paint(count - 1), each once, on this thread and on up to
// helpers threads of the global pool that are free right now. A pool thread
// that starts late finds the bands taken and leaves; this thread waits only
// for bands that other threads have begun, so it is never slower than
// painting every band itself. A band that fails (memory running out) ends
// the call with its exception once no thread is painting any more.
void forEachBand(int count, int helpers, const std::function<void(int)>& paint)
{
    struct Shared {
        std::atomic<int> next{0};
        std::atomic<int> left{0};
        std::mutex mutex;
        std::condition_variable allDone;
        std::exception_ptr failure;  // under mutex
        const std::function<void(int)>* paint = nullptr;
        int count = 0;
    };
    auto shared = std::make_shared<Shared>();
    shared->left = count;
    shared->paint = &paint;
    shared->count = count;
    // The closure is reached only through a band taken before the last one
    // ends, and this call returns only after that: it is alive whenever used.
    auto work = [shared] {
        for (int band; (band = shared->next.fetch_add(1)) < shared->count;) {
            try {
                (*shared->paint)(band);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                if (!shared->failure)
                    shared->failure = std::current_exception();
            }
            if (shared->left.fetch_sub(1) == 1) {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->allDone.notify_all();
            }
        }
    };
    for (int i = 0; i < helpers && i + 1 < count; ++i)
        if (!QThreadPool::globalInstance()->tryStart(work))
            break;
    work();
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->allDone.wait(lock, [&] { return shared->left.load() == 0; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

// Rows of a band: enough that a band's fixed cost (its share of the visible
// regions) stays small beside its pixels.
constexpr int MinBandRows = 16;

}  // namespace

int paintThreads()
{
    // Writing the pixels of a large picture is bound by memory bandwidth,
    // which a few cores together raise well above one core's; beyond four
    // the gain is small and the threads are better left to the rest.
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

QImage paintDrawing(const Drawing& d, PictureBuffers* buffers, int threads)
{
    const double s = pictureScale(d.width, d.height);
    if (s <= 0)
        return {};
    const int w = std::max(1, int(std::trunc(d.width * s)));
    const int h = std::max(1, int(std::trunc(d.height * s)));
    QImage img = buffers ? buffers->take(w, h, QImage::Format_RGB32) : QImage(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return {};

    // The fills, outlines and opaque pictures up to the first line or
    // translucent picture are painted in bands of rows side by side; the
    // rest (the mark lines and the plate outline) follows in order.
    const std::size_t n = d.items.size();
    std::size_t bandedEnd = 0;
    while (bandedEnd < n) {
        const Primitive& item = d.items[bandedEnd];
        if (finite(item) && (item.kind == Primitive::Kind::Line ||
                             (item.kind == Primitive::Kind::Picture && !item.image.isNull() && !opaquePicture(item))))
            break;
        ++bandedEnd;
    }
    const PixelRows out(img);
    {
        const BandPainter banded(d, s, out, bandedEnd);
        if (threads <= 0)
            threads = paintThreads();
        // A few bands per thread, so a thread that starts late still gets its
        // share.
        const int bands = std::clamp(h / MinBandRows, 1, threads == 1 ? 1 : threads * 4);
        forEachBand(bands, threads - 1, [&](int band) {
            const int top = int(qint64(h) * band / bands), bottom = int(qint64(h) * (band + 1) / bands);
            banded.paint(QRect(0, top, w, bottom - top));
        });
    }

    if (bandedEnd < n) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (std::size_t i = bandedEnd; i < n; ++i) {
            const Primitive& item = d.items[i];
            if (!finite(item) || out.paintItem(item, s, out.rect()))
                continue;
            if (item.kind == Primitive::Kind::Line) {
                p.setPen(QPen(qcolour(item.colour), 0));  // one pixel wide
                p.drawLine(QLineF(item.x * s, item.y * s, item.x2 * s, item.y2 * s));
            } else {
                p.drawImage(QRectF(item.x * s, item.y * s, item.w * s, item.h * s), item.image,
                            QRectF(item.image.rect()));
            }
        }
    }
    return img;
}

}  // namespace quillora::ZumenSakusei
