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

#include <optional>

namespace quillora::TemplateFile {

inline const QString FileName = QStringLiteral("Ruvuvora212.pref");
// The folder of our own inside the user's configuration folder.
inline const QString FolderName = QStringLiteral("PDFQuillora");

// Shown when there is no place for the file.
QString noFolderMessage();
// Shown when the file could not be written; `detail` names the file and the
// reason on the lines below.
QString saveFailedMessage(const QString& detail = {});

// The file's full path: the user's configuration folder (XDG_CONFIG_HOME
// when set), then our folder, created when missing. Empty when the
// configuration folder is unknown or our folder cannot be made.
QString locate();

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

// Reads the file at `path`. A file that exists but cannot be read, or is not
// UTF-8 text, is Failed: its rows are not taken, and the caller must not
// write over it.
ReadResult read(const QString& path);

// Writes `rows` to `path` as a whole new file that replaces the old one only
// once it is complete, so a failed write (a full disk, a folder that cannot
// be written, a folder in the file's place) leaves the old file as it was.
// On failure returns false and sets `error` to the file and the reason.
bool write(const QString& path, const TemplateRows& rows, QString* error = nullptr);

}  // namespace quillora::TemplateFile
