#pragma once
// Helpers of the tests that write and read PDFs: numbered source files made
// at test time, and the written document read back with poppler.

#include "bridge/LayoutBridge.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace pdftest {

// A PDF of `pages` pages of w × h mm; every page is filled light grey and
// carries "P<n>" near its head (centred, `headMm` from the top edge).
void writeNumberedPdf(const QString& path, int pages, double wMm, double hMm, double headMm = 20);

// A word found on a page: its text, its box in mm from the top-left corner,
// and the centres of its characters in mm.
struct Word {
    QString text;
    QRectF box;
    std::vector<QPointF> chars;
};
std::vector<Word> wordsOnPage(const QString& pdf, int page);  // page from 1
int pageCount(const QString& pdf);                            // 0 when it cannot be read

// The page rendered at `dpi`; pixel (x, y) of the image at mm coordinates.
QImage renderPage(const QString& pdf, int page, double dpi);
QRgb pixelAtMm(const QImage& image, double dpi, double xMm, double yMm);
bool inked(QRgb c);

// Values as the callers send them: all texts.
quillora::ScriptValues texts(const QStringList& list);

}  // namespace pdftest
