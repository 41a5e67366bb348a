#include "platform/layout_host/HostSources.h"
#include "platform/image_resolution/ImageResolution.h"
#include "platform/layout_host/JpegCheck.h"

#include "platform/eps/EpsToPdf.h"

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace quillora::host {
namespace {

// Files past this many stay closed between reads, so that a job with
// thousands of single-page files does not run out of file handles.
constexpr int kOpenFileLimit = 64;

std::string std8(const QString& s) { return s.toStdString(); }

quint16 be16(const uchar* p) { return quint16(p[0] << 8 | p[1]); }

struct JpegInfo {
    int width = 0, height = 0, components = 0, bits = 8;
    bool adobe = false;
};

JpegInfo jpegInfo(const QByteArray& bytes)
{
    JpegInfo info;
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const std::size_t n = bytes.size();
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return info;
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) {
            ++i;
            continue;
        }
        const uchar m = d[i + 1];
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA)
            break;
        const std::size_t len = be16(d + i + 2);
        if (len < 2 || i + 2 + len > n)
            break;
        const uchar* seg = d + i + 4;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC && len >= 8) {
            info.bits = seg[0];
            info.height = be16(seg + 1);
            info.width = be16(seg + 3);
            info.components = seg[5];
        } else if (m == 0xEE && len >= 7 && std::equal(seg, seg + 5, reinterpret_cast<const uchar*>("Adobe"))) {
            info.adobe = true;
        }
        i += 2 + len;
    }
    return info;
}

}  // namespace

struct SourceCache::PdfFile {
    std::shared_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;
    // Resource dictionaries already copied, by their text. Many producers
    // give every page a dictionary of its own that says the same as all the
    // others (the same fonts, the same colours); one copy serves them all.
    std::map<std::string, QPDFObjectHandle> resources;
};

SourceCache::SourceCache(QPDF& out, eps::Cache& converted, double epsSeconds)
    : out_(out), converted_(converted), epsSeconds_(epsSeconds), xobjectName_(QPDFObjectHandle::newName("/XObject")),
      formName_(QPDFObjectHandle::newName("/Form"))
{
}
SourceCache::~SourceCache() = default;

const SourceCache::SourceFile& SourceCache::resolve(const QString& path)
{
    if (auto it = files_.find(path); it != files_.end())
        return it->second;
    SourceFile& f = files_[path];
    try {
        const QFileInfo info(path);
        if (path.isEmpty())
            throw PlaceError("ファイルが指定されていません。");
        if (!info.exists())
            // A name whose bytes are not UTF-8 (the file system's encoding
            // here) reaches us with replacement characters: it can be listed
            // but never opened, which is no missing file.
            throw PlaceError(path.contains(QChar::ReplacementCharacter)
                                 ? "ファイル名に読めない文字があります（UTF-8ではありません）。"
                                 : "ファイルが見つかりません。");
        if (!info.isFile() || !info.isReadable())
            throw PlaceError("ファイルを読めません。");
        f.file = info.canonicalFilePath();
        const QString ext = info.suffix().toLower();
        QByteArray head;
        {
            QFile file(f.file);
            if (!file.open(QIODevice::ReadOnly))
                throw PlaceError("ファイルを読めません。");
            head = file.read(8);
        }
        const bool isPdf = head.startsWith("%PDF") || ext == QLatin1String("pdf");
        const bool isPs = head.startsWith("%!") || head.startsWith("\xC5\xD0\xD3\xC6");
        if (ext == QLatin1String("indd") || ext == QLatin1String("indt"))
            throw PlaceError("InDesign書類は貼り込めません。");
        if (ext == QLatin1String("ai")) {
            // Illustrator files with PDF compatibility are PDF; older ones are PostScript.
            if (!head.startsWith("%PDF") && !isPs)
                throw PlaceError("PDF互換で保存されていないIllustratorファイルです。");
            f.kind = SourceFile::Kind::Pdf;
            f.pdf = head.startsWith("%PDF") ? f.file : epsToPdf(f.file);
        } else if (ext == QLatin1String("eps") || ext == QLatin1String("epsf") || ext == QLatin1String("ps") ||
                   (!isPdf && isPs)) {
            f.kind = SourceFile::Kind::Pdf;
            f.pdf = epsToPdf(f.file);
        } else if (isPdf) {
            f.kind = SourceFile::Kind::Pdf;
            f.pdf = f.file;
        } else {
            f.kind = head.startsWith("\xFF\xD8") ? SourceFile::Kind::Jpeg : SourceFile::Kind::Image;
        }
    } catch (const std::exception& e) {
        f.error = e.what();
    }
    return f;
}

