#pragma once
// A folder of the program's own in the system's temporary folder (TMPDIR),
// for files that hold the customer's material only while they are needed.
// It is listed as a leftover while it exists (platform/process_end), so that
// it goes on every way out of the program but a hard kill; its destructor
// removes it with all it holds.

#include "platform/process_end/Leftovers.h"

#include <QString>

namespace quillora {

class TemporaryFolder {
public:
    // Makes `prefix` followed by six random characters in TMPDIR (else
    // /tmp), readable by this user only; made() tells whether it was.
    explicit TemporaryFolder(const QString& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool made() const { return !path_.isEmpty(); }
    // The folder's absolute path; empty when it could not be made.
    const QString& path() const { return path_; }
    // Why the folder could not be made: "一時フォルダを「TMPDIR」に作れません: "
    // and what stands in the way, in Japanese.
    const QString& failure() const { return failure_; }

private:
    QString path_;
    QString failure_;
    leftovers::Listed listed_;
};

}  // namespace quillora
