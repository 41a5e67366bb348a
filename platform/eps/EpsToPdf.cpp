#include "platform/eps/EpsToPdf.h"

#include "platform/eps/KeptOutput.h"
#include "platform/files/FileReasons.h"
#include "platform/files/TemporaryFolder.h"
#include "platform/process_end/Leftovers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace quillora::eps {

namespace {

// A PostScript string as Ghostscript prints it on the operand stack, its
// escapes undone; non-ASCII bytes come as octal escapes of the UTF-8 name.
QString psString(QStringView text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            bytes += c.toLatin1();
            continue;
        }
        const QChar e = text[++i];
        if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
            int v = 0, n = 0;
            for (; n < 3 && i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('7'); ++n, ++i)
                v = v * 8 + (text[i].unicode() - '0');
            --i;
            bytes += char(v);
        } else {
            bytes += e == QLatin1Char('n') ? '\n' : e == QLatin1Char('t') ? '\t' : e.toLatin1();
        }
    }
    return QString::fromUtf8(bytes);
}

// The temporary folders: a cache's converted files, and Ghostscript's own
// scratch folder of one conversion.
constexpr char kCachePrefix[] = "quillora-eps-";
constexpr char kScratchPrefix[] = "quillora-gs-";

// How long the wait for Ghostscript's output lasts at most before the
// conversion looks again at the disks, and whether Ghostscript ended or took
// too long: a disk that Ghostscript fills may be full for no longer than a
// few milliseconds.
constexpr int kLookMs = 2;

// Why nothing is converted while the process is leaving (only seen by
// code that still runs during exit()).
constexpr char kEnding[] = "プログラムが終了するところのため、EPSを変換しません。";

// Ghostscript 10 reports a write that failed at the very end, while it
// closes its output, only in this line, and still exits with 0: the file it
// leaves is cut off.
bool unfinished(const QString& ghostscriptOutput)
{
    static const QRegularExpression closing(QStringLiteral(R"(ERROR: [A-Za-z]+ \(-?\d+\) on closing )"));
    return closing.match(ghostscriptOutput).hasMatch();
}

// No room for a page of PDF left.
constexpr unsigned long long kRoomNeeded = 256 * 1024;

// What the disks looked like while Ghostscript ran: the least free room seen
// on the disk of each folder. A disk Ghostscript filled may show room again
// by the time it ends, because it deletes its scratch files first: it may
// have been full for a few milliseconds only. So the room is sampled while
// Ghostscript runs, and each file that appears in Ghostscript's own folder
// is held open until the cause of a failure has been decided: a deleted
// file keeps its room while it is held, and the room measured once
// Ghostscript has ended shows the disk as Ghostscript filled it. (A file
// deleted while Ghostscript still runs keeps its room until then too; its
// own scratch files live as long as its output, so they cost it nothing.)
class DiskWatch {
public:
    // `folders` in the order in which a full one is named; `scratch` is
    // Ghostscript's own folder, whose files are held.
    DiskWatch(std::initializer_list<QString> folders, const QString& scratch)
    {
        for (const QString& folder : folders)
            disks_.push_back({folder, QFile::encodeName(folder)});
        scratch_ = ::opendir(QFile::encodeName(scratch).constData());
        look();
    }
    ~DiskWatch() { release(); }
    DiskWatch(const DiskWatch&) = delete;
    DiskWatch& operator=(const DiskWatch&) = delete;

    // Samples the room on each disk and holds the files new in the scratch
    // folder.
    void look()
    {
        holdNewFiles();
        for (Disk& disk : disks_) {
            struct statvfs room {};
            if (::statvfs(disk.path.constData(), &room) == 0)
                disk.least = std::min(disk.least, (unsigned long long)room.f_bavail * room.f_frsize);
        }
    }

    // The first folder whose disk had less than `room` free at some moment;
    // empty when none had.
    QString low(unsigned long long room) const
    {
        for (const Disk& disk : disks_) {
            if (disk.least < room)
                return disk.folder;
        }
        return {};
    }
    QString first() const { return disks_.front().folder; }