const Placeable& SourceCache::get(const QString& path, int page)
{
    // A file is looked at once per document, however many of its pages are
    // placed: its name resolved, its kind read from its first bytes.
    const SourceFile& f = resolve(path);
    if (!f.error.empty())
        throw PlaceError(f.error);
    if (page < 1)
        throw PlaceError("そのページはありません。");
    const std::pair<QString, int> key(f.file, page);
    if (auto it = placed_.find(key); it != placed_.end())
        return it->second;
    if (auto it = failed_.find(key); it != failed_.end())
        throw PlaceError(it->second);
    try {
        if (f.kind == SourceFile::Kind::Pdf)
            return placed_[key] = pdfPage(f.pdf, page);
        if (page != 1)
            throw PlaceError("画像には1ページしかありません。");
        return placed_[key] = image(f.file, f.kind == SourceFile::Kind::Jpeg);
    } catch (const PlaceError& e) {
        failed_[key] = e.what();
        throw;
    } catch (const std::exception& e) {
        failed_[key] = std::string("ファイルを読めません（") + e.what() + "）。";
        throw PlaceError(failed_[key]);
    }
}

std::shared_ptr<SourceCache::PdfFile> SourceCache::openPdf(const QString& file)
{
    if (auto it = pdfs_.find(file); it != pdfs_.end())
        return it->second;
    auto pf = std::make_shared<PdfFile>();
    pf->pdf = std::make_shared<QPDF>();
    pf->pdf->setSuppressWarnings(true);
    const QByteArray name = QFile::encodeName(file);
    try {
        if (openFiles_ < kOpenFileLimit) {
            pf->pdf->processFile(name.constData());
            ++openFiles_;
        } else {
            auto source = std::make_shared<ClosedFileInputSource>(name.constData());
            source->stayOpen(true);
            pf->pdf->processInputSource(source);
            source->stayOpen(false);
        }
    } catch (const QPDFExc& e) {
        // Only a file that needs a password is refused. One that opens
        // without (an empty user password) is placed as every reader shows
        // it: qpdf decrypts its strings and streams as they are copied.
        if (e.getErrorCode() == qpdf_e_password)
            throw PlaceError("PDFにパスワードがかかっています。");
        throw PlaceError(std::string("PDFが壊れています（") + e.what() + "）。");
    }
    pf->pages = QPDFPageDocumentHelper(*pf->pdf).getAllPages();
    pdfs_[file] = pf;
    return pf;
}

namespace {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool valid() const
    {
        return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x1 > x0 && y1 > y0;
    }
};

Box readBox(QPDFObjectHandle h)
{
    Box b;
    if (!h.isRectangle())
        return b;
    const auto r = h.getArrayAsRectangle();
    b.x0 = std::min(r.llx, r.urx);
    b.x1 = std::max(r.llx, r.urx);
    b.y0 = std::min(r.lly, r.ury);
    b.y1 = std::max(r.lly, r.ury);
    return b;
}

}  // namespace

QPDFObjectHandle SourceCache::imported(QPDFObjectHandle value)
{
    // qpdf copies only indirect objects between documents; a direct
    // dictionary or array is rebuilt around the copies of what it refers to.
    if (value.isIndirect())
        return out_.copyForeignObject(value);
    if (value.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (const auto& [key, item] : value.getDictAsMap())
            copy.replaceKey(key, imported(item));
        return copy;
    }
    if (value.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (const auto& item : value.getArrayAsVector())
            copy.appendItem(imported(item));
        return copy;
    }
    return value.shallowCopy();
}

