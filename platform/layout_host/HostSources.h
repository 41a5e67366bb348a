#pragma once
// Source files as the layout host places them: a page of a PDF or
// Illustrator file as a Form XObject (its content, fonts and colours copied
// unchanged, one XObject per source page however often it is placed), a
// raster image as an Image XObject, an EPS file through Ghostscript.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "platform/eps/EpsToPdf.h"
#include "platform/image_resolution/ImageResolution.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace quillora::host {

// Why a source cannot be placed; the message names the cause for the log.
class PlaceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One placeable thing in the output document.
struct Placeable {
    QPDFObjectHandle xobject;  // indirect object of the output document
    std::string name;          // resource name on the pages ("/Fx12")
    // The box that is centred in the frame, in the XObject's own space: the
    // page's trim box for PDF pages, 0 0 w h for images.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int rotate = 0;         // the source page's /Rotate, clockwise, 0..270
    double userUnit = 1.0;  // the source page's /UserUnit
    bool image = false;     // an image is drawn through a w × h scaling
};

class SourceCache {
public:
    // `out` is the document being made; `converted` keeps the converted EPS
    // files (the host's, shared with the preview, so a file is converted
    // once) and outlives this; `epsSeconds` the base time limit of one EPS
    // conversion.
    SourceCache(QPDF& out, eps::Cache& converted, double epsSeconds);
    ~SourceCache();

    // The placeable for one page (from 1) of a file. Throws PlaceError.
    const Placeable& get(const QString& path, int page);

private:
    struct PdfFile;
    // What a path given by the caller stands for, settled on its first use.
    struct SourceFile {
        enum class Kind { Pdf, Jpeg, Image };
        std::string error;  // why none of its pages can be placed
        QString file;       // the canonical path
        Kind kind = Kind::Pdf;
        QString pdf;  // the PDF its pages come from (an EPS file's conversion)
    };
    const SourceFile& resolve(const QString& path);
    // A page of a PDF file as a form: its content (contentForm) with the
    // dictionary of a form (describeForm: the crop box as its box, the
    // page's resources, formResources, and transparency group).
    Placeable pdfPage(const QString& file, int page);
    QPDFObjectHandle contentForm(QPDFPageObjectHelper& page);
    void describeForm(QPDFObjectHandle form, QPDFPageObjectHelper& page, PdfFile& pf,
                      const std::array<double, 4>& bbox);
    QPDFObjectHandle formResources(PdfFile& pf, QPDFObjectHandle resources);
    Placeable image(const QString& file, bool jpeg);
    QPDFObjectHandle imported(QPDFObjectHandle value);
    QString epsToPdf(const QString& file);
    std::shared_ptr<PdfFile> openPdf(const QString& file);

    QPDF& out_;
    eps::Cache& converted_;
    double epsSeconds_;
    std::map<QString, SourceFile> files_;                  // by the path as given
    std::map<std::pair<QString, int>, Placeable> placed_;  // by file and page
    std::map<std::pair<QString, int>, std::string> failed_;
    std::set<QPDFObjGen> forms_;  // content streams standing as a form
    // Values every form of a page holds, shared by all of them.
    QPDFObjectHandle xobjectName_, formName_;
    std::map<std::array<double, 4>, QPDFObjectHandle> boxes_;  // by the box
    std::map<QString, std::shared_ptr<PdfFile>> pdfs_;
    int counter_ = 0;
    int openFiles_ = 0;
};

// The resolution an image states (platform/image_resolution), read here as
// the placement reads it.
using quillora::statedResolution;

}  // namespace quillora::host
