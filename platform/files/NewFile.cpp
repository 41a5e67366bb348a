#include "platform/files/NewFile.h"

#include "platform/process_end/Leftovers.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {
namespace {

constexpr char kPartSuffix[] = ".part";
// A partial file younger than this may still be in its first moments (made,
// not yet locked) in another process; it is left for a later run.
constexpr time_t kStaleAfterSeconds = 10;

bool isPartName(const char* name, const std::string& prefix)
{
    const std::size_t n = std::strlen(name), p = prefix.size(), s = sizeof kPartSuffix - 1;
    return n > p + s && std::strncmp(name, prefix.c_str(), p) == 0 && std::strcmp(name + n - s, kPartSuffix) == 0;
}

// Partial files whose writer is gone: no process holds their lock. Errors
// are ignored; a file left now is tried again the next time.
void removeStaleParts(int dir, const std::string& prefix)
{
    const int scan = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = scan >= 0 ? ::fdopendir(scan) : nullptr;
    if (!entries) {
        if (scan >= 0)
            ::close(scan);
        return;
    }
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(entries)) {
        if (!isPartName(e->d_name, prefix))
            continue;
        const int fd = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleAfterSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(entries);
}

}  // namespace

NewFileError::NewFileError(Step s, int c)
    : std::runtime_error(std::string("new file: ") + std::strerror(c)), step(s), code(c)
{
}

struct NewFile::Impl {
    QString folder;
    std::string partPrefix;
    int dir = -1;
    int fd = -1;
    std::string partName;          // empty for an unnamed file
    leftovers::Listed listedPart;  // the partial file, while there is one
    off_t written = 0, kicked = 0;

    // The file is synced before it gets its name. Left to the end, that
    // sync writes the whole file while the operator waits (a quarter of a
    // second for 400 MB here); asking the system to start writing each few
    // megabytes as they come lets the disk work while the file is still
    // being made, and the final sync finds little left to do. Only a
    // request: where it is not available the final sync does it all.
    void startWriteback()
    {
#if defined(SYNC_FILE_RANGE_WRITE)
        constexpr off_t kWriteback = 8 << 20;
        if (written - kicked < kWriteback)
            return;
        ::sync_file_range(fd, kicked, written - kicked, SYNC_FILE_RANGE_WRITE);
        kicked = written;
#endif
    }

    // Gives the file `name` in the folder. False when the name is taken.
    bool link(const std::string& name)
    {
        if (partName.empty()) {
            if (::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0)
                return true;
            if (errno == EEXIST)
                return false;
            // Linking by descriptor needs a privilege; the /proc path does not.
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return true;
            if (errno == EEXIST)
                return false;
            throw NewFileError(NewFileError::Link, errno);
        }
        if (::renameat2(dir, partName.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) {
            partName.clear();
            return true;
        }
        if (errno == EEXIST)
            return false;
        if (errno != EINVAL && errno != ENOSYS)
            throw NewFileError(NewFileError::Link, errno);
        // File systems without an exclusive rename: a hard link never
        // replaces either.
        if (::linkat(dir, partName.c_str(), dir, name.c_str(), 0) != 0) {
            if (errno == EEXIST)
                return false;
            throw NewFileError(NewFileError::Link, errno);
        }
        ::unlinkat(dir, partName.c_str(), 0);
        partName.clear();
        return true;
    }

    // The file now has the hidden partial name `name`, listed as a leftover
    // so that a process that is stopped removes it too.
    void namePart(const std::string& name)
    {
        partName = name;
        listedPart = leftovers::Listed::file(QFile::encodeName(folder).toStdString() + '/' + name);
    }

    // A hidden partial name of `partPrefix`, free in the folder.
    std::string freePartName() const
    {
        char name[128];
        std::snprintf(name, sizeof name, "%s%08x%s", partPrefix.c_str(), QRandomGenerator::global()->generate(),
                      kPartSuffix);
        return name;
    }

    void close()
    {
        if (!partName.empty())
            ::unlinkat(dir, partName.c_str(), 0);
        if (fd >= 0)
            ::close(fd);
        if (dir >= 0)
            ::close(dir);
        partName.clear();
        listedPart.release();
        fd = dir = -1;
    }
};

NewFile::NewFile(const QString& folder, const std::string& partPrefix) : d(std::make_unique<Impl>())
{
    d->folder = folder;
    d->partPrefix = partPrefix;
    const QByteArray path = QFile::encodeName(folder);
    d->dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d->dir < 0)
        throw NewFileError(NewFileError::OpenFolder, errno);
    removeStaleParts(d->dir, partPrefix);

