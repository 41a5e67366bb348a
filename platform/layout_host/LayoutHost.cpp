#include "platform/layout_host/LayoutHost.h"

#include "bridge/LayoutLimits.h"
#include "bridge/ScriptValueText.h"
#include "engine/ErrorText.h"
#include "engine/NumberText.h"
#include "platform/eps/EpsToPdf.h"
#include "platform/files/FileReasons.h"
#include "platform/layout_host/ContentStream.h"
#include "platform/layout_host/DesktopViewer.h"
#include "platform/layout_host/HostMemory.h"
#include "platform/layout_host/HostSources.h"
#include "platform/layout_host/HostText.h"
#include "platform/layout_host/OutputFile.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace quillora::host {
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr int kMaxPages = 99999;
// Lengths beyond this (100 m) cannot belong to any sheet; they would only
// put absurd numbers into the content stream, so they are refused.
constexpr double kMaxLengthMm = 100000.0;
// The resource name of the lines every side shows; placed pages are named
// /Fx and /Im with a number.
constexpr const char* kMarksName = "/Marks";

// A value that must be a number: the whole text a decimal number that a
// double holds.
bool strictNumber(const QString& text, double& out)
{
    const auto n = readWholeNumber(text);
    if (!n || n->range != NumberRange::Fits)
        return false;
    out = n->value;
    return true;
}

bool strictInteger(const QString& text, long long& out)
{
    double v = 0;
    if (!strictNumber(text, v) || v != std::floor(v) || std::fabs(v) > 1e15)
        return false;
    out = static_cast<long long>(v);
    return true;
}

struct Swatch {
    const char* name;
    const char* fill;
    const char* stroke;
};

// The colours every document knows. "Registration" prints on every plate.
const Swatch kSwatches[] = {
    {"None", nullptr, nullptr},
    {"Registration", "/CSAll cs 1 scn", "/CSAll CS 1 SCN"},
    {"Paper", "0 0 0 0 k", "0 0 0 0 K"},
    {"Black", "0 0 0 1 k", "0 0 0 1 K"},
    {"Cyan", "1 0 0 0 k", "1 0 0 0 K"},
    {"Magenta", "0 1 0 0 k", "0 1 0 0 K"},
    {"Yellow", "0 0 1 0 k", "0 0 1 0 K"},
    {"C=100 M=0 Y=0 K=0", "1 0 0 0 k", "1 0 0 0 K"},
    {"C=0 M=100 Y=0 K=0", "0 1 0 0 k", "0 1 0 0 K"},
    {"C=0 M=0 Y=100 K=0", "0 0 1 0 k", "0 0 1 0 K"},
    {"C=15 M=100 Y=100 K=0", "0.15 1 1 0 k", "0.15 1 1 0 K"},
    {"C=75 M=5 Y=100 K=0", "0.75 0.05 1 0 k", "0.75 0.05 1 0 K"},
    {"C=100 M=90 Y=10 K=0", "1 0.9 0.1 0 k", "1 0.9 0.1 0 K"},
};

