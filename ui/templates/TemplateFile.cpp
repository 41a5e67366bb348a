#include "ui/templates/TemplateFile.h"

#include "platform/files/FileReasons.h"
#include "platform/files/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillora::TemplateFile {

namespace {

struct RowHash {
    size_t operator()(const SettingsTemplate& t) const { return qHashRange(t.fields.begin(), t.fields.end()); }
};

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Up to `limit` bytes of the file at `path`, through the system's own calls
// so that a failure keeps its error number. Returns 0, or that number.
int readUpTo(const QString& path, qint64 limit, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    bytes->clear();
    char buffer[1 << 16];
    int error = 0;
    while (bytes->size() < limit) {
        const ssize_t n = ::read(fd, buffer, std::size_t(std::min<qint64>(sizeof buffer, limit - bytes->size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        bytes->append(buffer, n);
    }
    ::close(fd);
    return error;
}

}  // namespace

QString noFolderMessage(const QString& detail)
{
    QString text = QStringLiteral("Preferencesフォルダが見つからないため、設定を読込・保存できません");
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

QString saveFailedMessage(const QString& detail)
{
    QString text = QStringLiteral("設定を保存できませんでした。");
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

Place locate()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) {
        Place nowhere;
        nowhere.problem = QStringLiteral("ユーザーの設定フォルダの場所が分かりません。");
        return nowhere;
    }
    const QString folder = QDir(config).filePath(FolderName);
    if (const FolderTrouble trouble = makeFolder(folder)) {
        Place nowhere;
        nowhere.problem = QDir::toNativeSeparators(folder) + QLatin1Char('\n') + describe(trouble, folder);
        return nowhere;
    }
    return Place(QDir(folder).filePath(FileName));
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
    // A device or a pipe in the file's place could block the read or never
    // end it.
    if (!info.isFile()) {
        result.message = QStringLiteral("設定ファイル「%1」は通常のファイルではないため、読み込めません。").arg(shown);
        return result;
    }
    const auto tooLarge = [&] {
        result.message =
            QStringLiteral(
                "設定ファイル「%1」は大きすぎるため（%2 MBを超えています）、テンプレートの一覧として読み込めません。"
                "ファイルは変更していません。")
                .arg(shown)
                .arg(MaxFileSize >> 20);
        return result;
    };
    if (info.size() > MaxFileSize)
        return tooLarge();
    // Never more than the ceiling, should the file grow after the look above.
    QByteArray bytes;
    if (const int error = readUpTo(path, MaxFileSize + 1, &bytes)) {
        result.message = QStringLiteral("設定ファイル「%1」を読み込めません。\n%2").arg(shown, systemCause(error));
        return result;
    }
    if (bytes.size() > MaxFileSize)
        return tooLarge();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        result.message =
            QStringLiteral(
                "設定ファイル「%1」はUTF-8のテキストではないため、読み込めません。ファイルは変更していません。")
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

    // A symbolic link stays one: the file it leads to is replaced.
    QString target = path;
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    if (!info.isSymLink())
        target = info.filePath();

    // What stands in the way of any new file in the folder is named first:
    // it is the folder's doing, not the file's.
    const QString folder = QFileInfo(target).absolutePath();
    if (const FolderTrouble trouble = folderTrouble(folder)) {
        if (error)
            *error = QStringLiteral("設定フォルダ「%1」に書き込めません。\n").arg(QDir::toNativeSeparators(folder)) +
                     describe(trouble, folder);
        return false;
    }
    // A file the user made read-only is left alone, although a folder that
    // can be written would let a new one take its place.
    if (QFileInfo::exists(target) && !QFileInfo(target).isWritable())
        return fail(QStringLiteral("このファイルに書き込む権限がありません。"));

    // The new list goes into a file of its own, written whole and on disk,
    // and only then takes the old one's name in one step: whatever fails on
    // the way (a full disk, a write error) leaves the old file as it was.
    try {
        NewFile file(folder, "." + QFile::encodeName(FileName).toStdString() + "-");
        const QByteArray bytes = format(rows);
        if (const int code = file.write(bytes.constData(), std::size_t(bytes.size())))
            return fail(systemCause(code));
        file.replace(QFileInfo(target).fileName());
    } catch (const NewFileError& e) {
        return fail(systemCause(e.code));
    }
    return true;
}

QString lockPath(const QString& path) { return path + QStringLiteral(".lock"); }

Lock::Lock(const QString& path, std::chrono::milliseconds wait)
{
    const QString lock = lockPath(path);
    const QByteArray name = QFile::encodeName(lock);
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    int error = errno;
    if (fd_ < 0 && (error == EACCES || error == EROFS)) {
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);  // a lock file there already
        // With none there, what stands in the way is still the folder.
        if (fd_ < 0 && errno != ENOENT)
            error = errno;
    }
    if (fd_ < 0) {
        // With no lock file in a folder nobody can write to, no instance can
        // change the file either (every write makes a new file in the
        // folder): reading needs no lock, and a write fails for itself,
        // saying why.
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if ((error == EACCES || error == EROFS) && ::access(folder.constData(), W_OK) != 0) {
            held_ = true;
            return;
        }
        error_ = QStringLiteral("設定ファイルのロックファイル「%1」を開けません。\n%2")
                     .arg(QDir::toNativeSeparators(lock), systemCause(error));
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    std::chrono::milliseconds pause{2};
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            error_ = QStringLiteral("設定ファイルのロックファイル「%1」をロックできません。\n%2")
                         .arg(QDir::toNativeSeparators(lock), systemCause(error));
            return;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            error_ = QStringLiteral("設定ファイル「%1」は、ほかで起動しているPDFQuilloraが使用中です。"
                                    "しばらくしてから、もう一度お試し下さい。")
                         .arg(QDir::toNativeSeparators(path));
            return;
        }
        // Holders keep the lock for milliseconds: poll soon, then less often.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
}

Lock::~Lock()
{
    // Closing the last descriptor lets go of the lock. The lock file stays:
    // removing it would let two instances lock two different files.
    if (fd_ >= 0)
        ::close(fd_);
}

Change changeBetween(const TemplateRows& before, const TemplateRows& after, qsizetype appended)
{
    std::unordered_map<SettingsTemplate, int, RowHash> unmatched;
    for (const SettingsTemplate& t : before)
        ++unmatched[t];
    Change change;
    const qsizetype kept = after.size() - std::clamp<qsizetype>(appended, 0, after.size());
    for (qsizetype r = 0; r < kept; ++r) {
        auto it = unmatched.find(after[r]);
        if (it != unmatched.end() && it->second > 0)
            --it->second;
        else
            change.added << after[r];
    }
    // Matched against nothing: a template read, removed and captured again
    // is a removal and an addition, not a row left alone.
    change.added << after.mid(kept);
    for (const SettingsTemplate& t : before) {
        int& left = unmatched[t];
        if (left > 0) {
            change.removed << t;
            --left;
        }
    }
    return change;
}

TemplateRows applyChange(const TemplateRows& rows, const Change& change, QString* clash, qsizetype* appended)
{
    TemplateRows result = rows;
    for (const SettingsTemplate& t : change.removed) {
        const qsizetype at = result.indexOf(t);
        if (at >= 0)
            result.removeAt(at);  // gone already: removed by another instance too
    }
    // Names are checked against the file's templates only; the change's own
    // additions may share a name, as the list they came from did.
    const qsizetype kept = result.size();
    QString first;
    for (const SettingsTemplate& t : change.added) {
        const qsizetype at = result.indexOf(t);
        if (at >= 0 && at < kept)
            continue;  // already there, to the letter
        for (qsizetype r = 0; r < kept && first.isEmpty(); ++r)
            if (sameName(result[r].name(), t.name()))
                first = t.name();
        result << t;
    }
    if (clash)
        *clash = first;
    if (appended)
        *appended = result.size() - kept;
    return result;
}

SaveResult save(const QString& path, const TemplateRows& before, const TemplateRows& after, qsizetype appended,
                std::chrono::milliseconds wait)
{
    SaveResult result;
    const Lock lock(path, wait);
    if (!lock.held()) {
        result.message = saveFailedMessage(lock.error());
        return result;
    }
    const ReadResult now = TemplateFile::read(path);
    if (now.status == ReadResult::Failed) {
        result.message = saveFailedMessage(now.message);
        return result;
    }
    TemplateRows rows = after;
    // A file gone since it was read leaves nothing to keep: the list is
    // written whole, as it stands.
    if (now.status == ReadResult::Read) {
        QString clash;
        rows = applyChange(now.rows, changeBetween(before, after, appended), &clash);
        if (!clash.isEmpty()) {
            result.status = SaveResult::NameTaken;
            result.rows = now.rows;
            result.name = clash;
            return result;
        }
    }
    QString error;
    if (!write(path, rows, &error)) {
        result.message = saveFailedMessage(error);
        return result;
    }
    result.status = SaveResult::Saved;
    result.rows = rows;
    return result;
}

}  // namespace quillora::TemplateFile