namespace {

// The boxes of a source page that its form needs: the crop box, clipped to
// the media box (the whole media box when it has none that makes sense),
// bounds the form; the trim box (the crop box when it has none) is centred
// in the frame.
struct PageBoxes {
    Box crop, trim;
};

PageBoxes pageBoxes(QPDFPageObjectHelper& ph)
{
    const Box media = readBox(ph.getMediaBox());
    if (!media.valid())
        throw PlaceError("ページの大きさ（MediaBox）が正しくありません。");
    Box crop = readBox(ph.getCropBox());
    if (!crop.valid())
        crop = media;
    crop = {std::max(crop.x0, media.x0), std::max(crop.y0, media.y0), std::min(crop.x1, media.x1),
            std::min(crop.y1, media.y1)};
    if (!crop.valid())
        crop = media;
    Box trim = readBox(ph.getTrimBox());
    if (!trim.valid())
        trim = crop;
    return {crop, trim};
}

// What a placed page keeps of its source page besides the form: the trim
// box, the page's turn (to a multiple of 90 degrees) and its user unit.
Placeable placeableOf(QPDFPageObjectHelper& ph, const Box& trim)
{
    Placeable p;
    p.x0 = trim.x0;
    p.y0 = trim.y0;
    p.x1 = trim.x1;
    p.y1 = trim.y1;
    QPDFObjectHandle rotate = ph.getAttribute("/Rotate", false);
    if (rotate.isNumber()) {
        const long long r = std::llround(rotate.getNumericValue());
        p.rotate = int(((r % 360) + 360) % 360 / 90 * 90);
    }
    QPDFObjectHandle unit = ph.getObjectHandle().getKey("/UserUnit");
    if (unit.isNumber() && unit.getNumericValue() > 0)
        p.userUnit = unit.getNumericValue();
    return p;
}

}  // namespace

Placeable SourceCache::pdfPage(const QString& file, int page)
{
    auto pf = openPdf(file);
    if (page > int(pf->pages.size()))
        throw PlaceError("ファイルに" + std::to_string(page) + "ページ目がありません。");
    QPDFPageObjectHelper& ph = pf->pages[std::size_t(page - 1)];
    const PageBoxes boxes = pageBoxes(ph);
    QPDFObjectHandle form = contentForm(ph);
    describeForm(form, ph, *pf, {boxes.crop.x0, boxes.crop.y0, boxes.crop.x1, boxes.crop.y1});

    Placeable p = placeableOf(ph, boxes.trim);
    p.xobject = form;
    p.name = "/Fx" + std::to_string(++counter_);
    return p;
}

QPDFObjectHandle SourceCache::contentForm(QPDFPageObjectHelper& ph)
{
    // The form is made in the output document from the page's content as
    // it stands: a single content stream is copied with its filters, so it
    // is neither decoded nor compressed again when the document is written.
    // Nothing is made in the source document: a new object there would have
    // qpdf resolve every object of the file, and copying one page should
    // read only what that page uses.
    QPDFObjectHandle contents = ph.getObjectHandle().getKey("/Contents");
    if (contents.isArray() && contents.getArrayNItems() == 1)
        contents = contents.getArrayItem(0);
    if (contents.isStream()) {
        QPDFObjectHandle form = out_.copyForeignObject(contents);
        if (!forms_.insert(form.getObjGen()).second) {
            // Another page with the very same content stream is placed
            // already; its form keeps its own box and resources.
            form = form.copyStream();
        }
        QPDFObjectHandle dict = form.getDict();
        for (const auto& k : dict.getKeys())
            if (k != "/Filter" && k != "/DecodeParms" && k != "/Length")
                dict.removeKey(k);
        return form;
    }
    if (contents.isArray()) {
        // Several content streams are joined into one; reading them now
        // fails this page, not the whole document later, on a damaged one.
        Pl_Buffer joined("page contents");
        try {
            ph.pipeContents(&joined);
        } catch (const std::exception& e) {
            throw PlaceError(std::string("ページの内容が壊れています（") + e.what() + "）。");
        }
        std::unique_ptr<Buffer> data(joined.getBuffer());
        return out_.newStream(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
    }
    return out_.newStream(std::string());
}

void SourceCache::describeForm(QPDFObjectHandle form, QPDFPageObjectHelper& ph, PdfFile& pf,
                               const std::array<double, 4>& bbox)
{
    QPDFObjectHandle dict = form.getDict();
    // Thousands of forms say the same here; one value of the document
    // serves them all, as values are written out in full wherever they
    // stand.
    dict.replaceKey("/Type", xobjectName_);
    dict.replaceKey("/Subtype", formName_);
    QPDFObjectHandle& box = boxes_[bbox];
    if (!box.isInitialized())
        box = QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(bbox[0], bbox[1], bbox[2], bbox[3]));
    dict.replaceKey("/BBox", box);
    dict.replaceKey("/Resources", formResources(pf, ph.getAttribute("/Resources", false)));
    QPDFObjectHandle pageObj = ph.getObjectHandle();
    if (pageObj.hasKey("/Group"))
        dict.replaceKey("/Group", imported(pageObj.getKey("/Group")));
}