const Swatch* findSwatch(const QString& name)
{
    for (const Swatch& s : kSwatches)
        if (s.fill && name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

class Args {
public:
    Args(const QString& op, const ScriptValues& values, std::size_t expected) : values_(values)
    {
        if (values.size() != expected)
            throw LayoutError(
                QStringLiteral("%1 takes %2 values, got %3").arg(op).arg(expected).arg(values.size()).toStdString());
    }
    QString text(std::size_t i) const { return valueText(values_[i]); }
    // A length, an offset or an angle: a number of a size the host can draw.
    bool number(std::size_t i, double& out) const
    {
        return strictNumber(text(i), out) && std::fabs(out) <= kMaxLengthMm;
    }
    bool integer(std::size_t i, long long& out) const { return strictInteger(text(i), out); }

private:
    const ScriptValues& values_;
};

QString unwritableFolder(const QString& folder) { return QStringLiteral("出力フォルダに書き込めません。\n") + folder; }

}  // namespace

struct LayoutHost::Impl {
    explicit Impl(HostOptions o) : options(std::move(o)) {}

    struct Page {
        std::string ops;
        std::map<std::string, QPDFObjectHandle> xobjects;
        QPDFObjectHandle object;
    };
    struct Document {
        std::unique_ptr<QPDF> pdf;
        std::unique_ptr<SourceCache> sources;
        double widthPt = 0, heightPt = 0;
        QList<double> guides;
        std::vector<Page> pages;
        std::string master;  // lines that stand on every page
        QPDFObjectHandle registration;
        bool failed = false;  // an operation on it failed, or the run did
        ~Document() { sources.reset(); }
    };

    const HostOptions options;
    // Before the document: its placed pages may read the converted files
    // until it is gone.
    eps::Cache convertedEps;
    std::unique_ptr<Document> doc;
    // Tears down the document a new one replaced. A large document takes a
    // while to free object by object; nobody should wait for that.
    std::thread retiring;
    TextOutliner text;
    QString lastFile;
    QString viewerProblem;
    QStringList problems;
    mutable std::mutex probeMutex;
    mutable QString notWorking;

    // Answers a refused operation: the document is not delivered, and the
    // reason is kept for the failure message.
    QString refuse(const QString& why)
    {
        if (doc)
            doc->failed = true;
        if (!problems.contains(why))
            problems.append(why);
        return QStringLiteral("1");
    }

    // Millimetres from the top-left corner to PDF points.
    double px(double mm) const { return mm * kPtPerMm; }
    double py(double mm) const { return doc->heightPt - mm * kPtPerMm; }

    Page* page(long long side)
    {
        if (!doc || side < 1 || side > static_cast<long long>(doc->pages.size()))
            return nullptr;
        return &doc->pages[std::size_t(side - 1)];
    }

    // The page (value 0) and the box (values 1 to 4: left, top, bottom,
    // right in millimetres) of a box or text operation, the box in PDF
    // points. No page when the side or the box is not valid.
    Page* pageBox(const Args& a, QRectF& box)
    {
        long long side = 0;
        double l, t, b, r;
        Page* target = a.integer(0, side) ? page(side) : nullptr;
        if (!target || !a.number(1, l) || !a.number(2, t) || !a.number(3, b) || !a.number(4, r) || l > r || t > b)
            return nullptr;
        box = QRectF(px(l), py(b), px(r) - px(l), py(t) - py(b));
        return target;
    }

    ~Impl()
    {
        if (retiring.joinable())
            retiring.join();
    }

    void retire(std::unique_ptr<Document> old)
    {
        if (!old)
            return;
        if (retiring.joinable())
            retiring.join();
        // Nothing outside the document refers to its objects, so it can be
        // freed on a thread of its own.
        retiring = std::thread([gone = std::move(old)]() mutable {
            gone.reset();
            releaseFreedMemory();
        });
    }

    QString makedocu(const ScriptValues& values);
    QString makerectangle(const ScriptValues& values);
    QString makeline(const ScriptValues& values, bool onePage);
    QString makeSehyou(const ScriptValues& values);
    QString addText(const ScriptValues& values);
    QString inddPage(const ScriptValues& values);
    void activate();
    QString writeDocument();
};

LayoutHost::LayoutHost(HostOptions options) : d(std::make_unique<Impl>(std::move(options))) {}
LayoutHost::~LayoutHost() = default;

QStringList LayoutHost::swatchNames()
{
    QStringList names;
    for (const Swatch& s : kSwatches)
        names.append(QLatin1String(s.name));
    return names;
}

bool LayoutHost::hasDocument() const { return d->doc != nullptr; }
int LayoutHost::pageCount() const { return d->doc ? int(d->doc->pages.size()) : 0; }
QList<double> LayoutHost::guides() const { return d->doc ? d->doc->guides : QList<double>(); }
QString LayoutHost::lastWrittenFile() const { return d->lastFile; }
QString LayoutHost::viewerProblem() const { return d->viewerProblem; }
QStringList LayoutHost::problems() const { return d->problems; }

void LayoutHost::runFailed()
{
    if (d->doc)
        d->doc->failed = true;
}

QString LayoutHost::notWorkingReason() const
{
    std::lock_guard lock(d->probeMutex);
    return d->notWorking;
}

QString HostOptions::resolvedOutputFolder() const
{
    if (!outputFolder.isEmpty())
        return QDir(outputFolder).absolutePath();
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("PDFQuillora"));
}

