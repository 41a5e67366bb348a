// Benchmark driver of the layout host.
//   quillora_bench_host make-source PAGES OUT.pdf   an A5 book of PAGES pages
//   quillora_bench_host make-images PAGES OUT.pdf   an image-heavy A5 book:
//       every page one JPEG of its own (about 2 MB each)
//   quillora_bench_host impose SRC.pdf PAGES         four pages per side, with
//       crop marks, written into PDFQUILLORA_OUTPUT_DIR; prints the file and
//       the time the host took.
#include "platform/layout_host/LayoutHost.h"
#include "shell/environment/ProgramEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <cstring>

using namespace quillora;

namespace {

int makeSource(int pages, const QString& out)
{
    // The painter is declared after the writer, so it is destroyed first and finishes the PDF
    // before the writer goes. The function returns 0 whatever the outcome.
    QPdfWriter writer(out);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    // Millimetres to points, which are device units at a resolution of 72. Example: the A5 width
    // of 148 mm times k is about 419.5 points.
    const double k = 72.0 / 25.4;
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(40);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSize(9);
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs.");
    for (int i = 1; i <= pages; ++i) {
        // The first page is already open once the painter begins, so a new page is started only
        // between pages.
        if (i > 1)
            writer.newPage();
        p.setPen(QPen(Qt::darkBlue, 1));
        // A frame inset 15 mm on every side of the 148 × 210 mm page: 15 + 118 = 133 and 15 + 180
        // = 195.
        p.drawRect(QRectF(15 * k, 15 * k, 118 * k, 180 * k));
        p.setFont(big);
        p.drawText(QRectF(0, 20 * k, 148 * k, 20 * k), Qt::AlignCenter, QString::number(i));
        p.setFont(body);
        p.setPen(Qt::black);
        // Baselines run 4.2 mm apart from 50 mm. The 34th lies at 50 + 4.2 × 33 = 188.6 mm, inside
        // the frame's bottom edge at 195 mm.
        for (int l = 0; l < 34; ++l)
            p.drawText(QPointF(20 * k, (50 + 4.2 * l) * k), line);
    }
    return 0;
}

// Photographs compress poorly; fine noise over a gradient gives JPEGs of
// about the size a scanned or photographed page has. Each page differs, so
// nothing can be shared between them.
int makeImages(int pages, const QString& out)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper helper(pdf);
    const int w = 1240, h = 1748;  // A5 at 212 ppi
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same images for the same PAGES on every run.
    QRandomGenerator rng(14);
    for (int i = 1; i <= pages; ++i) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const quint32 r = rng.generate();
                // Each channel is a gradient plus up to 95 of random bits, wrapped by & 255.
                // Example: at x = 620 the red gradient is 620 × 255 / 1240 = 127. Blue shifts by
                // 37 per page, so no two pages match.
                line[x] = qRgb((x * 255 / w + int(r & 95)) & 255, (y * 255 / h + int(r >> 8 & 95)) & 255,
                               (i * 37 + int(r >> 16 & 95)) & 255);
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPG", 92);
        // The JPEG bytes become the stream data as they are. /DCTDecode tells readers to decode
        // them as JPEG, and the width, height and colour space describe that encoded image.
        QPDFObjectHandle image = pdf.newStream(jpeg.toStdString());
        QPDFObjectHandle dict = image.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(w));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(h));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        dict.replaceKey("/Filter", QPDFObjectHandle::newName("/DCTDecode"));
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im0", image);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // 419.528 × 595.276 points is the A5 size of 148 × 210 mm.
        page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 419.528 595.276]"));
        page.replaceKey("/Resources", resources);
        // The cm matrix scales the image's unit square to the full MediaBox.
        page.replaceKey("/Contents", pdf.newStream("q 419.528 0 0 595.276 0 0 cm /Im0 Do Q\n"));
        helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    const QByteArray name = QFile::encodeName(out);
    QPDFWriter writer(pdf, name.constData());
    // Streams are written as they stand, so the JPEG data is not decoded or recompressed.
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
    return 0;
}

