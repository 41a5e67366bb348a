/*
 * Decides what the page preview shows for a row, without any widget. The row's file name picks a
 * kind, the kind picks a source from PreviewSources, and the result comes back as a PreviewShown
 * with a backdrop, an optional picture and label texts. Each source is a std::function:
 * platformPreviewSources wires in the file system, the PDF engine and the EPS converter, while
 * tests pass their own. Failures become a backdrop instead of escaping: a missing file, a null
 * picture or a throwing source each map to a fixed backdrop and size label. Sizes on the sheet are
 * printed in millimetres through tani::pixl.
 */
#include "ui/main_window/PagePreview.h"

#include "engine/ErrorText.h"
#include "engine/NumberText.h"
#include "platform/eps/EpsToPdf.h"
#include "platform/image_resolution/ImageResolution.h"
#include "ui/main_window/PDFAnalyze.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <exception>

namespace quillora::tani {

QString pixl(const QString& points)
{
    // With 72 points and 25.4 mm to the inch, 595 points is 209.902… mm, which is written "209.90"
    // and trimmed below to "209.9".
    const double mm = quillora::readNumber(points) / 72.0 * 25.4;
    QString text = QString::number(mm, 'f', 2);
    // Trailing zeros go first and then a bare point, so "297.00" becomes "297." and then "297".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A small negative length rounds to "-0.00", which the trimming leaves as "-0"; it is shown as
    // "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

}  // namespace quillora::tani

namespace quillora {

PreviewKind previewKind(const QString& fileName)
{
    // The same reading of the name as the import's; the preview only tells
    // the one-page kinds apart, since EPS files are drawn by Ghostscript.
    using PDFAnalyze::SourceKind;
    switch (PDFAnalyze::sourceKind(fileName)) {
    case SourceKind::PdfOrIllustrator: return PreviewKind::PdfPage;
    case SourceKind::InDesign: return PreviewKind::InDesign;
    case SourceKind::SinglePage:
        // A SinglePage file whose type is "eps" in any letter case is told apart from raster
        // images; every other one is read as an image.
        return PDFAnalyze::fileType(fileName).compare(QLatin1String("eps"), Qt::CaseInsensitive) == 0
                   ? PreviewKind::Eps
                   : PreviewKind::Image;
    case SourceKind::Unsupported: break;
    }
    return PreviewKind::Unsupported;
}

const QString& noPreviewText()
{
    static const QString text = QStringLiteral("プレビューなし");
    return text;
}

QString sizeText(QSizeF points)
{
    return QStringLiteral("Width ") + tani::pixl(writeNumber(points.width())) + QStringLiteral("mm Height ") +
           tani::pixl(writeNumber(points.height())) + QStringLiteral("mm");
}

QString unsizedText(const QString& statedResolution)
{
    return QStringLiteral("異常な解像度（") + statedResolution + QStringLiteral("）");
}

QString fileNotFoundMessage(const QString& fileName)
{
    return QStringLiteral("ファイルが見つかりません。\n") + fileName;
}

PreviewPicture readPlacedImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The resolution is read from the open file, and the file is closed before QImageReader opens
    // the same path on its own.
    const auto resolution = statedResolution(file);
    file.close();
    QImageReader reader(path);
    // The format comes from the bytes, not from the file's extension.
    reader.setDecideFormatFromContent(true);
    // The sheet gets the pixels as they are stored; the preview shows them so.
    reader.setAutoTransform(false);
    PreviewPicture p;
    p.image = reader.read();
    if (p.image.isNull())
        return {};
    const QSize pixels = p.image.size();
    p.size = pixels;
    // An impossible resolution gives a picture at its pixel size with no points, labelled with the
    // resolution as stated.
    if (resolution.isImpossible()) {
        p.unsized = unsizedText(resolution.impossible);
        return p;
    }
    p.points = placedSize(pixels, resolution);
    // The fit keeps the shape the image has on the sheet, which differs from
    // its pixels' only where the two directions have different resolutions.
    if (p.points.width() > 0 && p.points.height() > 0) {
        // For example, 100 × 100 pixels placed at 72 × 36 points gives 100 × 36 / 72 = 50, so the
        // fit uses 100 × 50. A difference under one pixel keeps the stored height, and the height
        // never drops below 1, so the picture does not turn null.
        const double height = pixels.width() * p.points.height() / p.points.width();
        if (std::abs(height - pixels.height()) >= 1.0)
            p.size.setHeight(std::max(1, int(std::lround(height))));
    }
    return p;
}

PreviewShown refreshPreview(const PageEntry* firstSelected, bool previewOn, const PreviewSources& sources)
{
    if (firstSelected && previewOn)
        return preview(*firstSelected, sources);
    return {};
}

namespace {

PreviewShown shown(PreviewShown::Backdrop backdrop, const QString& name, const QString& size = {})
{
    PreviewShown s;
    s.backdrop = backdrop;
    s.fileName = name;
    s.sizeText = size;
    return s;
}

PreviewShown picture(const PreviewPicture& p, const QString& name)
{
    // When unsized is set, it takes the place of the millimetre size.
    PreviewShown s =
        shown(PreviewShown::Backdrop::Picture, name, p.unsized.isEmpty() ? sizeText(p.sheetSize()) : p.unsized);
    s.picture = p;
    return s;
}

}  // namespace

PreviewShown preview(const PageEntry& row, const PreviewSources& sources)
{
    using B = PreviewShown::Backdrop;
    const QString path = row.path();
    // A blank page has no file: nothing to look up on disk.
    if (path.isEmpty())
        return shown(B::NoImage, blankPageName());

    const QString name = QFileInfo(path).fileName();
    const PreviewKind kind = previewKind(name);
    // An unsupported kind gets no size text, unlike a missing file.
    if (kind == PreviewKind::Unsupported)
        return shown(B::NoImage, name);

    // A file moved or deleted since it was listed: the operator is told so,
    // in plain words and by its name, whatever its kind.
    if (!(sources.exists && sources.exists(path))) {
        // Without an exists source, every file counts as gone.
        PreviewShown s = shown(B::NoImage, name, noPreviewText());
        s.message = fileNotFoundMessage(name);
        return s;
    }

    switch (kind) {
    case PreviewKind::InDesign: return shown(B::INDDDOC, name);
    case PreviewKind::Image:
        try {
            // Having no reader acts like an unreadable image: NoImage with an empty size label.
            const PreviewPicture p = sources.readImage ? sources.readImage(path) : PreviewPicture();
            if (p.isNull())
                return shown(B::NoImage, name);
            return picture(p, name);
        } catch (const std::exception&) {
            // A throwing reader keeps the previous picture on screen (Keep) and changes only the
            // labels; the renderers below clear it to NoImage instead.
            return shown(B::Keep, name, noPreviewText());
        }
    case PreviewKind::PdfPage:
    case PreviewKind::Eps:
        try {
            // The row's page cell, read as a number, picks the PDF page; an EPS has no page to
            // pick.
            const PreviewPicture p =
                kind == PreviewKind::Eps
                    ? (sources.renderEps ? sources.renderEps(path) : PreviewPicture())
                    : (sources.renderPdf ? sources.renderPdf(path, toInt(readNumber(row.page()))) : PreviewPicture());
            if (p.isNull())
                return shown(B::NoImage, name, noPreviewText());
            return picture(p, name);
        } catch (const std::exception&) {
            return shown(B::NoImage, name, noPreviewText());
        }
    case PreviewKind::Unsupported: break;
    }
    return shown(B::NoImage, name);
}

// With n = 5, s = 3 gives 2, and both s = 0 and s = -1 give -1.
int previousRow(int s, int n) { return s > 0 && s < n ? s - 1 : -1; }

// With n = 5, s = 3 gives 4 and s = 4 gives -1. No selection (s = -1) gives 0, the first row. An
// empty list gives -1, since -1 < -1 fails.
int nextRow(int s, int n) { return s < n - 1 ? s + 1 : -1; }

PreviewSources platformPreviewSources(const PDFModule::Services& pdf, std::function<double()> pixelRatio,
                                      eps::Cache& converted, double epsSeconds)
{
    PreviewSources sources;
    // Only a regular file counts; a directory at that path does not.
    sources.exists = [](const QString& path) { return QFileInfo(path).isFile(); };
    sources.readImage = &readPlacedImage;
    const auto page = [pdf, pixelRatio](const QString& file, int number) {
        // Without a pixelRatio function, pages are drawn at one pixel per point.
        const auto r = PDFModule::renderPage(file, number, pdf, pixelRatio ? pixelRatio() : 1.0);
        return PreviewPicture{r.image, r.points, {}};
    };
    sources.renderPdf = page;
    // The cache is captured by address. The converted PDF is drawn as its page 1 by the same
    // renderer as any PDF.
    sources.renderEps = [pdf, page, cache = &converted, epsSeconds](const QString& path) {
        QString converted;
        try {
            converted = cache->toPdf(path, epsSeconds);
        } catch (const eps::ConversionError& e) {
            // Only a ConversionError is reported here, through the PDF engine's error event, and
            // it gives a null picture. Any other exception reaches preview's catch, which also
            // shows NoImage.
            PDFModule::EngineObject object(pdf);
            object.Event_Error(PDFModule::CannotOpen,
                               QStringLiteral("Cannot convert the EPS file ") + path + QStringLiteral(": ") +
                                   quillora::errorText(e),
                               0);
            return PreviewPicture();
        }
        return page(converted, 1);
    };
    return sources;
}

}  // namespace quillora