const HostOptions& LayoutHost::options() const { return d->options; }
eps::Cache& LayoutHost::convertedEps() { return d->convertedEps; }
QString LayoutHost::outputFolder() const { return d->options.resolvedOutputFolder(); }

bool LayoutHost::canWork() const
{
    // A write probe: one byte into an unnamed file that is never linked.
    const QString folder = outputFolder();
    QString why;
    if (const FolderTrouble trouble = makeFolder(folder)) {
        why = unwritableFolder(folder) + QLatin1Char('\n') + describe(trouble, folder);
    } else {
        try {
            OutputFile probe(folder);
            const unsigned char byte = 'x';
            probe.pipeline().write(&byte, 1);
            probe.flush();
        } catch (const LayoutError& e) {
            // The error's last line is its cause (no space, no permission …).
            why = unwritableFolder(folder) + QLatin1Char('\n') + quillora::errorText(e).section(QLatin1Char('\n'), -1);
        }
    }
    std::lock_guard lock(d->probeMutex);
    d->notWorking = why;
    return why.isEmpty();
}

QString LayoutHost::run(const QString& operation, const ScriptValues& values)
{
    if (operation == QLatin1String("makedocu"))
        return d->makedocu(values);
    if (operation == QLatin1String("makerectangle"))
        return d->makerectangle(values);
    if (operation == QLatin1String("makeline"))
        return d->makeline(values, false);
    if (operation == QLatin1String("makeline34"))
        return d->makeline(values, true);
    if (operation == QLatin1String("makeSehyou"))
        return d->makeSehyou(values);
    if (operation == QLatin1String("AddText"))
        return d->addText(values);
    if (operation == QLatin1String("swatch")) {
        QStringList quoted;
        for (const QString& n : swatchNames())
            quoted.append(QLatin1Char('"') + n + QLatin1Char('"'));
        return quoted.join(QLatin1String(", "));
    }
    if (operation == QLatin1String("inddPage"))
        return d->inddPage(values);
    if (operation == QLatin1String("activate")) {
        d->activate();
        return QString();
    }
    throw LayoutError(("the layout host has no operation named " + operation).toStdString());
}

QString LayoutHost::Impl::makedocu(const ScriptValues& values)
{
    Args a(QStringLiteral("makedocu"), values, 6);
    // A failed document creation leaves no document behind: the run's later
    // calls must not draw on, and `activate` must not write again, the
    // document of an earlier run.
    retire(std::move(doc));
    problems.clear();
    double w = 0, h = 0;
    long long n = 0;
    QString why;
    if (!a.number(0, w) || !a.number(1, h) || w <= 0 || h <= 0)
        why = QStringLiteral("版のサイズ（%1 × %2 mm）が正しくありません。").arg(a.text(0), a.text(1));
    else if (w > kMaxPageMm || h > kMaxPageMm)
        why = QStringLiteral("版のサイズ（%1 × %2 mm）がPDFのページの上限（%3 mm）を超えています。")
                  .arg(a.text(0), a.text(1), QString::number(std::floor(kMaxPageMm)));
    else if (!a.integer(2, n) || n < 1 || n > kMaxPages)
        why = QStringLiteral("版の面数（%1）が正しくありません。").arg(a.text(2));
    if (!why.isEmpty()) {
        refuse(why);
        return QStringLiteral("false");
    }

    auto next = std::make_unique<Document>();
    next->pdf = std::make_unique<QPDF>();
    next->pdf->emptyPDF();
    next->sources = std::make_unique<SourceCache>(*next->pdf, convertedEps, options.epsSeconds);
    next->widthPt = w * kPtPerMm;
    next->heightPt = h * kPtPerMm;
    // Margins are guides only; they arrive as typed, so read them leniently.
    for (std::size_t i = 3; i < 6; ++i)
        next->guides.append(readNumber(a.text(i)));
    // The registration colour: one separation that prints on every plate.
    next->registration = next->pdf->makeIndirectObject(QPDFObjectHandle::parse(
        "[/Separation /All /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 >>]"));
    QPDFPageDocumentHelper pages(*next->pdf);
    next->pages.resize(std::size_t(n));
    for (auto& p : next->pages) {
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        dict.replaceKey("/MediaBox",
                        QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, next->widthPt, next->heightPt)));
        dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        p.object = next->pdf->makeIndirectObject(dict);
        pages.addPage(QPDFPageObjectHelper(p.object), false);
    }
    doc = std::move(next);
    return QStringLiteral("true");
}

