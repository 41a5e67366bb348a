#pragma once
// A new file on its way into a folder. It is written into a file without a
// name (or, where the file system cannot make one, into a hidden partial
// file that only this process holds locked), flushed to disk, and only then
// linked under its final name. So the folder holds either the whole file or
// nothing: a full disk, a write error or a killed process leaves no file with
// a normal name and no half-written file behind.
//
// The final name of commit() never replaces or follows anything already
// there: any entry at a name (a file, a folder, a symbolic link, a dangling
// one included) counts as taken, and the next candidate is tried. replace()
// is for a file that stands in for its own older version.
//
// The file gets the mode of an ordinary new file (0666 less the umask).

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace quillora {

// A failed system call on a new file: which step, and the system's error
// number (errno) for the reason.
class NewFileError : public std::runtime_error {
public:
    enum Step { OpenFolder, Create, Write, Sync, Link, NamesUsedUp };
    NewFileError(Step step, int code);
    Step step;
    int code;
};

class NewFile {
public:
    // Opens the file in `folder`, which must exist. Hidden partial files are
    // named `partPrefix`, eight hex digits, ".part"; the ones that earlier
    // processes left behind when they were killed are removed here.
    // Raises NewFileError (OpenFolder, Create).
    NewFile(const QString& folder, const std::string& partPrefix);
    // Discards the file unless it was linked.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const QString& folder() const;

    // Writes all of `data`, continuing short writes and retrying
    // interruptions. Returns 0, or the system's error number.
    int write(const void* data, std::size_t len);

    // Flushes the file to disk and gives it the first free name among
    // candidate(1), candidate(2) … candidate(maxNames). Returns the name.
    // Raises NewFileError (Sync, Link, NamesUsedUp).
    QString commit(const std::function<QString(int)>& candidate, int maxNames = 10000);

    // Flushes the file to disk and puts it at `name`, replacing in one step
    // whatever file is there, which lends the new one its permissions: the
    // name holds the old file or the whole new one, never a mix. Raises
    // NewFileError (Sync, Link).
    void replace(const QString& name);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace quillora
