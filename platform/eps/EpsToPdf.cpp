#include "platform/eps/EpsToPdf.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quillora::eps {

QString cacheFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

QString toPdf(const QString& file, const QString& folder)
{
    const QFileInfo info(file);
    const QByteArray id = QCryptographicHash::hash(
        (file + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
         QString::number(info.lastModified().toMSecsSinceEpoch())).toUtf8(),
        QCryptographicHash::Sha1).toHex();
    const QString target = QDir(folder).filePath(QString::fromLatin1(id) + QLatin1String(".pdf"));
    if (QFileInfo::exists(target))
        return target;
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        throw ConversionError("Ghostscript (gs) is not installed");
    const QString partial = target + QLatin1String(".part");
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                    QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                    QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + partial,
                    QStringLiteral("-f"), file});
    if (!proc.waitForFinished(120000)) {
        proc.kill();
        proc.waitForFinished(5000);
        QFile::remove(partial);
        throw ConversionError("Ghostscript did not finish the EPS file");
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0 || !QFileInfo(partial).size()) {
        QFile::remove(partial);
        throw ConversionError("Ghostscript cannot read the EPS file: " +
                              QString::fromLocal8Bit(proc.readAll()).trimmed().left(300).toStdString());
    }
    if (!QFile::rename(partial, target) && !QFileInfo::exists(target))
        throw ConversionError("the converted EPS file cannot be kept");
    return target;
}

}  // namespace quillora::eps
