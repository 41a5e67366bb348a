#pragma once
// Spine collation marks: on the first side of every sheet of a perfect-bound
// grid run, a filled bar on the spine, the fold number ("3折") just below it
// and the job title at the foot of the same page row. From sheet to sheet the
// bar steps down by its own height, so the gathered signatures show a
// staircase; after the fold-back count, or once the bar has passed the limit
// above the title, it starts again at the top.
//
// The marks are worked out as plain data first (the calls and their values,
// in order) and then sent, so the geometry can be checked without a layout
// application.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quillora::MakeRuvuvora {

struct CollationCall {
    QString operation;              // "makeSehyou" (the bar) or "AddText"
    quillora::ScriptValues values;  // page (an integer value), box, then the rest as text
    // The font row of the settings names no row of the installed-font list:
    // the text cannot be set, so the call is not sent and counts as failed.
    bool noFont = false;
};

// Every call of one run's collation marks, three per marked sheet: the bar,
// the fold number, the title. Reads the settings form, the collation
// settings, the sheet grid, the page count and the font list.
std::vector<CollationCall> collationCalls(const quillora::Session& s);

// Sends the calls and sums the replies by the reply rule; a call without its
// font adds 1 and is not sent. An error raised on the way ends the drawing:
// what was drawn stays, and the result counts the failure (at least 1).
// Why the drawing failed, where it did, is added to `reasons` when given.
std::int64_t sendCollationCalls(quillora::LayoutBridge& bridge, const std::vector<CollationCall>& calls,
                                QStringList* reasons = nullptr);

// The whole drawing: the reply sum as decimal text, which the grid placement
// adds into its own. Never raises: any error is a failed step, whose reason
// is added to `reasons` when given (the run's failure reasons).
QString AddSetyou(const quillora::Session& s, quillora::LayoutBridge& bridge, QStringList* reasons = nullptr);

}  // namespace quillora::MakeRuvuvora
