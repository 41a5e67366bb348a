#pragma once
// EPS (and PostScript) files turned into PDF through Ghostscript, so that
// the layout host can place them and the preview can draw them. Each file
// version is converted once per run of the program; later requests take the
// kept result.

#include <QString>

#include <stdexcept>

namespace quillora::eps {

// Why a file could not be converted, in words for the operator.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder the converted files are kept in while the program runs; removed
// when it ends.
QString cacheFolder();

// How long one conversion may take: an EPS is one page, so a few seconds
// (PDFQUILLORA_EPS_SECONDS, 5 by default) and one more per MiB of the file.
// A file that takes longer counts as never ending, so that it cannot hold a
// run or the preview.
double timeLimitSeconds(qint64 fileSize);

// The operator's reason for Ghostscript's report of a file the program was
// not allowed to open, delete or rename, naming that file; empty when the
// report holds no such refusal.
QString refusedAccess(const QString& ghostscriptOutput);

// The PDF made from `file`, kept in `folder` under a name taken from the
// file's path, size and time of change, so that a changed file is converted
// anew. Ghostscript runs in its safe mode with an empty temporary folder of
// its own, removed afterwards: the file may not read or write anything but
// itself and the result. An empty file is refused. Throws ConversionError.
QString toPdf(const QString& file, const QString& folder = cacheFolder());

}  // namespace quillora::eps
