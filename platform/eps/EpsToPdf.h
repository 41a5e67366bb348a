#pragma once
// EPS (and PostScript) files turned into PDF through Ghostscript, so that
// the layout host can place them and the preview can draw them. Each file
// version is converted once into a Cache; later requests take the kept
// result.

#include <QString>

#include <memory>
#include <stdexcept>

namespace quillora {
class TemporaryFolder;
}

namespace quillora::eps {

// Why a file could not be converted, in words for the operator.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seconds a conversion may take before the allowance for the file's
// size: an EPS is one page, so a few seconds are plenty.
inline constexpr double kDefaultBaseSeconds = 5.0;

// How long one conversion may take: `baseSeconds` and one more per MiB of
// the file. A base outside (0, 3600) s is taken as kDefaultBaseSeconds. A
// file that takes longer counts as never ending, so that it cannot hold a
// run or the preview.
double timeLimitSeconds(qint64 fileSize, double baseSeconds = kDefaultBaseSeconds);

// The operator's reason for Ghostscript's report of a file the program was
// not allowed to open, delete or rename, naming that file; empty when the
// report holds no such refusal. A delete or rename that fails counts as
// refused: Ghostscript reports either refusal as an I/O error, and the one
// folder where either is allowed starts empty.
QString refusedAccess(const QString& ghostscriptOutput);

// The PDF made from `file`, kept in `folder` under a name taken from the
// file's path, size and time of change, so that a changed file is converted
// anew. Ghostscript runs in its safe mode with an empty temporary folder of
// its own, removed afterwards: the file may not read or write anything but
// itself and the result. An empty file is refused; one that takes longer
// than timeLimitSeconds(size, baseSeconds) is stopped. Throws ConversionError,
// telling the cause in this order: a file the EPS was refused; a full
// temporary disk, only where Ghostscript's report shows that the disk filled
// (the system's words for it, or a failure to write the output while the
// disk was nearly full at some moment: however little room is left, a
// failure can have other causes); the signal that ended Ghostscript;
// Ghostscript's own words.
QString toPdf(const QString& file, const QString& folder, double baseSeconds = kDefaultBaseSeconds);

// The converted files of one owner (the layout host, whose preview shares
// them), in a folder of the system's temporary folder made at the first
// conversion. A converted file holds the customer's artwork: the folder goes,
// with all it holds, when the cache does or is emptied, and nothing of it
// outlives the program: it is a TemporaryFolder, which exit() and a stop
// signal remove too.
class Cache {
public:
    Cache();
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // toPdf into this cache's folder, which is made when there is none.
    // Throws ConversionError, also when the folder cannot be made.
    QString toPdf(const QString& file, double baseSeconds = kDefaultBaseSeconds);
    // The folder, empty while there is none.
    QString folder() const;
    // Removes the folder and every converted file; a later conversion makes
    // a new one. For a program that ends without tearing its owner down.
    void clear();

private:
    std::unique_ptr<TemporaryFolder> folder_;
};

// Removes what the conversions of runs that no longer live (killed with
// SIGKILL, crashed) left in TMPDIR: their converted files and Ghostscript's
// scratch files. What a run that still goes holds, of this program or of
// another, stays. For the start of a program.
void removeAbandoned();

}  // namespace quillora::eps
