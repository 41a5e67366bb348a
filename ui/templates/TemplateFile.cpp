#include "ui/templates/TemplateFile.h"

#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace quillora::TemplateFile {

QString noFolderMessage()
{
    return QStringLiteral("Preferencesフォルダが見つからないため、設定を読込・保存できません");
}

QString saveFailedMessage(const QString& detail)
{
    QString text = QStringLiteral("設定を保存できませんでした。");
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

QString locate()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    const QString folder = QDir(config).filePath(FolderName);
    if (!QDir().mkpath(folder))
        return {};
    return QDir(folder).filePath(FileName);
}

TemplateRows parse(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);

    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);  // a last line without its line end still counts

    TemplateRows rows;
    for (qsizetype first = 0; first < lines.size(); first += SettingsTemplate::FieldCount) {
        SettingsTemplate t;
        for (int f = 0; f < SettingsTemplate::FieldCount && first + f < lines.size(); ++f)
            t[f] = lines[first + f].toString();
        rows << t;
    }
    return rows;
}

QByteArray format(const TemplateRows& rows)
{
    QString text;
    for (const SettingsTemplate& t : rows) {
        for (QString field : t.fields) {
            field.replace(QLatin1Char('\r'), QLatin1Char(' '));
            field.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += field;
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

ReadResult read(const QString& path)
{
    ReadResult result;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = ReadResult::Missing;
        return result;
    }
    result.status = ReadResult::Failed;
    if (info.isDir()) {
        result.message = QStringLiteral("設定ファイル「%1」はフォルダのため、読み込めません。").arg(shown);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message =
            QStringLiteral("設定ファイル「%1」を読み込めません。\n%2").arg(shown, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.message =
            QStringLiteral("設定ファイル「%1」を読み込めません。\n%2").arg(shown, file.errorString());
        return result;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        result.message =
            QStringLiteral("設定ファイル「%1」はUTF-8のテキストではないため、読み込めません。ファイルは変更していません。")
                .arg(shown);
        return result;
    }
    result.status = ReadResult::Read;
    result.rows = parse(text);
    return result;
}

bool write(const QString& path, const TemplateRows& rows, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& reason) {
        if (error)
            *error = shown + QStringLiteral(": ") + reason;
        return false;
    };
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("同じ名前のフォルダがあります"));

    // QSaveFile writes a temporary file beside the old one and renames it
    // over the old one on commit; never falling back to writing in place
    // keeps the old file whole whenever anything fails.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        // QSaveFile blames the file ("Existing file … is not writable") even
        // where the folder is at fault: name what really stands in the way.
        const QString folder = QFileInfo(path).absolutePath();
        if (const FolderTrouble trouble = folderTrouble(folder)) {
            if (error)
                *error = QStringLiteral("設定フォルダ「%1」に書き込めません。\n").arg(QDir::toNativeSeparators(folder)) +
                         describe(trouble, folder);
            return false;
        }
        if (QFileInfo::exists(path) && !QFileInfo(path).isWritable())
            return fail(QStringLiteral("このファイルに書き込む権限がありません。"));
        return fail(file.errorString());
    }
    const QByteArray bytes = format(rows);
    // commit() does not see an error of the last flush of its buffer (a
    // disk that fills up part-way through): it would put a cut-short file in
    // place of the old one. Flush here and check what reached the disk.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written || file.size() != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : QStringLiteral("書き込みが途中で止まりました");
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace quillora::TemplateFile
