#pragma once
// The page preview of the page tab, without widgets: which picture the
// preview box shows for the first selected row, and the texts of its two
// labels (file name, page size). The window hands over the row and the
// check box, and paints what comes back; tests drive it with stand-in
// sources.

#include "engine/PageList.h"
#include "platform/eps/EpsToPdf.h"
#include "platform/pdf_engine/PdfEngine.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>

namespace quillora::tani {  // 単位 (tani, "units"): the unit conversions of the windows' numbers

// pixl: a length in points (a pixel each on a 72-dpi screen) as millimetres,
// written with at most two decimals and no trailing zeros: "595" gives
// "209.9", "842" gives "297.04".
QString pixl(const QString& points);

}  // namespace quillora::tani

namespace quillora {

// What a row's file is drawn as, told by the text after the last "." of its
// name (the whole name when it has none), in any letter case.
enum class PreviewKind { PdfPage, InDesign, Image, Eps, Unsupported };
PreviewKind previewKind(const QString& fileName);

// A picture to show. `size` is what the fit reads: for a page, its pixels at
// one pixel per point; `image` may hold more pixels than that, for a screen
// with small pixels. `points` is the size the picture has on the sheet, which
// the size label reads; left empty, it is `size` (a page drawn at one pixel
// per point). An image is placed at its own resolution, so its points differ
// from its pixels. `unsized`, when set, is what the size label shows instead
// of a size: the picture has none on the sheet (its file states a resolution
// no picture has).
struct PreviewPicture {
    QImage image;
    QSize size;
    QSizeF points;
    QString unsized{};
    bool isNull() const { return image.isNull() || size.width() <= 0 || size.height() <= 0; }
    QSizeF sheetSize() const { return points.isEmpty() ? QSizeF(size) : points; }
};

// Where pictures come from. readImage may throw; the others report their
// own problems and return a null picture.
struct PreviewSources {
    std::function<bool(const QString& path)> exists;
    std::function<PreviewPicture(const QString& path)> readImage;
    std::function<PreviewPicture(const QString& path, int page)> renderPdf;
    std::function<PreviewPicture(const QString& path)> renderEps;
};

// What the preview box and its labels show after a refresh.
struct PreviewShown {
    enum class Backdrop {
        Keep,      // the picture shown before stays
        quillora,  // the logo
        INDDDOC,
        NoImage,
        Picture,  // `picture`
    };
    Backdrop backdrop = Backdrop::quillora;
    PreviewPicture picture;
    QString fileName;
    QString sizeText;
    // A message for the operator, shown once the preview shows the row
    // (a listed file that is no longer there); empty for none.
    QString message;
};

// The size label's text when no picture could be made of a file.
const QString& noPreviewText();

// "Width 209.9mm Height 297.04mm" for a picture of 595 × 842 points.
QString sizeText(QSizeF points);

// The size label of an image whose file states a resolution no picture has:
// "異常な解像度（" and the resolution as stated.
QString unsizedText(const QString& statedResolution);

// "ファイルが見つかりません。" and the file's name on the next line: a listed
// file that has been moved or deleted since.
QString fileNotFoundMessage(const QString& fileName);

// A raster image as the preview shows and labels it: its pixels as the
// layout host reads them (no turn by an orientation tag), placed at the
// resolution its file states. A null picture when it cannot be read. A file
// that states a resolution no picture has is shown at its pixels' shape and
// labelled with that resolution (unsizedText), since the layout host
// refuses to place it.
PreviewPicture readPlacedImage(const QString& path);

// The refresh on every change of the selection or the check box: the first
// selected row (null when none) while the preview is on, else the logo with
// empty labels.
PreviewShown refreshPreview(const PageEntry* firstSelected, bool previewOn, const PreviewSources& sources);

// The first selected row shown. Never throws.
PreviewShown preview(const PageEntry& row, const PreviewSources& sources);

// The row "<<　前ページ" and "次ページ　>>" select, given the first selected
// row `s` (-1 for none) of `n` rows; -1 when the button does nothing.
int previousRow(int s, int n);
int nextRow(int s, int n);

// The sources of the running program: the platform's image reader, the PDF
// engine (whose dialog reports what goes wrong), EPS through Ghostscript.
// Pictures of pages are drawn with `pixelRatio()` pixels per point; an EPS
// is converted into `converted`, which must outlive the sources, and its
// conversion may take `epsSeconds` (see eps::timeLimitSeconds).
PreviewSources platformPreviewSources(const PDFModule::Services& pdf, std::function<double()> pixelRatio,
                                      eps::Cache& converted, double epsSeconds = eps::kDefaultBaseSeconds);

}  // namespace quillora
