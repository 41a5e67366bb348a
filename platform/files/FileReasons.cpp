#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

QString errorReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限に達しました。");
    case EACCES:
    case EPERM: return QStringLiteral("このフォルダに書き込む権限がありません。");
    case EROFS: return QStringLiteral("このフォルダは読み取り専用です。");
    case ENOENT: return QStringLiteral("このフォルダがありません。");
    case ENOTDIR: return QStringLiteral("フォルダではなくファイルです。");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます。");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります。");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {

// Each path from the top down must be a folder (a link to one counts); a
// missing one is made when `make` is set, else it is the trouble.
FolderTrouble walk(const QString& folder, bool make)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    qsizetype from = 1;
    while (true) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
        const QString path = slash < 0 ? clean : clean.left(slash);
        if (!path.isEmpty() && path != QLatin1String("/")) {
            const QByteArray native = QFile::encodeName(path);
            struct stat st {};
            if (::stat(native.constData(), &st) != 0) {
                if (errno != ENOENT || !make)
                    return {path, errno};
                if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST) {
                    const int error = errno;
                    // Only these two are the parent's doing; anything else
                    // (ENOENT under /proc, EPERM under /sys, a name too long)
                    // is about the new folder, whose parent is there.
                    if (error == EACCES || error == EROFS) {
                        const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
                        return {cut > 0 ? path.left(cut) : QStringLiteral("/"), error};
                    }
                    return {path, error, true};
                }
                if (::stat(native.constData(), &st) != 0)
                    return {path, errno};
            }
            if (!S_ISDIR(st.st_mode))
                return {path, ENOTDIR};
        }
        if (slash < 0)
            return {};
        from = slash + 1;
    }
}

}  // namespace

FolderTrouble makeFolder(const QString& folder) { return walk(folder, true); }

FolderTrouble folderTrouble(const QString& folder)
{
    if (FolderTrouble trouble = walk(folder, false))
        return trouble;
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (::access(QFile::encodeName(clean).constData(), W_OK | X_OK) != 0)
        return {clean, errno};
    return {};
}

QString describe(const FolderTrouble& trouble, const QString& folder)
{
    const bool itself = QDir::cleanPath(QDir(folder).absolutePath()) == trouble.where;
    if (trouble.notMade) {
        // Our words where they fit a folder that could not be made; the
        // system's own otherwise, since "no such folder" or "no permission"
        // would say something else about a folder that is not there yet.
        const bool ours = trouble.error == ENOSPC || trouble.error == EDQUOT || trouble.error == EIO;
        const QString cause = ours ? errorReason(trouble.error) : QString::fromLocal8Bit(std::strerror(trouble.error));
        return (itself ? QStringLiteral("このフォルダを作れません: ")
                       : QStringLiteral("「%1」を作れません: ").arg(trouble.where)) +
               cause;
    }
    switch (trouble.error) {
    case ENOTDIR: return QStringLiteral("「%1」はフォルダではなくファイルです。").arg(trouble.where);
    case EACCES:
    case EPERM:
        return itself ? errorReason(trouble.error)
                      : QStringLiteral("「%1」に書き込む権限がありません。").arg(trouble.where);
    case EROFS:
        return itself ? errorReason(trouble.error) : QStringLiteral("「%1」は読み取り専用です。").arg(trouble.where);
    default:
        return itself ? errorReason(trouble.error)
                      : QStringLiteral("「%1」: ").arg(trouble.where) + errorReason(trouble.error);
    }
}

}  // namespace quillora
