#pragma once
// A folder of the program's own in the system's temporary folder (TMPDIR),
// for files that hold the customer's material only while they are needed.
// It is listed as a leftover while it exists (platform/process_end), so that
// it goes on every way out of the program but a hard kill; its destructor
// removes it with all it holds.
//
// What a hard kill or a crash leaves is removed at the next start of either
// program (removeAbandoned). A folder is held by a lock on it for as long
// as its process lives, and the system lets go of that lock when the
// process dies, however it dies: a folder nobody holds is one whose process
// is gone. A process id would not tell, as the system gives it to another
// process sooner or later.

#include "platform/process_end/Leftovers.h"

#include <QString>

#include <initializer_list>

namespace quillora {

class TemporaryFolder {
public:
    // Makes `prefix` followed by six random characters in TMPDIR (else
    // /tmp), readable by this user only, and holds it; made() tells whether
    // it was.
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

    // Removes, with all they hold, the folders of `prefixes` in TMPDIR that
    // no process holds any more: what runs that were killed or crashed left
    // there. Only this user's folders, named as this class names them, and
    // never one that a process still holds (in this program, in another
    // instance, or one being made this moment). Errors are ignored: what
    // cannot be removed now is tried again at the next start.
    static void removeAbandoned(std::initializer_list<const char*> prefixes);

private:
    QString path_;
    QString failure_;
    int held_ = -1;  // the folder, opened and locked
    leftovers::Listed listed_;
};

}  // namespace quillora
