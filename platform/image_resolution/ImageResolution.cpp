#include "platform/image_resolution/ImageResolution.h"

#include <QBuffer>

#include <algorithm>

namespace quillora {
namespace {

quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }
quint16 be16(const uchar* p) { return quint16(p[0] << 8 | p[1]); }
quint32 le32(const uchar* p) { return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0]; }

// A stretch of the file, read where it is asked for. The headers that state
// a resolution may stand anywhere: a TIFF file keeps its directory where its
// writer likes, often after the picture data.
class Span {
public:
    Span(QIODevice& device, qint64 begin, qint64 length) : device_(device), begin_(begin), length_(length) {}
    // `n` bytes from `offset`; empty when they do not all lie inside.
    QByteArray read(qint64 offset, qint64 n) const
    {
        if (offset < 0 || n <= 0 || offset > length_ - n || !device_.seek(begin_ + offset))
            return {};
        QByteArray bytes = device_.read(n);
        return bytes.size() == n ? bytes : QByteArray();
    }
    qint64 length() const { return length_; }
    Span part(qint64 offset, qint64 n) const
    {
        offset = std::clamp<qint64>(offset, 0, length_);
        return Span(device_, begin_ + offset, std::clamp<qint64>(n, 0, length_ - offset));
    }

private:
    QIODevice& device_;
    qint64 begin_;
    qint64 length_;
};

const uchar* bytesOf(const QByteArray& b) { return reinterpret_cast<const uchar*>(b.constData()); }

const QString perInch = QStringLiteral("ピクセル/インチ");
const QString perCentimetre = QStringLiteral("ピクセル/センチメートル");
const QString perMetre = QStringLiteral("ピクセル/メートル");

