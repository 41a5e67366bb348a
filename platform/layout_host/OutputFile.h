#pragma once
// The imposed document on its way into the output folder. It is written into
// a file without a name (or, where the file system cannot make one, into a
// hidden partial file that only this process holds locked), flushed to disk,
// and only then linked under its final name. So the folder holds either the
// whole document or nothing: a full disk, a write error or a killed process
// leaves no file with a normal name and no half-written file behind.
//
// The final name never replaces or follows anything already there: any
// entry at a name (a file, a folder, a symbolic link, a dangling one
// included) counts as taken, and the next running number is used.
//
// The file gets the mode of an ordinary new file (0666 less the umask).
// Every failure raises LayoutError with a reason the operator can act on.

#include "bridge/LayoutBridge.h"

#include <qpdf/Pipeline.hh>

#include <QString>

#include <memory>

namespace quillora::host {

class OutputFile {
public:
    // Opens the file in `folder`, which must exist. Also removes hidden
    // partial files that earlier runs left behind when they were killed.
    explicit OutputFile(const QString& folder);
    // Discards the file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // A qpdf pipeline into the file. It raises nothing itself: every write
    // error, the last flush's included, is raised by flush() and commit().
    Pipeline& pipeline();

    // Writes out what the pipeline holds; raises the first write error.
    void flush();

    // Flushes the file to disk and gives it the first free name of
    // `base`.pdf, `base`-2.pdf, `base`-3.pdf … Returns the full path.
    QString commit(const QString& base);

    // Operator's words for a failed system call on the output folder.
    static QString reason(int error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace quillora::host