    // Lets the held files go, and with them the room of those deleted.
    void release()
    {
        for (const int fd : held_)
            ::close(fd);
        held_.clear();
        if (scratch_)
            ::closedir(scratch_);
        scratch_ = nullptr;
    }

private:
    // Ghostscript's own scratch files are a handful; anything beyond a few
    // dozen is a file the EPS made, which need not all be held.
    static constexpr std::size_t kMostHeld = 32;

    void holdNewFiles()
    {
        if (!scratch_ || seen_.size() >= kMostHeld)
            return;
        ::rewinddir(scratch_);
        while (const dirent* entry = ::readdir(scratch_)) {
            if (seen_.size() >= kMostHeld)
                return;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
                seen_.count(entry->d_ino))
                continue;
            // Read only, never through a link, and without waiting on a pipe
            // that the EPS could have put in the folder; regular files only.
            const int fd =
                ::openat(::dirfd(scratch_), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            if (fd < 0)
                continue;  // gone already
            struct stat file {};
            if (::fstat(fd, &file) == 0 && seen_.insert(file.st_ino).second && S_ISREG(file.st_mode)) {
                held_.push_back(fd);
                continue;
            }
            ::close(fd);
        }
    }

    struct Disk {
        QString folder;
        QByteArray path;
        unsigned long long least = ULLONG_MAX;
    };
    std::vector<Disk> disks_;
    DIR* scratch_ = nullptr;
    std::vector<int> held_;
    std::set<ino_t> seen_;
};

// The folder whose disk filled while Ghostscript wrote; empty when nothing
// shows that one did. A failed conversion on a disk with little room left
// may have failed for any other reason, so the room alone is no evidence:
// Ghostscript must have said so, either in the system's words for a full
// disk or as a failure to write its output (an I/O error in putting out a
// page, or in closing the output) while the disk was in fact (nearly) full.
// Any other I/O error is the file's own (data that cannot be read, a filter
// that fails), however full the disk; a refused delete or rename is an I/O
// error too, and refusedAccess is asked first.
QString fullDisk(const QString& ghostscriptOutput, const DiskWatch& disks)
{
    const QString low = disks.low(kRoomNeeded);
    if (ghostscriptOutput.contains(QLatin1String("No space left on device")) ||
        ghostscriptOutput.contains(QLatin1String("Disk quota exceeded")))
        return low.isEmpty() ? disks.first() : low;
    static const QRegularExpression writeFailed(
        QStringLiteral(R"(Error: /ioerror in --showpage--|ERROR: ioerror \(-?\d+\) on closing )"));
    if (writeFailed.match(ghostscriptOutput).hasMatch())
        return low;
    return {};
}

// Why Ghostscript stopped when a signal ended it, by the signal's number
// and its name. (For a process that a signal ended, QProcess gives the
// signal's number as its exit code: on Unix, the one the wait status holds.)
QString endedBySignal(int signal)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    if (const char* name = ::sigabbrev_np(signal))
        return QStringLiteral("シグナル%1（SIG%2）で終了しました").arg(signal).arg(QLatin1String(name));
#endif
    return QStringLiteral("シグナル%1で終了しました").arg(signal);
}

}  // namespace

