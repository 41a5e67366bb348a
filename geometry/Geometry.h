#pragma once
// Sheet geometry: the finished sheet size and the plate size of one sheet
// side, computed from the settings form at the diagram's scale and written
// into the four size labels, which are the only store of those sizes that a
// run reads back. Needs no window: the redraw of the diagram calls it first
// and then draws with the same values.

#include "engine/ImpositionSettings.h"
#include "engine/Session.h"
#include "engine/ZumenSakuseiState.h"

#include <array>
#include <cstdint>

namespace quillora::ZumenSakusei {

// Diagram pixels per millimetre. Every length is read in millimetres,
// multiplied by this in double precision and rounded once to single
// precision; the sizes shown on the panel are the pixel values divided back.
inline constexpr float DiagramScale = 4.0f;

// The values of one redraw, in single-precision diagram pixels unless said.
struct SheetGeometry {
    float pageW = 0;         // finished page width
    float pageH = 0;         // finished page height
    float marginTop = 0;     // plate margin above the sheet
    float marginBottom = 0;  // plate margin below the sheet (gripper side)
    float marginSide = 0;    // plate margin left and right
    float bleed = 0;         // bleed around each finished page
    float gapX = 0;          // gap between columns; 0 while the field is disabled
    float gapY = 0;          // gap between rows, enabled or not; 0 on a sheet of one row
    float gutter = 0;        // centre gutter; 0 while disabled or negative
    float markLen = 0;       // crop and fold mark length (takes no part in the sizes)

    // Narrowing of the fold panels 0..3 (pixels); 0 outside the panel layouts.
    std::array<float, 4> narrowing{};
    // Front page-list numbers of the panels 0..3 (from the front page order),
    // truncated toward zero; 0 outside the panel layouts or for a missing field.
    std::array<std::int64_t, 4> panelPage{};

    // The middle column boundary is a band of gutter + 2 × bleed instead of
    // a gap gapX.
    bool centreBand = false;

    float finishW = 0;  // finished sheet width (all cells, no outer bleed)
    float finishH = 0;
    float plateW = 0;  // finished sheet + outer bleed + plate margins
    float plateH = 0;
    float originX = 0;  // top-left finished corner of the first cell, from
    float originY = 0;  // the top-left corner of the plate

    // The grid and layout the values were computed for.
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    int layoutIndex = 0;

    // The sizes in millimetres, exactly as the labels show them.
    float finishWidthMm() const { return finishW / DiagramScale; }
    float plateWidthMm() const { return plateW / DiagramScale; }
    float plateHeightMm() const { return plateH / DiagramScale; }
};

// A settings length in diagram pixels: the field's number × 4 in double
// precision, rounded once to single precision.
float lengthPx(double millimetres);

// Computes the geometry from the form and the sheet grid without touching
// anything: no label, no module state.
SheetGeometry measureSheet(const quillora::ImpositionSettings& form, const State& zumen);

// The geometry step of a redraw: measures the sheet, stores the panel
// narrowing (pixels) in zumen.tyousei, and writes the size labels in the
// order ShiagariYoko, ShiagariTate, HanYoko, HanTate. Returns the values for
// the drawing that follows.
SheetGeometry updateSheetGeometry(quillora::ImpositionSettings& form, State& zumen);
inline SheetGeometry updateSheetGeometry(quillora::Session& s) { return updateSheetGeometry(s.form, s.zumen); }

// The text a size label shows for a value in pixels: the shortest decimal
// text that reads back to the single-precision millimetre value.
QString sizeLabelText(float pixels);

// The layout-choice side of the grid: columns × rows of one sheet side for a
// layout index (0 × 0 for no layout or an unknown index). Only the change of
// the layout menu calls it; a redraw never changes the grid.
void setSheetGrid(State& zumen, int layoutIndex);

}  // namespace quillora::ZumenSakusei
