#include "platform/layout_host/OutputFile.h"

#include <QDir>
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

namespace quillora::host {
namespace {

constexpr char kPartPrefix[] = ".imposition-";
constexpr char kPartSuffix[] = ".part";
// A partial file younger than this may still be in its first moments (made,
// not yet locked) in another process; it is left for a later run.
constexpr time_t kStaleAfterSeconds = 10;
constexpr int kMaxNames = 10000;

[[noreturn]] void fail(const QString& what, const QString& folder, int error)
{
    throw LayoutError((what + QLatin1Char('\n') + folder + QLatin1Char('\n') + OutputFile::reason(error))
                          .toStdString());
}

bool isPartName(const char* name)
{
    const std::size_t n = std::strlen(name), p = sizeof kPartPrefix - 1, s = sizeof kPartSuffix - 1;
    return n > p + s && std::strncmp(name, kPartPrefix, p) == 0 && std::strcmp(name + n - s, kPartSuffix) == 0;
}

// Partial files whose writer is gone: no process holds their lock. Errors
// are ignored; a file left now is tried again at the next run.
void removeStaleParts(int dir)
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
        if (!isPartName(e->d_name))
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

// Writes everything: short writes are continued, interruptions retried.
// qpdf finishes its pipelines where nothing may be thrown (while unwinding,
// in destructors), so the first error is kept, later data is dropped, and
// check() raises it when the writer is done.
class FdPipeline : public Pipeline {
public:
    FdPipeline(int fd, QString folder) : Pipeline("output file", nullptr), fd_(fd), folder_(std::move(folder)) {}

    void write(unsigned char const* data, size_t len) override
    {
        if (error_)
            return;
        if (buffer_.size() + len > kBuffer)
            flush();
        if (len >= kBuffer)
            put(data, len);
        else
            buffer_.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override { flush(); }

    void flush()
    {
        put(reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
        buffer_.clear();
    }

    // Raises the first write error, if there was one.
    void check() const
    {
        if (error_)
            fail(QStringLiteral("面付け結果のPDFを書き込めませんでした。"), folder_, error_);
    }

private:
    static constexpr std::size_t kBuffer = 1 << 16;

    void put(const unsigned char* data, std::size_t len)
    {
        while (len > 0 && !error_) {
            const ssize_t n = ::write(fd_, data, len);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                return;
            }
            data += n;
            len -= std::size_t(n);
            written_ += n;
        }
        startWriteback();
    }

    // The file is synced before it gets its name. Left to the end, that
    // sync writes the whole document while the operator waits (a quarter
    // of a second for 400 MB here); asking the system to start writing each
    // few megabytes as they come lets the disk work while the document is
    // still being made, and the final sync finds little left to do. Only a
    // request: where it is not available the final sync does it all.
    void startWriteback()
    {
#if defined(SYNC_FILE_RANGE_WRITE)
        if (written_ - kicked_ < kWriteback)
            return;
        ::sync_file_range(fd_, kicked_, written_ - kicked_, SYNC_FILE_RANGE_WRITE);
        kicked_ = written_;
#endif
    }

    static constexpr off_t kWriteback = 8 << 20;
    off_t written_ = 0, kicked_ = 0;

    int fd_;
    QString folder_;
    std::string buffer_;
    int error_ = 0;
};

}  // namespace

struct OutputFile::Impl {
    QString folder;
    int dir = -1;
    int fd = -1;
    std::string partName;  // empty for an unnamed file
    std::unique_ptr<FdPipeline> pipe;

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
            fail(QStringLiteral("面付け結果のPDFに名前を付けられませんでした。"), folder, errno);
        }
        if (::renameat2(dir, partName.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) {
            partName.clear();
            return true;
        }
        if (errno == EEXIST)
            return false;
        if (errno != EINVAL && errno != ENOSYS)
            fail(QStringLiteral("面付け結果のPDFに名前を付けられませんでした。"), folder, errno);
        // File systems without an exclusive rename: a hard link never
        // replaces either.
        if (::linkat(dir, partName.c_str(), dir, name.c_str(), 0) != 0) {
            if (errno == EEXIST)
                return false;
            fail(QStringLiteral("面付け結果のPDFに名前を付けられませんでした。"), folder, errno);
        }
        ::unlinkat(dir, partName.c_str(), 0);
        partName.clear();
        return true;
    }
};

OutputFile::OutputFile(const QString& folder) : d(std::make_unique<Impl>())
{
    d->folder = folder;
    const QByteArray path = QFile::encodeName(folder);
    d->dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d->dir < 0)
        fail(QStringLiteral("出力フォルダを開けません。"), folder, errno);
    removeStaleParts(d->dir);

    d->fd = ::openat(d->dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (d->fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        fail(QStringLiteral("出力フォルダに書き込めません。"), folder, errno);
    while (d->fd < 0) {
        // No unnamed files here: a hidden partial file, locked for as long
        // as this process writes it, so that a later run can tell a live
        // one from one that a killed run left.
        char name[64];
        std::snprintf(name, sizeof name, "%s%08x%s", kPartPrefix, QRandomGenerator::global()->generate(), kPartSuffix);
        d->fd = ::openat(d->dir, name, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (d->fd < 0) {
            if (errno == EEXIST)
                continue;
            fail(QStringLiteral("出力フォルダに書き込めません。"), folder, errno);
        }
        d->partName = name;
        ::flock(d->fd, LOCK_EX | LOCK_NB);
    }
    d->pipe = std::make_unique<FdPipeline>(d->fd, folder);
}

OutputFile::~OutputFile()
{
    if (!d->partName.empty())
        ::unlinkat(d->dir, d->partName.c_str(), 0);
    if (d->fd >= 0)
        ::close(d->fd);
    if (d->dir >= 0)
        ::close(d->dir);
}

Pipeline& OutputFile::pipeline() { return *d->pipe; }

void OutputFile::flush()
{
    d->pipe->flush();
    d->pipe->check();
}

QString OutputFile::commit(const QString& base)
{
    flush();
    // On disk before it has a name: a power loss must not leave a named
    // but empty or truncated document.
    if (::fsync(d->fd) != 0)
        fail(QStringLiteral("面付け結果のPDFを書き込めませんでした。"), d->folder, errno);
    for (int n = 1; n <= kMaxNames; ++n) {
        const QString name = n == 1 ? base + QLatin1String(".pdf")
                                    : base + QLatin1Char('-') + QString::number(n) + QLatin1String(".pdf");
        if (!d->link(QFile::encodeName(name).toStdString()))
            continue;
        ::fsync(d->dir);  // the new name itself; some file systems cannot, which loses nothing
        return QDir(d->folder).filePath(name);
    }
    fail(QStringLiteral("面付け結果のPDFに名前を付けられませんでした（同じ名前のファイルが多すぎます）。"), d->folder, EEXIST);
}

QString OutputFile::reason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限に達しました。");
    case EACCES:
    case EPERM:
        return QStringLiteral("このフォルダに書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("このフォルダは読み取り専用です。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("このフォルダがありません。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルがあります。");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

}  // namespace quillora::host
