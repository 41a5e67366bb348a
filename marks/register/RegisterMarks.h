#pragma once
// The saddle-stitch register marks of one grid-layout run. Every sheet side
// gets its numbered marks (one on each side of the four-page layout, two on
// each side of the eight-page layout, one on the first side of every sheet of
// the two-page layout); mark n stands 16 mm further along its band than mark
// n − 1, so the gathered sections show a staircase on the spine.
//
// Worked out as plain data first (which mark stands where, then the
// makeSehyou calls that draw them), then sent.
//
// Lengths are millimetres from the top-left corner of the plate, y downwards.
// Positions are held in single precision and sent as the shortest text that
// reads back to the same float; the right edges and box bottoms are formed
// in double precision and sent as doubles.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"
#include "marks/crop/MarkLines.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quillora::MakeRuvuvora {

// One numbered mark on one sheet side: the strip's left edge and top, and
// whether it is turned (mirrored top to bottom inside its strip).
struct RegisterMark {
    std::int64_t side = 0;
    std::int64_t number = 0;
    bool turned = false;
    float x = 0;
    float top = 0;
};

// How every mark of a run is drawn: the margin above and below the
// knock-out box, the bite-in that widens box and bars beyond the 2 mm strip,
// and the bars' swatch.
struct RegisterMarkStyle {
    float margin = 0;
    float biteIn = 0;
    QString barSwatch;
};

// The highest mark number that fits the page height: Floor((height − 10) /
// 16), at most 20, with no lower bound (under 26 mm nothing fits). Worked out
// in double precision and saturated, so any height is safe.
std::int64_t registerMarkLimit(double pageHeight);

// The style of a run from the stored register-mark settings.
RegisterMarkStyle registerMarkStyle(const RegisterMarkSettings& settings);

// Every mark of the run, side by side in increasing order, marks above the
// limit left out. The layout decides the case: four-page, eight-page, or the
// first sides only for any other grid layout.
std::vector<RegisterMark> registerMarks(const quillora::Session& s);

// The makeSehyou calls of one mark, appended to `out`: the knock-out box in
// "Paper", then the bars of `pattern` in the bar swatch from the top of the
// drawn mark down. An empty pattern draws the box alone.
void DrawRegiMark(std::vector<MarkLine>& out, const RegisterMarkStyle& style, const RegisterMark& mark,
                  const QString& pattern);

// Every makeSehyou call of the run, in order.
std::vector<MarkLine> registerMarkCalls(const quillora::Session& s);

// Draws the run's marks and returns the integer sum of the replies (the
// fraction dropped after every addition) as decimal text. An error raised
// by the bridge passes to the caller; the marks already sent stay.
QString AddNaktojiMark(const quillora::Session& s, quillora::LayoutBridge& bridge);

}  // namespace quillora::MakeRuvuvora