QString refusedAccess(const QString& output)
{
    // Ghostscript 10 reports a refused delete or rename as /ioerror. The
    // file may delete or rename only in its own temporary folder, which
    // starts empty, so either failing means it reached for another file.
    static const QRegularExpression error(
        QStringLiteral("Error: /(?:invalidfileaccess in --?([A-Za-z.]+)|ioerror in --(deletefile|renamefile)--)"));
    const QRegularExpressionMatch m = error.match(output);
    if (!m.hasMatch())
        return {};
    // The operands of the refused operator: for `file` the name, then the
    // mode; `run` opens its name with the mode "r", which stands above it.
    QStringList strings;
    const qsizetype stack = output.indexOf(QLatin1String("Operand stack:"), m.capturedEnd());
    if (stack >= 0) {
        const qsizetype from = output.indexOf(QLatin1Char('\n'), stack) + 1;
        qsizetype to = output.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = output.size();
        static const QRegularExpression literal(QStringLiteral(R"(\(((?:[^\\()]|\\.)*)\))"));
        for (auto it = literal.globalMatch(QStringView(output).mid(from, to - from)); it.hasNext();)
            strings << psString(it.next().capturedView(1));
    }
    const QString op = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
    if (op == QLatin1String("file") && strings.size() >= 2) {
        const QString& name = strings[strings.size() - 2];
        return strings.last().contains(QRegularExpression(QStringLiteral("[wa+]")))
                   ? QStringLiteral("EPSがファイル「%1」に書き込もうとしたため、変換を止めました。").arg(name)
                   : QStringLiteral("EPSがファイル「%1」を読もうとしたため、変換を止めました。").arg(name);
    }
    if (op == QLatin1String("run") && !strings.isEmpty()) {
        const bool mode = strings.size() >= 2 && strings.last() == QLatin1String("r");
        return QStringLiteral("EPSがファイル「%1」を読み込んで実行しようとしたため、変換を止めました。")
            .arg(strings[strings.size() - (mode ? 2 : 1)]);
    }
    if (op == QLatin1String("deletefile") && !strings.isEmpty())
        return QStringLiteral("EPSがファイル「%1」を削除しようとしたため、変換を止めました。").arg(strings.last());
    if (op == QLatin1String("renamefile") && !strings.isEmpty())
        return QStringLiteral("EPSがファイル「%1」の名前を変えようとしたため、変換を止めました。").arg(strings.first());
    if (!strings.isEmpty())
        return QStringLiteral("EPSがファイル「%1」に触れようとしたため、変換を止めました。").arg(strings.last());
    return QStringLiteral("EPSが許可されていないファイルに触れようとしたため、変換を止めました。");
}

double timeLimitSeconds(qint64 fileSize, double baseSeconds)
{
    // Written so that NaN falls to the default as well.
    const bool usable = baseSeconds > 0 && baseSeconds < 3600;
    return (usable ? baseSeconds : kDefaultBaseSeconds) + double(fileSize) / (1 << 20);
}