// Wraps the arguments as script values for one host operation and returns the host's text answer.
// Callers compare that answer with "true" or "0".
QString call(host::LayoutHost& h, const char* op, const QStringList& values)
{
    ScriptValues v;
    for (const QString& s : values)
        v.emplace_back(s);
    return h.run(QString::fromLatin1(op), v);
}

int impose(const QString& src, int pages)
{
    QElapsedTimer timer;
    // The timer starts before the host is built, so the printed time includes the host's start-up.
    timer.start();
    host::LayoutHost h(hostOptionsFromEnvironment());
    // Integer division: with 10 pages there are 2 sides, and pages 9 and 10 are not placed.
    const int sides = pages / 4;
    // A5 with 3 mm bleed, two columns and two rows, heads towards the middle.
    const double bw = 154, bh = 216, gap = 6, margin = 15;
    // With these figures the plate is 344 × 468 (2 × 15 + 2 × 154 + 6 and 2 × 15 + 2 × 216 + 6).
    const double plateW = 2 * margin + 2 * bw + gap, plateH = 2 * margin + 2 * bh + gap;
    // Any answer other than "true" ends with status 2 before any mark or page is placed.
    if (call(h, "makedocu",
             {QString::number(plateW), QString::number(plateH), QString::number(sides), "10", "10", "10"}) != "true")
        return 2;
    int failures = 0;
    // Crop marks at the finished corners of the four pages.
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r) {
            // The trim lies 3 mm inside each bleed box. Example: c = 1 gives x0 = 15 + 160 + 3 =
            // 178 and x1 = 326.
            const double x0 = margin + c * (bw + gap) + 3, x1 = x0 + 148;
            const double y0 = margin + r * (bh + gap) + 3, y1 = y0 + 210;
            for (double x : {x0, x1})
                for (double y : {y0, y1}) {
                    // dx and dy point away from the page, so each mark runs from 3 to 12 mm
                    // outside the corner. Two marks per corner at four corners of four pages make
                    // 32 calls, and each answer other than "0" counts as a failure.
                    const double dx = x == x0 ? -1 : 1, dy = y == y0 ? -1 : 1;
                    failures += call(h, "makeline",
                                     {QString::number(x + dx * 3), QString::number(y), QString::number(x + dx * 12),
                                      QString::number(y), "0.2"}) != "0";
                    failures += call(h, "makeline",
                                     {QString::number(x), QString::number(y + dy * 3), QString::number(x),
                                      QString::number(y + dy * 12), "0.2"}) != "0";
                }
        }
    }
    int page = 0;
    for (int s = 1; s <= sides; ++s) {
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < 2; ++r) {
                // Pages are numbered column by column. Side 1 holds page 1 top left, 2 bottom
                // left, 3 top right and 4 bottom right. The top row is turned 180 degrees so the
                // heads meet in the middle.
                const double l = margin + c * (bw + gap), t = margin + r * (bh + gap);
                failures +=
                    call(h, "makerectangle",
                         {QString::number(s), src, QString::number(++page), QString::number(l), QString::number(t),
                          QString::number(t + bh), QString::number(l + bw), r == 0 ? "180" : "0", "0", "0"}) != "0";
            }
        }
    }
    // The answer of activate is not checked. The output is the written file, the seconds taken and
    // the failure count, each on a line.
    call(h, "activate", {});
    std::printf("%s\n%.3f\n%d\n", qPrintable(h.lastWrittenFile()), timer.nsecsElapsed() / 1e9, failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "make-source") == 0) {
        // Drawing pages and encoding images need the GUI application, while impose needs only the
        // core one.
        QGuiApplication app(argc, argv);
        return makeSource(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "make-images") == 0) {
        QGuiApplication app(argc, argv);
        return makeImages(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "impose") == 0) {
        QCoreApplication app(argc, argv);
        return impose(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    std::fprintf(stderr, "usage: %s make-source PAGES OUT.pdf | make-images PAGES OUT.pdf | impose SRC.pdf PAGES\n",
                 argv[0]);
    // 64 is the usual exit status for a usage error.
    return 64;
}
