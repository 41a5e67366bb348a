#pragma once
// The mark lines of the sheet diagram: crop lines at every finished row and
// column edge, the outer bleed edges, the gutter lines at the middle column
// boundary, panel edges of the folded layouts, centre marks with their bars
// and the fold marks of the eight-page layout. Every line lies in the plate
// margins, parallel to a plate edge.

#include "engine/ImpositionSettings.h"
#include "engine/Session.h"
#include "geometry/diagram/Drawing.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quillora::ZumenSakusei {

// The twelve lengths the diagram hands over, in diagram pixels.
struct MarkLineSizes {
    float pageW = 0, pageH = 0;
    float marginTop = 0, marginBottom = 0, marginSide = 0;
    float bleed = 0, gapX = 0, gapY = 0, gutter = 0;
    float markLen = 0;
    float plateW = 0, plateH = 0;
};

// Everything else the lines depend on.
struct MarkLineGrid {
    quillora::ImpositionLayout layout = quillora::ImpositionLayout::NoLayout;
    std::int64_t columns = 0;  // Yoko
    std::int64_t rows = 0;     // Tate
    // The middle column boundary is a band of gutter + 2 × bleed (the same
    // rule the sheet size, the page cells and the printed marks follow).
    bool centreBand = false;
    std::array<float, 4> narrowing{};  // folded panels, pixels
};

struct MarkLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const MarkLine&, const MarkLine&) = default;
};

// The lines in drawing order.
std::vector<MarkLine> markLines(const MarkLineSizes& s, const MarkLineGrid& g);

// Reads the layout, the grid and (for the folded layouts) the panel
// narrowing, which it leaves in the session's scratch in pixels, then adds
// the lines to the drawing in the current mark colour. A failure while
// reading ends the drawing quietly: the lines so far stay and the caller
// carries on.
void tomboLine(quillora::Session& s, Drawing& d, const MarkLineSizes& sizes, bool centreBand);

}  // namespace quillora::ZumenSakusei