QPDFObjectHandle SourceCache::formResources(PdfFile& pf, QPDFObjectHandle resources)
{
    if (!resources.isDictionary())
        return QPDFObjectHandle::newDictionary();
    // The text names the objects it refers to by number, so equal texts
    // within one file mean the very same resources.
    auto [it, fresh] = pf.resources.try_emplace(resources.unparseResolved());
    if (fresh) {
        it->second = imported(resources);
        if (!it->second.isIndirect())
            it->second = out_.makeIndirectObject(it->second);
    }
    return it->second;
}

namespace {

// Gives a stream the dictionary of an Image XObject of w × h samples.
void describeImage(QPDFObjectHandle& stream, int w, int h, int bitsPerComponent, const char* colourSpace)
{
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(w));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(h));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(bitsPerComponent));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colourSpace));
}

// An image as it goes into the document, with its size in samples.
struct ImageObject {
    QPDFObjectHandle xobject;
    int width = 0, height = 0;
};

// A JPEG file goes in as it is, compressed data and colour space unchanged.
// One that is damaged, or that PDF cannot show as it stands (not 8 bits, an
// odd number of components), is refused.
ImageObject jpegImage(QPDF& out, const QByteArray& bytes)
{
    const JpegInfo info = jpegInfo(bytes);
    if (info.width <= 0 || info.height <= 0 || info.bits != 8 ||
        (info.components != 1 && info.components != 3 && info.components != 4))
        throw PlaceError("JPEG画像が壊れています。");
    if (const std::string damage = jpegDamage(bytes); !damage.empty())
        throw PlaceError("JPEG画像が壊れています（" + damage + "）。");
    ImageObject image{out.newStream(), info.width, info.height};
    const char* cs = info.components == 1 ? "/DeviceGray" : info.components == 3 ? "/DeviceRGB" : "/DeviceCMYK";
    describeImage(image.xobject, info.width, info.height, 8, cs);
    if (info.components == 4 && info.adobe) {
        // Adobe applications write CMYK JPEGs with inverted values.
        image.xobject.getDict().replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    }
    image.xobject.replaceStreamData(std::string(bytes.constData(), bytes.size()),
                                    QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    return image;
}

// The samples of a decoded image, as PDF reads them: rows of grey or RGB
// values, 8 or 16 bits each (most significant byte first), and the alpha
// channel, when the image has one, as a mask of its own at the same depth.
struct Samples {
    std::string pixels, mask;
    int bitsPerComponent = 8;
    bool gray = false;
};

// A grey image without alpha: one value a pixel.
void graySamples(const QImage& image, bool deep, Samples& out)
{
    const int w = image.width(), h = image.height();
    const QImage g = image.convertToFormat(deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
    const int rowBytes = w * out.bitsPerComponent / 8;
    out.pixels.reserve(std::size_t(rowBytes) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = g.constScanLine(y);
        if (deep) {
            const auto* s = reinterpret_cast<const quint16*>(line);
            for (int x = 0; x < w; ++x) {
                out.pixels += char(s[x] >> 8);
                out.pixels += char(s[x] & 0xFF);
            }
        } else {
            out.pixels.append(reinterpret_cast<const char*>(line), rowBytes);
        }
    }
}

// A colour image of more than 8 bits a channel: 16-bit RGB, 16-bit alpha.
void deepColourSamples(const QImage& image, bool alpha, Samples& out)
{
    const int w = image.width(), h = image.height();
    const QImage c = image.convertToFormat(QImage::Format_RGBA64);
    out.pixels.reserve(std::size_t(w) * h * 6);
    for (int y = 0; y < h; ++y) {
        const QRgba64* s = reinterpret_cast<const QRgba64*>(c.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            for (quint16 v : {s[x].red(), s[x].green(), s[x].blue()}) {
                out.pixels += char(v >> 8);
                out.pixels += char(v & 0xFF);
            }
            if (alpha) {
                out.mask += char(s[x].alpha() >> 8);
                out.mask += char(s[x].alpha() & 0xFF);
            }
        }
    }
}

// Any other image: 8-bit RGB, 8-bit alpha.
void colourSamples(const QImage& image, bool alpha, Samples& out)
{
    const int w = image.width(), h = image.height();
    const QImage c = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    out.pixels.reserve(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uchar* s = c.constScanLine(y);
        if (!alpha) {
            out.pixels.append(reinterpret_cast<const char*>(s), std::size_t(w) * 3);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            out.pixels.append(reinterpret_cast<const char*>(s + 4 * x), 3);
            out.mask += char(s[4 * x + 3]);
        }
    }
}

Samples samplesOf(const QImage& image)
{
    Samples out;
    const bool deep = image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
    const bool alpha = image.hasAlphaChannel();
    out.gray = image.isGrayscale() && !alpha;
    out.bitsPerComponent = deep ? 16 : 8;
    if (out.gray)
        graySamples(image, deep, out);
    else if (deep)
        deepColourSamples(image, alpha, out);
    else
        colourSamples(image, alpha, out);
    return out;
}

// Whether an alpha mask lets every pixel through in full (then no mask is
// needed).
bool opaque(const std::string& mask)
{
    const char full = char(0xFF);
    return std::all_of(mask.begin(), mask.end(), [full](char c) { return c == full; });
}

// Any other image is decoded (through Qt's readers, the file's own
// orientation ignored) and goes in uncompressed, its alpha as a soft mask
// unless it is fully opaque.
ImageObject decodedImage(QPDF& out, const QString& file)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        throw PlaceError("画像が壊れています（" + std8(reader.errorString()) + "）。");
    const int w = decoded.width(), h = decoded.height();
    Samples samples = samplesOf(decoded);
    ImageObject image{out.newStream(std::move(samples.pixels)), w, h};
    describeImage(image.xobject, w, h, samples.bitsPerComponent, samples.gray ? "/DeviceGray" : "/DeviceRGB");
    if (!samples.mask.empty() && !opaque(samples.mask)) {
        QPDFObjectHandle mask = out.newStream(std::move(samples.mask));
        describeImage(mask, w, h, samples.bitsPerComponent, "/DeviceGray");
        image.xobject.getDict().replaceKey("/SMask", mask);
    }
    return image;
}

}  // namespace