    // The mode is that of any new file: 0666 less the umask.
    d->fd = ::openat(d->dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (d->fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        const int error = errno;
        d->close();
        throw NewFileError(NewFileError::Create, error);
    }
    while (d->fd < 0) {
        // No unnamed files here: a hidden partial file, locked for as long
        // as this process writes it, so that a later run can tell a live
        // one from one that a killed process left. Made and listed in one
        // step, so that a stop removes it or it is never made.
        const leftovers::Step step("partial file");
        if (!step.allowed()) {
            d->close();
            throw NewFileError(NewFileError::Create, ECANCELED);
        }
        const std::string name = d->freePartName();
        d->fd = ::openat(d->dir, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (d->fd < 0) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            d->close();
            throw NewFileError(NewFileError::Create, error);
        }
        step.made();
        d->namePart(name);
        ::flock(d->fd, LOCK_EX | LOCK_NB);
    }
}

NewFile::~NewFile() { d->close(); }

const QString& NewFile::folder() const { return d->folder; }

int NewFile::write(const void* data, std::size_t len)
{
    auto bytes = static_cast<const unsigned char*>(data);
    while (len > 0) {
        const ssize_t n = ::write(d->fd, bytes, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        bytes += n;
        len -= std::size_t(n);
        d->written += n;
    }
    d->startWriteback();
    return 0;
}

QString NewFile::commit(const std::function<QString(int)>& candidate, int maxNames)
{
    // On disk before it has a name: a power loss must not leave a named
    // but empty or truncated file.
    if (::fsync(d->fd) != 0)
        throw NewFileError(NewFileError::Sync, errno);
    QString name;
    {
        // A process being stopped while it writes gives no file a name.
        leftovers::Step naming("final name");
        if (!naming.allowed())
            throw NewFileError(NewFileError::Link, ECANCELED);
        for (int n = 1; n <= maxNames && name.isEmpty(); ++n) {
            const QString tried = candidate(n);
            if (d->link(QFile::encodeName(tried).toStdString()))
                name = tried;
        }
        if (name.isEmpty())
            throw NewFileError(NewFileError::NamesUsedUp, EEXIST);
        d->listedPart.release();
        naming.named();
    }
    ::fsync(d->dir);  // the new name itself; some file systems cannot, which loses nothing
    return name;
}

void NewFile::replace(const QString& name)
{
    const QByteArray target = QFile::encodeName(name);
    struct stat old {};
    if (::fstatat(d->dir, target.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ::fchmod(d->fd, old.st_mode & 07777);
    if (::fsync(d->fd) != 0)
        throw NewFileError(NewFileError::Sync, errno);
    // Only a rename replaces in one step, and an unnamed file has nothing to
    // rename: it gets a hidden partial name first, locked like any other so
    // that no clean-up of another process takes it.
    if (d->partName.empty()) {
        const leftovers::Step step("partial file");
        if (!step.allowed())
            throw NewFileError(NewFileError::Link, ECANCELED);
        ::flock(d->fd, LOCK_EX | LOCK_NB);
        std::string part;
        do
            part = d->freePartName();
        while (!d->link(part));
        step.made();
        d->namePart(part);
    }
    {
        // A process being stopped while it writes replaces nothing.
        leftovers::Step naming("final name");
        if (!naming.allowed())
            throw NewFileError(NewFileError::Link, ECANCELED);
        if (::renameat(d->dir, d->partName.c_str(), d->dir, target.constData()) != 0)
            throw NewFileError(NewFileError::Link, errno);
        d->partName.clear();
        d->listedPart.release();
        naming.named();
    }
    ::fsync(d->dir);
}

}  // namespace quillora
