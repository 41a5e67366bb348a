#include "platform/files/TemporaryFolder.h"

#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillora {

namespace {

// TMPDIR as it is given, else /tmp. (QDir::tempPath() gives an empty path
// for a TMPDIR that does not exist, which would put the folder into the
// working folder.)
QString temporaryRoot()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QStringLiteral("/tmp") : named;
}

// The six characters mkdtemp() puts after the prefix.
constexpr std::size_t kRandomLength = 6;

// Whether `name` is `prefix` and six of mkdtemp()'s characters: a folder of
// this class's making, and nothing else that happens to begin alike.
bool madeWith(const char* name, const char* prefix)
{
    const std::size_t p = std::strlen(prefix);
    if (std::strncmp(name, prefix, p) != 0 || std::strlen(name) != p + kRandomLength)
        return false;
    for (std::size_t i = p; i < p + kRandomLength; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Whether the folder open as `fd` still stands at `name` in `dir` (and was
// not removed, nor replaced by another, since it was opened).
bool stillAt(int fd, int dir, const char* name)
{
    struct stat held {};
    struct stat there {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::fstatat(dir, name, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const QString& prefix)
{
    const QString root = temporaryRoot();
    const QByteArray pattern = QFile::encodeName(QDir(root).absoluteFilePath(prefix + QLatin1String("XXXXXX")));
    const QString failed = QStringLiteral("一時フォルダを「%1」に作れません: ").arg(root);
    // Made and listed in one step, so that a stop removes it or it is never made.
    const leftovers::Step step("temporary folder");
    if (!step.allowed()) {
        failure_ = failed + QStringLiteral("プログラムが終了するところです。");
        return;
    }
    QByteArray path;
    // Between its making and its lock, a new folder is held by nobody, and
    // another program's clean-up may take it for abandoned. The clean-up
    // removes only what it holds locked itself: a folder whose lock is
    // taken, or that is gone once the lock is had, is left to it, and
    // another is made.
    for (int attempt = 0; held_ < 0; ++attempt) {
        path = pattern;
        if (!::mkdtemp(path.data())) {
            const int error = errno;
            // What stands in the way, where the folder or a parent is at fault
            // (missing, a file, read-only); else the system's cause.
            const FolderTrouble trouble = folderTrouble(root);
            failure_ = failed + (trouble ? describe(trouble, root) : systemCause(error));
            return;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, AT_FDCWD, path.constData())) {
            held_ = fd;
            break;
        }
        const int error = fd < 0 ? errno : EAGAIN;
        if (fd >= 0)
            ::close(fd);
        if (attempt == 99 || (fd < 0 && error != ENOENT)) {
            failure_ = failed + systemCause(error);
            return;
        }
    }
    step.made();
    listed_ = leftovers::Listed::folder(path.toStdString());
    path_ = QFile::decodeName(path);
}

TemporaryFolder::~TemporaryFolder()
{
    if (path_.isEmpty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(path_).toStdString(), ignored);
    // Let go only once it is gone: until then, nobody else takes it.
    ::close(held_);
}

void TemporaryFolder::removeAbandoned(std::initializer_list<const char*> prefixes)
{
    const QByteArray root = QFile::encodeName(temporaryRoot());
    const int dir = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const int scan = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* entries = scan >= 0 ? ::fdopendir(scan) : nullptr;
    if (!entries) {
        if (scan >= 0)
            ::close(scan);
        ::close(dir);
        return;
    }
    const uid_t self = ::geteuid();
    // Only the names are read for every entry, so that a temporary folder
    // with many entries of other programs costs next to nothing.
    while (const dirent* e = ::readdir(entries)) {
        if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN)
            continue;
        bool ours = false;
        for (const char* prefix : prefixes)
            ours = ours || madeWith(e->d_name, prefix);
        if (!ours)
            continue;
        const int fd = ::openat(dir, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Unheld, its process is gone (or it is being made this moment, and
        // its maker sees it gone and makes another). Held by this lock while
        // it goes, so that no other clean-up takes it meanwhile.
        if (::fstat(fd, &st) == 0 && st.st_uid == self && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stillAt(fd, dir, e->d_name)) {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(root.constData()) / e->d_name, ignored);
        }
        ::close(fd);
    }
    ::closedir(entries);
    ::close(dir);
}

}  // namespace quillora
