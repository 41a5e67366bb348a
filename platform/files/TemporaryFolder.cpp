#include "platform/files/TemporaryFolder.h"

#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillora {

TemporaryFolder::TemporaryFolder(const QString& prefix)
{
    QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).absoluteFilePath(prefix + QLatin1String("XXXXXX")));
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
