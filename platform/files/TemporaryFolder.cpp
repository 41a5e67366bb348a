#include "platform/files/TemporaryFolder.h"

#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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

}  // namespace

TemporaryFolder::TemporaryFolder(const QString& prefix)
{
    const QString root = temporaryRoot();
    QByteArray pattern = QFile::encodeName(QDir(root).absoluteFilePath(prefix + QLatin1String("XXXXXX")));
    const QString failed = QStringLiteral("一時フォルダを「%1」に作れません: ").arg(root);
    // Made and listed in one step, so that a stop removes it or it is never made.
    const leftovers::Step step("temporary folder");
    if (!step.allowed()) {
        failure_ = failed + QStringLiteral("プログラムが終了するところです。");
        return;
    }
    if (!::mkdtemp(pattern.data())) {
        const int error = errno;
        // What stands in the way, where the folder or a parent is at fault
        // (missing, a file, read-only); else the system's cause.
        const FolderTrouble trouble = folderTrouble(root);
        failure_ = failed + (trouble ? describe(trouble, root) : systemCause(error));
        return;
    }
    step.made();
    listed_ = leftovers::Listed::folder(pattern.toStdString());
    path_ = QFile::decodeName(pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    if (path_.isEmpty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(path_).toStdString(), ignored);
}

}  // namespace quillora
