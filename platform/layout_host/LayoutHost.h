#pragma once
// The layout host: what carries out the layout application's nine
// operations on this platform. It builds the layout document in memory
// (pages, placed source pages, mark lines, filled boxes, text frames) and
// writes it as a PDF when the run is brought to the front (`activate`).
//
// Coordinates arrive in millimetres from the top-left corner of a document
// page, y downwards. A placed page turns counter-clockwise (as seen on the
// sheet) for positive rotation angles: at 90 its head points to the left
// side of the sheet, at -90 to the right, at 180 it stands upside down.
//
// The operations act on the document the last `makedocu` made. Before any
// document, and after a `makedocu` that made none, the drawing operations
// reply "1" and `activate` writes nothing. Lengths beyond 100 m and stroke
// weights above 1000 pt are refused with "1".
// A box or text in a swatch the document does not know, and a text in a font
// that is not installed, are refused with "1" too: nothing is substituted.
//
// A document is written only when every operation on it succeeded and the
// run did not report itself failed: a failed run leaves no file in the
// output folder. Each refusal keeps its reason for the failure message.
//
// Where the document goes and whether it is shown are the HostOptions the
// host is made with.

#include "bridge/LayoutBridge.h"
#include "platform/layout_host/HostOptions.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace quillora::host {

class LayoutHost {
public:
    explicit LayoutHost(HostOptions options);
    ~LayoutHost();
    LayoutHost(const LayoutHost&) = delete;
    LayoutHost& operator=(const LayoutHost&) = delete;

    // Carries out one operation and answers as the operation does
    // (`activate`: an empty text). Raises LayoutError for an unknown
    // operation, a list of the wrong length, a file that `inddPage` cannot
    // read and an output file that `activate` cannot write.
    QString run(const QString& operation, const ScriptValues& values);

    // Whether the host can take a run: its output folder can be created and
    // written to. May be called from another thread.
    bool canWork() const;
    // Why the last canWork() answered false, with the folder's path; empty
    // after a true answer.
    QString notWorkingReason() const;

    // Why operations on the current document failed, in the operator's
    // words, in the order they happened, each reason once.
    QStringList problems() const;
    // The run that made the current document failed: `activate` writes no
    // file for it.
    void runFailed();

    // The EPS files converted for its documents, kept while the host lives
    // and removed with it. The program's preview converts into the same.
    eps::Cache& convertedEps();

    // The options the host was made with.
    const HostOptions& options() const;
    // The folder that `activate` writes into (an absolute path).
    QString outputFolder() const;
    // The file the last `activate` wrote (empty before).
    QString lastWrittenFile() const;
    // Why the last `activate` could not show its file in the desktop's
    // viewer; empty when it did, or when no viewer was asked for.
    QString viewerProblem() const;

    // The swatch names every document knows, as `swatch` lists them.
    static QStringList swatchNames();

    // What the current document looks like (for tests and diagnostics).
    bool hasDocument() const;
    int pageCount() const;
    // Margins kept as guides (top, bottom, left and right), millimetres.
    QList<double> guides() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace quillora::host
