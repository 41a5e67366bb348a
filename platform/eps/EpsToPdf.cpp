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

double timeLimitSeconds(qint64 fileSize)
{
    bool ok = false;
    const double base = qEnvironmentVariable("PDFQUILLORA_EPS_SECONDS").toDouble(&ok);
    return (ok && base > 0 && base < 3600 ? base : 5.0) + double(fileSize) / (1 << 20);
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
        throw ConversionError("EPSを変換するGhostscript（gs）がありません。");
    const QString partial = target + QLatin1String(".part");
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                    QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                    QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + partial,
                    QStringLiteral("-f"), file});
    const double limit = timeLimitSeconds(info.size());
    if (!proc.waitForFinished(int(limit * 1000))) {
        proc.kill();
        proc.waitForFinished(5000);
        QFile::remove(partial);
        throw ConversionError(QStringLiteral("EPSの変換が%1秒で終わりませんでした。").arg(limit, 0, 'f', 1).toStdString());
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0 || !QFileInfo(partial).size()) {
        QFile::remove(partial);
        throw ConversionError("GhostscriptでEPSを変換できません（" +
                              QString::fromLocal8Bit(proc.readAll()).trimmed().left(200).toStdString() + "）。");
    }
    if (!QFile::rename(partial, target) && !QFileInfo::exists(target))
        throw ConversionError("変換したEPSを保存できません。");
    return target;
}

}  // namespace quillora::eps