// A resolution of `x` by `y` in the file's own `unit`, `toInch` of which
// make one per inch, taken when a picture can have it on both axes. Else it
// is kept as the file states it, for the operator to see.
StatedResolution judged(double x, double y, double toInch, const QString& unit)
{
    const auto real = [](double ppi) { return ppi >= kMinPixelsPerInch && ppi <= kMaxPixelsPerInch; };
    StatedResolution r;
    if (real(x * toInch) && real(y * toInch)) {
        r.x = x * toInch;
        r.y = y * toInch;
        return r;
    }
    const auto number = [](double v) {
        // A file's fraction can be as small as 1/4294967295: written out in
        // full it is a row of zeros to count, and its exponent form means
        // nothing to an operator. Four decimals tell every resolution apart
        // that matters here; anything finer is said to be below them.
        if (v > 0 && v < 0.0001)
            return QStringLiteral("0.0001未満");
        QString text = QString::number(v, 'f', 4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    };
    r.impossible = (x == y ? number(x) : QStringLiteral("横") + number(x) + QStringLiteral(" 縦") + number(y)) +
                   QLatin1Char(' ') + unit;
    return r;
}

// Resolution tags of a TIFF structure (a TIFF file, or the Exif block of a
// JPEG). None when the tags are missing or unreadable, or when the unit is
// none (a pixel shape only).
StatedResolution tiffResolution(const Span& d)
{
    const QByteArray header = d.read(0, 8);
    if (header.size() < 8)
        return {};
    const bool little = header[0] == 'I' && header[1] == 'I';
    if (!little && !(header[0] == 'M' && header[1] == 'M'))
        return {};
    auto u16 = [little](const uchar* p) -> quint32 { return little ? quint32(p[0] | p[1] << 8) : be16(p); };
    auto u32 = [little](const uchar* p) -> quint32 { return little ? le32(p) : be32(p); };
    const quint32 ifd = u32(bytesOf(header) + 4);
    const QByteArray count = d.read(ifd, 2);
    if (count.size() < 2)
        return {};
    const quint32 entries = u16(bytesOf(count));
    // The entries that are there, however many the count claims.
    const qint64 available = std::max<qint64>(0, (d.length() - qint64(ifd) - 2) / 12);
    const QByteArray table = d.read(qint64(ifd) + 2, 12 * std::min<qint64>(entries, available));
    double xr = 0, yr = 0;
    int unit = 2;  // inches unless the file says otherwise
    for (qsizetype at = 0; at + 12 <= table.size(); at += 12) {
        const uchar* e = bytesOf(table) + at;
        const quint32 tag = u16(e), type = u16(e + 2);
        if ((tag == 282 || tag == 283) && type == 5) {
            const QByteArray rational = d.read(u32(e + 8), 8);
            const quint32 num = rational.size() == 8 ? u32(bytesOf(rational)) : 0;
            const quint32 den = rational.size() == 8 ? u32(bytesOf(rational) + 4) : 0;
            const double v = den ? double(num) / den : 0;
            (tag == 282 ? xr : yr) = v;
        } else if (tag == 296) {
            unit = int(u16(e + 8));
        }
    }
    if (unit == 1 || xr <= 0)
        return {};
    if (yr <= 0)
        yr = xr;
    if (unit == 3)
        return judged(xr, yr, 2.54, perCentimetre);
    return judged(xr, yr, 1, perInch);
}

StatedResolution jpegResolution(const Span& d)
{
    StatedResolution exif;
    // Stray bytes between segments are stepped over, up to a point: a file
    // that is mostly not JPEG is not searched byte by byte.
    constexpr int maxStray = 4096;
    int stray = 0;
    qint64 i = 2;
    while (true) {
        const QByteArray marker = d.read(i, 4);
        if (marker.size() < 4)
            break;
        const uchar* m = bytesOf(marker);
        if (m[0] != 0xFF || m[1] == 0xFF) {
            if (++stray > maxStray)
                break;
            ++i;
            continue;
        }
        if (m[1] == 0xD9 || m[1] == 0xDA)
            break;
        if (m[1] == 0xD8 || m[1] == 0x01 || (m[1] >= 0xD0 && m[1] <= 0xD7)) {
            i += 2;  // markers without a length
            continue;
        }
        const qint64 len = be16(m + 2);
        if (len < 2)
            break;
        const Span seg = d.part(i + 4, len - 2);
        if (m[1] == 0xE0) {
            const QByteArray jfif = seg.read(0, 12);
            if (jfif.size() == 12 && jfif.startsWith(QByteArray("JFIF\0", 5))) {
                const int units = jfif[7];
                const double x = be16(bytesOf(jfif) + 8), y = be16(bytesOf(jfif) + 10);
                if (units == 1 && x > 0 && y > 0)
                    return judged(x, y, 1, perInch);
                if (units == 2 && x > 0 && y > 0)
                    return judged(x, y, 2.54, perCentimetre);
            }
        } else if (m[1] == 0xE1 && seg.read(0, 6) == QByteArray("Exif\0\0", 6)) {
            exif = tiffResolution(seg.part(6, seg.length() - 6));
        }
        i += 2 + len;
    }
    return exif;
}

StatedResolution pngResolution(const Span& d)
{
    qint64 i = 8;
    while (true) {
        const QByteArray chunk = d.read(i, 8);
        if (chunk.size() < 8)
            break;
        const quint32 len = be32(bytesOf(chunk));
        const QByteArray type = chunk.mid(4, 4);
        if (type == "pHYs") {
            const QByteArray phys = d.read(i + 8, 9);
            if (phys.size() < 9)
                break;
            const double x = be32(bytesOf(phys)), y = be32(bytesOf(phys) + 4);
            if (phys[8] == 1 && x > 0 && y > 0)
                return judged(x, y, 0.0254, perMetre);
            return {};
        }
        // The resolution comes before the picture data or not at all.
        if (type == "IDAT")
            break;
        i += 12 + qint64(len);
    }
    return {};
}

}  // namespace

StatedResolution statedResolution(QIODevice& file)
{
    if (!file.isOpen() || file.isSequential())
        return {};
    const Span d(file, 0, file.size());
    const QByteArray start = d.read(0, std::min<qint64>(46, d.length()));
    const auto* s = bytesOf(start);
    const qint64 n = start.size();
    if (n >= 4 && s[0] == 0xFF && s[1] == 0xD8)
        return jpegResolution(d);
    if (n >= 8 && start.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return pngResolution(d);
    if (n >= 46 && s[0] == 'B' && s[1] == 'M' && le32(s + 14) >= 40) {
        // Signed in the header: a negative value is stated, and no picture
        // has it.
        const double x = qint32(le32(s + 38)), y = qint32(le32(s + 42));
        if (x == 0 || y == 0)
            return {};
        return judged(x, y, 0.0254, perMetre);
    }
    if (n >= 8 && ((s[0] == 'I' && s[1] == 'I') || (s[0] == 'M' && s[1] == 'M')))
        return tiffResolution(d);
    return {};
}

StatedResolution statedResolution(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return statedResolution(buffer);
}

QSizeF placedSize(QSize pixels, const StatedResolution& resolution)
{
    if (resolution.isImpossible())
        return {};
    double dx = resolution.x, dy = resolution.y;
    if (dx <= 0 || dy <= 0)
        dx = dy = 72.0;  // an image without a stated resolution is 72 ppi
    return QSizeF(pixels.width() * 72.0 / dx, pixels.height() * 72.0 / dy);
}

}  // namespace quillora
