/*
 * Writes numbered test PDFs with QPdfWriter and reads PDFs back with poppler, converting between
 * points and millimetres. Callers number pages from 1, and each reader turns that into poppler's
 * 0-based index. Every reader loads the document again on each call and returns an empty result
 * when the document or the page cannot be opened. pixelAtMm and inked let a test ask whether a
 * rendered page has ink at a position given in millimetres.
 */
#include "tests/support/PdfTestSupport.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace pdftest {

void writeNumberedPdf(const QString& path, int pages, double wMm, double hMm, double headMm)
{
    QPdfWriter writer(path);
    // At 72 dpi one device unit is one point, so k (72/25.4) turns millimetres into device units:
    // 210 mm becomes about 595.3.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(wMm, hMm), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double k = 72.0 / 25.4;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(30);
    painter.setFont(font);
    for (int i = 1; i <= pages; ++i) {
        // A new page is added only between pages, so the file holds exactly `pages` pages.
        if (i > 1)
            writer.newPage();
        painter.fillRect(QRectF(0, 0, wMm * k, hMm * k), QColor(200, 200, 200));
        const QString label = QStringLiteral("P%1").arg(i);
        // A 16 mm band from headMm - 8 centres the label headMm below the top edge: headMm 20
        // gives a band from 12 to 28 mm.
        const QRectF line(0, (headMm - 8) * k, wMm * k, 16 * k);
        painter.setPen(Qt::black);
        painter.drawText(line, Qt::AlignCenter, label);
    }
}

std::vector<Word> wordsOnPage(const QString& pdf, int page)
{
    std::vector<Word> out;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    if (!doc)
        return out;
    std::unique_ptr<Poppler::Page> p = doc->page(page - 1);
    if (!p)
        return out;
    // Poppler's boxes are in points; k turns them into millimetres.
    const double k = 25.4 / 72.0;
    for (const auto& box : p->textList()) {
        Word w;
        w.text = box->text();
        const QRectF b = box->boundingBox();
        w.box = QRectF(b.x() * k, b.y() * k, b.width() * k, b.height() * k);
        // One centre per character of the word, taken from poppler's box for index i.
        for (int i = 0; i < w.text.size(); ++i) {
            const QRectF c = box->charBoundingBox(i);
            w.chars.emplace_back(c.center().x() * k, c.center().y() * k);
        }
        out.push_back(w);
    }
    return out;
}

QImage renderPage(const QString& pdf, int page, double dpi)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    if (!doc)
        return {};
    std::unique_ptr<Poppler::Page> p = doc->page(page - 1);
    if (!p)
        return {};
    return p->renderToImage(dpi, dpi);
}

QRgb pixelAtMm(const QImage& image, double dpi, double xMm, double yMm)
{
    // Millimetres become pixels and are truncated: 10 mm at 72 dpi is 28.3, so pixel 28. A point
    // outside the image reads as white and so never counts as inked.
    const int x = int(xMm / 25.4 * dpi), y = int(yMm / 25.4 * dpi);
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return qRgb(255, 255, 255);
    return image.pixel(x, y);
}

// Any channel below 235 counts as ink, so the light grey page fill (200) counts as inked.
bool inked(QRgb c) { return qRed(c) < 235 || qGreen(c) < 235 || qBlue(c) < 235; }

int pageCount(const QString& pdf)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    return doc ? doc->numPages() : 0;
}

// Each string becomes one element, in the list's order.
quillora::ScriptValues texts(const QStringList& list)
{
    quillora::ScriptValues v;
    for (const QString& s : list)
        v.emplace_back(s);
    return v;
}

}  // namespace pdftest