QString LayoutHost::Impl::makerectangle(const ScriptValues& values)
{
    Args a(QStringLiteral("makerectangle"), values, 10);
    long long side = 0;
    Page* target = a.integer(0, side) ? page(side) : nullptr;
    const QString path = a.text(1);
    const QString name = path.isEmpty() ? QStringLiteral("（ファイルなし）") : QFileInfo(path).fileName();
    const QString where = QStringLiteral("%1 %2ページ：").arg(name, a.text(2));
    if (!target)
        return refuse(where + QStringLiteral("版の面（%1）がありません。").arg(a.text(0)));
    double l, t, b, r, rot, ox, oy;
    if (!a.number(3, l) || !a.number(4, t) || !a.number(5, b) || !a.number(6, r) || !(l < r) || !(t < b))
        return refuse(where + QStringLiteral("貼り込み枠の位置が正しくありません。"));
    long long sourcePage = 0;
    if (!a.integer(2, sourcePage) || sourcePage < 1 || sourcePage > 1000000000)
        return refuse(where + QStringLiteral("ページ番号が正しくありません。"));
    if (!a.number(7, rot) || !a.number(8, ox) || !a.number(9, oy))
        return refuse(where + QStringLiteral("回転かずらしの値が正しくありません。"));
    const Placeable* p = nullptr;
    try {
        p = &doc->sources->get(path, int(sourcePage));
    } catch (const PlaceError& e) {
        return refuse(where + quillora::errorText(e));
    }

    // The page's box is centred in the frame, turned (the page's own
    // /Rotate first, clockwise, then the requested angle, counter-clockwise)
    // and moved by the offsets.
    const double phi = rot - p->rotate;
    double c = std::cos(phi * M_PI / 180.0), s = std::sin(phi * M_PI / 180.0);
    const double quarter = phi / 90.0;
    if (quarter == std::floor(quarter)) {
        const long long q = ((static_cast<long long>(quarter) % 4) + 4) % 4;
        c = q == 0 ? 1 : q == 2 ? -1 : 0;
        s = q == 1 ? 1 : q == 3 ? -1 : 0;
    }
    const double u = p->userUnit;
    const double ma = u * c, mb = u * s, mc = -u * s, md = u * c;
    const double bcx = (p->x0 + p->x1) / 2, bcy = (p->y0 + p->y1) / 2;
    const double cx = px((l + r) / 2 + ox), cy = py((t + b) / 2 + oy);
    const double me = cx - (ma * bcx + mc * bcy), mf = cy - (mb * bcx + md * bcy);

    ContentStream ops(target->ops);
    ops.save().endLine();
    ops.rect(px(l), py(b), px(r) - px(l), py(t) - py(b)).clip().endLine();
    ops.transform(ma, mb, mc, md, me, mf).endLine();
    if (p->image)  // an image is drawn into the unit square
        ops.transform(p->x1, 0, 0, p->y1, 0, 0).endLine();
    ops.draw(p->name).endLine();
    ops.restore().endLine();
    target->xobjects[p->name] = p->xobject;
    return QStringLiteral("0");
}

QString LayoutHost::Impl::makeline(const ScriptValues& values, bool onePage)
{
    Args a(onePage ? QStringLiteral("makeline34") : QStringLiteral("makeline"), values, onePage ? 6 : 5);
    if (!doc)
        return QStringLiteral("1");
    const QString bad = QStringLiteral("トンボの線（%1, %2 – %3, %4 mm、%5 pt）を引けません：")
                            .arg(a.text(0), a.text(1), a.text(2), a.text(3), a.text(4));
    double x1, y1, x2, y2;
    if (!a.number(0, x1) || !a.number(1, y1) || !a.number(2, x2) || !a.number(3, y2))
        return refuse(bad + QStringLiteral("位置が正しくありません。"));
    // The weight comes as the operator typed it; 0 is the thinnest line the
    // output device can draw.
    const double weight = std::max(0.0, readNumber(a.text(4)));
    if (weight > kMaxStrokePt)
        return refuse(bad + QStringLiteral("線幅が太すぎます。"));
    Page* target = nullptr;
    if (onePage) {
        long long side = 0;
        if (!a.integer(5, side) || side < 1 || side > 2 || !(target = page(side)))
            return refuse(bad + QStringLiteral("版の面がありません。"));
    }
    ContentStream ops(target ? target->ops : doc->master);
    ops.save().operators("/CSAll CS 1 SCN").lineWidth(weight).lineCap(0).endLine();
    ops.moveTo(px(x1), py(y1)).lineTo(px(x2), py(y2)).stroke().endLine();
    ops.restore().endLine();
    return QStringLiteral("0");
}

