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
    QByteArray pattern = QFile::encodeName(QDir(temporaryRoot()).absoluteFilePath(prefix + QLatin1String("XXXXXX")));
    if (!::mkdtemp(pattern.data())) {
        error_ = errno;
        return;
    }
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

QString TemporaryFolder::failure() const { return QStringLiteral("一時フォルダを作れません: ") + systemCause(error_); }

}  // namespace quillora
