#pragma once
// The operator's words for why a file or folder could not be written, and
// the search for what really stands in the way of a folder: a file where a
// folder should be, a folder without write permission, a read-only disk.

#include <QString>

namespace quillora {

// The operator's sentence for the system's error number `error` (errno) of
// a failed call on any file or folder: one table, so that every message
// that passes the system's cause on says it in the same Japanese words. A
// number the table does not know is told as "システムのエラーです: " and the
// system's own text, which then at least names it.
QString systemCause(int error);

// The same for a failed call on a folder or a file made in it: where the
// folder itself is what the cause is about (no permission, a read-only disk,
// no such folder, a file in its place), the sentence says "このフォルダ…".
QString errorReason(int error);

// What stands in the way of a folder: the path at fault (the folder itself
// or one of its parents) and the system's error number. No trouble
// (error 0) when the folder exists and new files can be made in it.
struct FolderTrouble {
    QString where;
    int error = 0;
    // `where` is a folder that could not be made although its parent
    // exists, for a cause of its own (a special file system such as /proc,
    // a name too long, a full disk).
    bool notMade = false;
    explicit operator bool() const { return error != 0; }
};

// Makes `folder` and its missing parents; on failure tells which path could
// not be used and why (ENOTDIR when a file stands where a folder should).
// A parent that refuses new entries (no write permission, a read-only disk)
// is the path at fault; any other refusal is the new folder's own.
FolderTrouble makeFolder(const QString& folder);

// Whether new files can be made in `folder`, without making anything: a
// missing folder is trouble too (ENOENT, naming the first missing path).
FolderTrouble folderTrouble(const QString& folder);

// One sentence for `trouble` met while using `folder`: "このフォルダ…"
// when the folder itself is at fault, else naming the path at fault, as
// "「/home/a/file」はフォルダではなくファイルです。"; a folder that could
// not be made, as "「/proc/1/x」を作れません: " and the cause.
QString describe(const FolderTrouble& trouble, const QString& folder);

}  // namespace quillora
