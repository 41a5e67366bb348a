/*
 * Turns errno values into Japanese sentences for the operator and finds which path blocks a
 * folder. walk checks each prefix of the cleaned absolute path from the top down and can make the
 * missing ones. makeFolder and folderTrouble both use it, and folderTrouble also checks write and
 * search permission on the folder itself. describe chooses between errorReason's wording for the
 * folder and a sentence naming the path at fault.
 */
#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

QString systemCause(int error)
{
    switch (error) {
    case EPERM: return QStringLiteral("この操作はシステムに許可されていません。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダがありません。");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case ENOMEM: return QStringLiteral("メモリが足りません。");
    case EACCES: return QStringLiteral("アクセスする権限がありません。");
    case EBUSY: return QStringLiteral("ファイルまたはフォルダが使用中です。");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります。");
    case EXDEV: return QStringLiteral("別のディスクへは移動できません。");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダではなくファイルがあります。");
    case EISDIR: return QStringLiteral("ファイルではなくフォルダです。");
    case ENFILE: return QStringLiteral("システム全体で開いているファイルが多すぎます。");
    case EMFILE: return QStringLiteral("このプログラムが開いているファイルが多すぎます。");
    case ETXTBSY: return QStringLiteral("実行中のプログラムのファイルのため、書き込めません。");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます。");
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EROFS: return QStringLiteral("ディスクが読み取り専用です。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名かパスが長すぎます。");
    case ENOLCK: return QStringLiteral("ロックの数がシステムの上限に達しました。");
    case ENOTEMPTY: return QStringLiteral("フォルダが空ではありません。");
    case ELOOP: return QStringLiteral("シンボリックリンクが多すぎるか、循環しています。");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限に達しました。");
    // A number outside the table falls back to strerror in the locale's encoding, so the message
    // still names the error.
    default: return QStringLiteral("システムのエラーです: ") + QString::fromLocal8Bit(std::strerror(error));
    }
}

QString errorReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("このフォルダに書き込む権限がありません。");
    case EROFS: return QStringLiteral("このフォルダは読み取り専用です。");
    case ENOENT: return QStringLiteral("このフォルダがありません。");
    case ENOTDIR: return QStringLiteral("フォルダではなくファイルです。");
    default: return systemCause(error);
    }
}

namespace {

// Each path from the top down must be a folder (a link to one counts); a
// missing one is made when `make` is set, else it is the trouble.
FolderTrouble walk(const QString& folder, bool make)
{
    // A relative path is resolved against the working folder and cleaned, so "a/../b" is checked
    // as the absolute ".../b".
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // Starting past the leading slash skips the root, which is never checked or made.
    qsizetype from = 1;
    while (true) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
        // Each prefix up to the next slash is one step: for /home/a/x the paths are /home,
        // /home/a, then /home/a/x once no slash is left.
        const QString path = slash < 0 ? clean : clean.left(slash);
        if (!path.isEmpty() && path != QLatin1String("/")) {
            const QByteArray native = QFile::encodeName(path);
            struct stat st {};
            if (::stat(native.constData(), &st) != 0) {
                // A stat failure other than a missing path, or a missing path when nothing is to
                // be made, names this path and its errno.
                if (errno != ENOENT || !make)
                    return {path, errno};
                // EEXIST counts as success because another process may make the same folder
                // between stat and mkdir; the mode 0777 is reduced by the umask.
                if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST) {
                    const int error = errno;
                    // Only these two are the parent's doing; anything else
                    // (ENOENT under /proc, EPERM under /sys, a name too long)
                    // is about the new folder, whose parent is there.
                    if (error == EACCES || error == EROFS) {
                        const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
                        // For "/x" the cut is at 0, so the parent reported is the root.
                        return {cut > 0 ? path.left(cut) : QStringLiteral("/"), error};
                    }
                    return {path, error, true};
                }
                // stat runs again so the S_ISDIR check below sees the new folder, or whatever now
                // stands there.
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
    // walk only proves that each path is a folder; making files in it needs write and search
    // permission on the folder itself.
    if (::access(QFile::encodeName(clean).constData(), W_OK | X_OK) != 0)
        return {clean, errno};
    return {};
}

QString describe(const FolderTrouble& trouble, const QString& folder)
{
    // This compares the folder's cleaned absolute path with where, so a fault on a parent is told
    // with that parent's path.
    const bool itself = QDir::cleanPath(QDir(folder).absolutePath()) == trouble.where;
    if (trouble.notMade) {
        // Its parent is there, so "no such folder" or "not permitted" would
        // mislead: a special file system such as /proc (ENOENT) or /sys
        // (EPERM) refuses every new folder.
        const bool refused = trouble.error == ENOENT || trouble.error == EPERM;
        const QString cause = refused ? QStringLiteral("システムがこの場所にフォルダを作ることを認めていません。")
                                      : systemCause(trouble.error);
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
