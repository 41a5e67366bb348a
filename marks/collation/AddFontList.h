#pragma once
// The installed-font list the collation marks offer: one row per style of
// every installed family whose name has a character outside plain ASCII (in
// practice the Japanese families), read from the installed-font report,
// sorted by family. Built once when the main window opens.

#include "engine/Session.h"
#include "form_model/MessageSink.h"

#include <QString>

#include <vector>

namespace quillora::FontList {

// The rows of a font report's output: its lines taken in pairs (family line,
// style line), the labels "Family:" and "Style:" removed once and the rest
// trimmed; a family is kept when it has a character outside U+0001..U+007E,
// does not begin with "." and does not contain "システム". Sorted by family.
std::vector<FontRow> readFontReport(const QString& output);

// Builds the session's font list from the report's status and output. A
// status other than 0 shows "Error code: " and the status, and leaves the
// list as it was.
void AddFontList(Session& s, int status, const QString& output, const MessageSink& message);

}  // namespace quillora::FontList
