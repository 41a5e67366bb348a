#pragma once
// The crop, bleed, centre and fold marks as plain data: each mark line is the
// layout operation that draws it and the values it takes, in order. Working
// out the lines is kept apart from sending them, so the geometry of the marks
// can be checked without a layout application.
//
// Every coordinate is a single-precision millimetre value from the top-left
// corner of the plate (x to the right, y downwards), sent as the shortest
// text that reads back to the same float; the stroke weight travels as the
// operator typed it.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillora::MakeRuvuvora {

struct MarkLine {
    QString operation;              // "makeline", or "makeline34" for panel folds
    quillora::ScriptValues values;  // x1, y1, x2, y2, stroke[, side 1 front / 2 back]
};

// Whether the sheet has a band at its centre between the two halves (the
// plate widens the centre boundary to twice the bleed plus the gutter): an
// even column count with a gutter above 0, or the eight-page layout always.
// This is the sheet geometry's own rule, so the plate, the frames and the
// marks agree on it.
bool hasCentreBand(const quillora::Session& s);

// Grid layouts (two, four and eight pages): every line in the order it is
// drawn: row crop lines, horizontal sheet bleed lines, column and gutter
// lines, vertical sheet bleed lines, centre marks, fold marks.
std::vector<MarkLine> gridMarkLines(const quillora::Session& s);

// Folded layouts: refills the per-panel narrowing scratch of the session in
// millimetres from Tune1..Tune4 (Tune4 only for four panels).
void refillNarrowing(quillora::Session& s);

// Folded layouts (three and four panels): every line in the order it is
// drawn, the panel fold marks last, front side then back side. Reads the
// narrowing from the session's scratch (see refillNarrowing).
std::vector<MarkLine> foldedMarkLines(const quillora::Session& s);

// What sending a list of lines came to.
struct SendOutcome {
    std::size_t sent = 0;       // lines the layout application answered
    std::int64_t replySum = 0;  // sum of the replies by the reply rule
    bool raised = false;        // an error ended the sending early
    bool ok() const { return !raised && replySum <= 0; }
};

// Sends the lines one by one, adding each reply into one reply sum. A reply
// that reports a fault does not stop the drawing; an error raised by the
// bridge ends it at once as a failed step, and the lines already drawn stay.
SendOutcome sendMarkLines(quillora::LayoutBridge& bridge, const std::vector<MarkLine>& lines);

}  // namespace quillora::MakeRuvuvora
