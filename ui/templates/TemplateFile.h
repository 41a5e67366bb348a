#pragma once
// The preference file "Ruvuvora212.pref" that keeps the settings templates:
// plain UTF-8 text, no header, 25 lines per template in field order, an empty
// field as an empty line, every line ended by a line feed; no templates is an
// empty file. It carries no mark of its own, so whatever text stands there is
// read as templates.

#include "ui/templates/SettingsTemplate.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <chrono>
#include <utility>

namespace quillora::TemplateFile {

inline const QString FileName = QStringLiteral("Ruvuvora212.pref");
// The folder of our own inside the user's configuration folder.
inline const QString FolderName = QStringLiteral("PDFQuillora");

// Shown when there is no place for the file; `detail` names the folder and
// the cause on the lines below.
QString noFolderMessage(const QString& detail = {});
// Shown when the file could not be written; `detail` names the file and the
// reason on the lines below.
QString saveFailedMessage(const QString& detail = {});

// Where the file is, or why there is no place for it.
struct Place {
    QString path;     // the file's full path; empty when there is no place
    QString problem;  // then, for noFolderMessage(): the folder and the cause
    // A bare path, for callers that find the place some other way.
    Place(QString where = {}) : path(std::move(where)) {}
};

// The file's place: the user's configuration folder (XDG_CONFIG_HOME when
// set), then our folder, created when missing. No path when the
// configuration folder is unknown or our folder cannot be made (a file in
// its way, a read-only disk), with the folder and the reason.
Place locate();

// Templates from the file's text. Lines end with LF, CR LF or a lone CR, and
// a leading byte-order mark is dropped, so a file written elsewhere reads the
// same. Every 25 lines make one template; a last template cut short gets its
// missing fields empty. Nothing is validated.
TemplateRows parse(QStringView text);

// The file's bytes for `rows`. A line end inside a field would shift every
// later field for good, so each CR and LF in a field is written as a blank:
// the file always holds exactly 25 lines per template.
QByteArray format(const TemplateRows& rows);

struct ReadResult {
    enum Status { Read, Missing, Failed };
    Status status = Missing;
    TemplateRows rows;
    QString message;  // for Failed: what is wrong, naming the file
};

// A preference file larger than this is refused unread. A template is 25
// short lines, a few hundred bytes; 4 MiB holds over ten thousand of them,
// far more than anyone keeps in one list, while anything bigger is not a
// template list at all and would cost many times its size in memory once
// split into fields.
constexpr qint64 MaxFileSize = qint64(4) << 20;

// Reads the file at `path`. A file that exists but cannot be read, is not a
// plain file, is larger than MaxFileSize or is not UTF-8 text is Failed: its
// rows are not taken, and the caller must not write over it.
ReadResult read(const QString& path);

// Writes `rows` to `path` as a whole new file that replaces the old one only
// once it is complete, so a failed write (a full disk, a folder that cannot
// be written, a folder in the file's place) leaves the old file as it was.
// On failure returns false and sets `error` to the file and the reason.
bool write(const QString& path, const TemplateRows& rows, QString* error = nullptr);

// --- several program instances on one file
//
// Every instance reads, changes and writes the file while it holds an
// exclusive lock on the lock file beside it, so no instance writes a list
// that another changed after it was read.

// The lock file beside the preference file at `path`.
QString lockPath(const QString& path);

// How long an instance waits for another to let go of the lock. A holder
// keeps it for one read and one write; a holder that dies loses it at once.
inline constexpr std::chrono::milliseconds DefaultLockWait{10000};

// An exclusive lock (flock) on the lock file of the preference file at
// `path`, held until destruction. The system lets go of it when the holding
// process ends, crashed or not, so a lock is never left behind. It is
// advisory: it keeps out only instances that take it too.
class Lock {
public:
    explicit Lock(const QString& path, std::chrono::milliseconds wait = DefaultLockWait);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // False when another instance held the lock for longer than the wait, or
    // the lock file could not be opened; error() then says why, naming the
    // file. In a folder that cannot be written no instance can change the
    // file, so there the lock counts as held without a lock file.
    bool held() const { return held_; }
    QString error() const { return error_; }

private:
    int fd_ = -1;
    bool held_ = false;
    QString error_;
};

// A list's changes to what it read: the templates it removed and the
// ones it added, in the order added.
struct Change {
    TemplateRows removed;
    TemplateRows added;
    bool isEmpty() const { return removed.isEmpty() && added.isEmpty(); }
};

// What turned `before` (the list as read) into `after` (the list now), when
// rows were only removed and appended. The last `appended` rows of `after`
// are the ones the list appended: they are added even where they equal a
// template it read, so that a template removed and captured again to the
// letter is taken from its place and goes to the end. Among the others,
// equal templates count one by one.
Change changeBetween(const TemplateRows& before, const TemplateRows& after, qsizetype appended = 0);

// `change` applied to `rows` (the list on disk now): each removed template
// takes away one equal template, when there still is one; each added
// template goes at the end, unless an equal one is there already. An added
// template whose name (letter case ignored) another template holds cannot be
// added: `clash` (when given) is set to the first such name. `appended`
// (when given) is set to how many of the result's last rows are the change's
// additions.
TemplateRows applyChange(const TemplateRows& rows, const Change& change, QString* clash = nullptr,
                         qsizetype* appended = nullptr);

struct SaveResult {
    enum Status { Saved, NameTaken, Failed };
    Status status = Failed;
    // Saved: the list now in the file. NameTaken: the list in the file, which
    // this save left unchanged.
    TemplateRows rows;
    QString name;     // NameTaken: the name another template already holds
    QString message;  // Failed: the operator's message, naming the file
};

// Writes a list that was `before` when read from the file and is `after`
// now, its last `appended` rows appended since (see changeBetween). Under
// the lock, reads the file as it is now, applies the change between the two
// to it and writes the result, so a template that another instance wrote
// since `before` was read is kept. A file gone since is written as `after`.
// A file that cannot be read, a lock that cannot be had and a name clash
// change nothing.
SaveResult save(const QString& path, const TemplateRows& before, const TemplateRows& after, qsizetype appended = 0,
                std::chrono::milliseconds wait = DefaultLockWait);

}  // namespace quillora::TemplateFile