QString LayoutHost::Impl::makeSehyou(const ScriptValues& values)
{
    Args a(QStringLiteral("makeSehyou"), values, 6);
    QRectF box;
    Page* target = pageBox(a, box);
    if (!doc)
        return QStringLiteral("1");
    if (!target)
        return refuse(QStringLiteral("マークの位置が正しくありません。"));
    const Swatch* sw = findSwatch(a.text(5));
    if (!sw)
        return refuse(a.text(5).isEmpty() ? QStringLiteral("マークの色が選ばれていません。")
                                          : QStringLiteral("マークの色（%1）がありません。").arg(a.text(5)));
    ContentStream ops(target->ops);
    ops.save().operators(sw->fill).endLine();
    ops.rect(box.x(), box.y(), box.width(), box.height()).fill().endLine();
    ops.restore().endLine();
    return QStringLiteral("0");
}

QString LayoutHost::Impl::addText(const ScriptValues& values)
{
    Args a(QStringLiteral("AddText"), values, 9);
    QRectF frame;
    Page* target = pageBox(a, frame);
    if (!doc)
        return QStringLiteral("1");
    if (!target)
        return refuse(QStringLiteral("文字「%1」の位置が正しくありません。").arg(a.text(5)));
    const Swatch* sw = findSwatch(a.text(6));
    const double size = readNumber(a.text(7));
    if (!sw)
        return refuse(QStringLiteral("文字「%1」の色（%2）がありません。").arg(a.text(5), a.text(6)));
    if (!(size > 0) || size > 10000)
        return refuse(QStringLiteral("文字「%1」の大きさ（%2）が正しくありません。").arg(a.text(5), a.text(7)));
    // A font that is not installed is a failure, never a quiet substitute:
    // the operator chose it for the printed sheet.
    if (!text.hasFont(a.text(8)))
        return refuse(QStringLiteral("書体「%1」がインストールされていません。").arg(a.text(8)));
    const std::string glyphs = text.frameText(a.text(8), a.text(5), size, frame);
    if (glyphs.empty()) {
        if (a.text(5).trimmed().isEmpty())
            return QStringLiteral("0");
        return refuse(QStringLiteral("文字「%1」を書体「%2」で枠に収められません。").arg(a.text(5), a.text(8)));
    }
    ContentStream ops(target->ops);
    ops.save().endLine();
    ops.rect(frame.x(), frame.y(), frame.width(), frame.height()).clip().endLine();
    ops.operators(sw->fill).endLine();
    ops.lines(glyphs);
    ops.restore().endLine();
    return QStringLiteral("0");
}

