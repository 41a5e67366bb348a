#pragma once
// PDFAnalyze: turning one source file into page-list rows. The file's name
// decides its kind; PDF and Illustrator files are counted by the PDF engine,
// InDesign documents by the layout application, EPS files and pictures are
// one page each and are never opened.

#include "engine/PageList.h"
#include "platform/pdf_engine/PdfEngine.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace quillora {
class LayoutBridge;
}

namespace quillora::PDFAnalyze {

enum class SourceKind { PdfOrIllustrator, InDesign, SinglePage, Unsupported };

// The text after the last "." of the name; the whole name when it holds no ".".
QString fileType(const QString& fileName);
// By the type text, letter case ignored.
SourceKind sourceKind(const QString& fileName);

const QString& unsupportedTypeMessage();  // "このタイプのファイルには対応していません。"
// The same, with the file's name on a second line, as the other import
// failures name theirs: in a drop of many files it says which one.
QString unsupportedTypeMessage(const QString& fileName);
// Shown when an InDesign document reports no pages: the operator would
// otherwise see nothing happen.
QString inddNoPagesMessage(const QString& fileName);
// Shown when a file could not be imported at all.
QString importFailedMessage(const QString& fileName, const QString& reason);

// Raised when a file cannot be imported at all (no file given, missing, a
// folder, unreadable). Nothing of that file has been added.
class ImportError : public std::runtime_error {
public:
    ImportError(const QString& fileName, const QString& reason);
    const QString& fileName() const { return fileName_; }
    const QString& reason() const { return reason_; }

private:
    QString fileName_;
    QString reason_;
};

// What an import needs from outside. The counters may throw; what they throw
// reaches the caller of pdflist with no row of the file added.
struct ImportServices {
    std::function<int(const QString& path)> pdfPageCount;
    std::function<int(const QString& path)> inddPageCount;
    std::function<void(const QString& text)> message;  // modal message box
};

// The counters of every import, the main window's and the run tool's alike:
// PDF and Illustrator files by the PDF engine with `pdf`'s dialog and log,
// InDesign documents by the layout application through `bridge` (a count
// beyond what a list holds is taken as the most it holds). Without a bridge
// an InDesign document is refused with "InDesignに接続できません。". The
// message is left for the caller to set.
ImportServices engineImportServices(const PDFModule::Services& pdf, quillora::LayoutBridge* bridge);

// Appends one row per page of the file at the end of the list (cells: empty
// number, name, full native path, page, page count), or refuses an
// unsupported kind with a message; then renumbers the list. Does not touch
// the page-count label.
void pdflist(quillora::PageList& list, const QString& path, const ImportServices& services);

// Renumbers cell 0 of every row: j + 1 padded with zeros to the digits of the
// row count.
inline void Derenum(quillora::PageList& list) { list.renumber(); }

}  // namespace quillora::PDFAnalyze