Placeable SourceCache::image(const QString& file, bool jpeg)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw PlaceError("ファイルを読めません。");
    // The resolution is read where the file states it, which for a TIFF may
    // be after the picture data. One that no picture has would make the
    // image a hairline or a thing of many metres: it is refused, as the file
    // states it, before the pixels are read.
    const QByteArray bytes = jpeg ? f.readAll() : QByteArray();
    const StatedResolution resolution = jpeg ? statedResolution(bytes) : statedResolution(f);
    f.close();
    if (resolution.isImpossible())
        throw PlaceError("画像の解像度（" + std8(resolution.impossible) + "）はありえない値です。");
    const ImageObject img = jpeg ? jpegImage(out_, bytes) : decodedImage(out_, file);
    const QSizeF placed = placedSize(QSize(img.width, img.height), resolution);
    Placeable p;
    p.xobject = img.xobject;
    p.name = "/Im" + std::to_string(++counter_);
    p.x1 = placed.width();
    p.y1 = placed.height();
    p.image = true;
    return p;
}

QString SourceCache::epsToPdf(const QString& file)
{
    try {
        return converted_.toPdf(file, epsSeconds_);
    } catch (const eps::ConversionError& e) {
        throw PlaceError(e.what());
    }
}

}  // namespace quillora::host