QString toPdf(const QString& file, const QString& folder, double baseSeconds)
{
    const QFileInfo info(file);
    const QByteArray id =
        QCryptographicHash::hash((file + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
                                  QString::number(info.lastModified().toMSecsSinceEpoch()))
                                     .toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex();
    const QString target = QDir(folder).filePath(QString::fromLatin1(id) + QLatin1String(".pdf"));
    if (QFileInfo::exists(target))
        return target;
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        throw ConversionError("EPSを変換するGhostscript（gs）がありません。");
    if (info.size() == 0)
        throw ConversionError("ファイルが空です（0バイト）。");
    // Ghostscript's safe mode still lets a program write into the temporary
    // folder it is given. Each conversion gets an empty one of its own, gone
    // when the conversion ends, so a customer's file can neither leave
    // anything behind nor reach what other programs keep in the system's.
    const TemporaryFolder own(QString::fromLatin1(kScratchPrefix));
    if (!own.made())
        throw ConversionError(("EPSを変換する" + own.failure()).toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TMPDIR", "TEMP", "TMP"})
        env.insert(QString::fromLatin1(name), own.path());
    env.remove(QStringLiteral("GS_OPTIONS"));  // could widen what the file may reach
    const QString partial = target + QLatin1String(".part");
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    // Ghostscript ends when this program does, however it ends (killed with
    // SIGKILL, say, by a desktop's force quit): asked of the system in the
    // child before Ghostscript runs, with a check for a program that went
    // before it was asked. (The signal comes when the thread that started
    // it ends, and this thread waits for the conversion.) In a process group
    // of its own, Ghostscript is out of reach of the Ctrl+C that a terminal
    // sends to the program's group: the program decides what a stop does,
    // and ends Ghostscript itself where it stops.
    proc.setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::setpgid(0, 0);
    });
    leftovers::Listed running;
    {
        // Ghostscript writes into the cache and its own folder: it is
        // started and listed in one step, so that a stop that removes them
        // ends it first, or it never starts.
        const leftovers::Step step("Ghostscript");
        if (!step.allowed())
            throw ConversionError(kEnding);
        proc.start(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                        QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"), QStringLiteral("-sDEVICE=pdfwrite"),
                        QStringLiteral("-sOutputFile=") + partial, QStringLiteral("-f"), file});
        step.made();
        running = leftovers::Listed::process(pid_t(proc.processId()));
    }
    const double limit = timeLimitSeconds(info.size(), baseSeconds);
    // The output is taken as it comes and kept within a bound: an EPS may
    // print without end until the time limit.
    KeptOutput kept;
    DiskWatch disks({folder, own.path()}, own.path());
    const QDeadlineTimer deadline(qint64(limit * 1000));
    while (proc.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        proc.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 0, kLookMs)));
        kept.append(proc.readAll());
        disks.look();
    }
    // A Ghostscript that could not be started counts as one that never
    // ended, as it always has.
    if (proc.state() != QProcess::NotRunning || proc.error() == QProcess::FailedToStart) {
        proc.kill();
        proc.waitForFinished(5000);
        QFile::remove(partial);
        throw ConversionError(
            QStringLiteral("EPSの変換が%1秒で終わりませんでした。").arg(limit, 0, 'f', 1).toStdString());
    }
    kept.append(proc.readAll());
    const QString output = QString::fromLocal8Bit(kept.bytes());
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0 || !QFileInfo(partial).size() ||
        unfinished(output)) {
        // Looked at once more before the partial file goes and frees what it
        // took; the held files go right after. The operator knows the
        // temporary folder, not the program's own in it.
        disks.look();
        const QString full = fullDisk(output, disks);
        disks.release();
        QFile::remove(partial);
        // A refusal is what stopped the file, however full the disk.
        if (const QString refused = refusedAccess(output); !refused.isEmpty())
            throw ConversionError(refused.toStdString());
        if (!full.isEmpty())
            throw ConversionError(QStringLiteral("EPSを一時フォルダ「%1」で変換できません: %2")
                                      .arg(QFileInfo(full).absolutePath(), systemCause(ENOSPC))
                                      .toStdString());
        const QString reason = proc.exitStatus() == QProcess::CrashExit && proc.exitCode() > 0
                                   ? endedBySignal(proc.exitCode())
                                   : output.trimmed().left(200);
        throw ConversionError("GhostscriptでEPSを変換できません（" + reason.toStdString() + "）。");
    }
    // Under the one lock, so that the converted file is never renamed into
    // its folder while a stop removes the folder.
    const leftovers::Step step("converted file");
    if (!step.allowed()) {
        QFile::remove(partial);
        throw ConversionError(kEnding);
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(partial);
        throw ConversionError(("変換したEPSを保存できません: " + systemCause(error)).toStdString());
    }
    return target;
}

Cache::Cache() = default;
Cache::~Cache() = default;

QString Cache::toPdf(const QString& file, double baseSeconds)
{
    if (!folder_) {
        auto made = std::make_unique<TemporaryFolder>(QString::fromLatin1(kCachePrefix));
        if (!made->made())
            throw ConversionError(("変換したEPSを置く" + made->failure()).toStdString());
        folder_ = std::move(made);
    }
    return eps::toPdf(file, folder_->path(), baseSeconds);
}

QString Cache::folder() const { return folder_ ? folder_->path() : QString(); }

void Cache::clear() { folder_.reset(); }

void removeAbandoned() { TemporaryFolder::removeAbandoned({kCachePrefix, kScratchPrefix}); }

}  // namespace quillora::eps