QString LayoutHost::Impl::inddPage(const ScriptValues& values)
{
    Args a(QStringLiteral("inddPage"), values, 1);
    const QString path = a.text(0);
    // Why the document cannot be read, with the path it was looked for at.
    const auto unreadable = [&path](const QString& why) {
        return LayoutError(QStringLiteral("InDesign書類を読めません（%1）：%2").arg(why, path).toStdString());
    };
    const QFileInfo info(path);
    if (path.isEmpty())
        throw LayoutError(QStringLiteral("InDesign書類が指定されていません。").toStdString());
    if (info.isDir())
        throw unreadable(QStringLiteral("フォルダです"));
    if (!info.exists())
        throw unreadable(QStringLiteral("ファイルが見つかりません"));
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw unreadable(info.isFile() && !info.isReadable() ? QStringLiteral("読み取りの権限がありません")
                                                             : QStringLiteral("ファイルを開けません"));
    // The page count stands in the document's XMP packet, as an element
    // (<xmpTPg:NPages>12</xmpTPg:NPages>) or an attribute (xmpTPg:NPages="12").
    // Documents can be large, so the file is read in overlapping chunks.
    static const QRegularExpression re(QStringLiteral("xmpTPg:NPages\\s*(?:>\\s*(\\d+)\\s*<|=\\s*[\"'](\\d+)[\"'])"));
    constexpr qint64 chunk = 4 << 20, overlap = 256;
    QByteArray carry;
    while (true) {
        const QByteArray part = f.read(chunk);
        if (part.isEmpty())
            break;
        const QByteArray window = carry + part;
        qsizetype at = window.indexOf("xmpTPg:NPages");
        while (at >= 0) {
            const QString near = QString::fromLatin1(window.mid(at, 200));
            const auto m = re.match(near);
            if (m.hasMatch() && m.capturedStart() == 0)
                return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            at = window.indexOf("xmpTPg:NPages", at + 1);
        }
        carry = window.right(overlap);
    }
    if (f.error() != QFileDevice::NoError)
        throw unreadable(QStringLiteral("読み込みの途中でエラーが起きました"));
    return QStringLiteral("0");
}

QString LayoutHost::Impl::writeDocument()
{
    const QString folder = options.resolvedOutputFolder();
    if (const FolderTrouble trouble = makeFolder(folder))
        throw LayoutError((unwritableFolder(folder) + QLatin1Char('\n') + describe(trouble, folder)).toStdString());

    QPDFObjectHandle colourSpaces = QPDFObjectHandle::newDictionary();
    colourSpaces.replaceKey("/CSAll", doc->registration);
    // The lines that stand on every side are drawn once, as a form every
    // side refers to, instead of being repeated in every side's content.
    // A form is drawn in a saved graphics state, as each line already is.
    // Its box reaches well past the side on every edge: a box on the side's
    // edge would clip the line ends there a second time, and a renderer
    // shades the partly covered last pixel differently.
    const bool hasMarks = !doc->master.empty();
    QPDFObjectHandle marks;
    if (hasMarks) {
        marks = doc->pdf->newStream(doc->master);
        QPDFObjectHandle dict = marks.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                     -doc->widthPt, -doc->heightPt, 2 * doc->widthPt, 2 * doc->heightPt)));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/ColorSpace", colourSpaces);
        dict.replaceKey("/Resources", resources);
    }
    for (Page& p : doc->pages) {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/ColorSpace", colourSpaces);
        if (!p.xobjects.empty() || hasMarks) {
            QPDFObjectHandle xo = QPDFObjectHandle::newDictionary();
            for (const auto& [name, obj] : p.xobjects)
                xo.replaceKey(name, obj);
            if (hasMarks)
                xo.replaceKey(kMarksName, marks);
            resources.replaceKey("/XObject", xo);
        }
        p.object.replaceKey("/Resources", resources);
        // The marks every side shares come first, under the pages.
        std::string contents;
        if (hasMarks)
            ContentStream(contents).draw(kMarksName).endLine();
        contents += p.ops;
        p.object.replaceKey("/Contents", doc->pdf->newStream(contents));
    }
    QPDFObjectHandle info = doc->pdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("PDFQuillora layout host"));
    info.replaceKey("/CreationDate",
                    QPDFObjectHandle::newString(
                        QDateTime::currentDateTime().toString(QStringLiteral("'D:'yyyyMMddHHmmss")).toStdString()));
    doc->pdf->getTrailer().replaceKey("/Info", info);

    OutputFile file(folder);
    try {
        QPDFWriter writer(*doc->pdf);
        writer.setOutputPipeline(&file.pipeline());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception& e) {
        file.flush();  // a write error, when there was one, is the cause to tell
        throw LayoutError(std::string("面付け結果のPDFを作れませんでした。\n") + e.what());
    }
    return file.commit(QStringLiteral("imposition-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

void LayoutHost::Impl::activate()
{
    viewerProblem.clear();
    lastFile.clear();
    // No document was made, or the run failed: nothing is delivered, so that
    // no incomplete sheet can be taken for a result.
    if (!doc || doc->failed)
        return;
    lastFile = writeDocument();
    if (!options.openViewer)
        return;
    viewerProblem = openInDesktopViewer(lastFile);
}

}  // namespace quillora::host
