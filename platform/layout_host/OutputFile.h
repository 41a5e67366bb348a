#pragma once
// The imposed document on its way into the output folder, as a NewFile: the
// folder holds either the whole document or nothing, the final name never
// replaces or follows anything already there (the next running number is
// used), and the file gets the mode of an ordinary new file.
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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace quillora::host
