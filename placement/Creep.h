#pragma once
// Paper-thickness creep of saddle-stitched grid runs: inner pages sit deeper
// in the folded signature, so their content is shifted toward the spine by a
// whole number of steps derived from the paper thickness.

#include "engine/ImpositionSettings.h"

#include <QStringView>

#include <cstdint>

namespace quillora::MakeRuvuvora {

// The step of one sheet side, from the thickness text:
// (((t × 2) × 3.14) ÷ 4) × 1.1 in double precision, rounded once to single.
float CreepStep(QStringView thicknessText);
// The same from the thickness itself, in millimetres.
float creepStep(double thickness);

// Whether creep applies to a slot: the thickness field is enabled and its
// number is above 0.
bool creepApplies(const quillora::ImpositionSettings& form);

// The whole number of steps of a slot (without its sign): m × q + r, with m
// half the pages of a side, q the sheet index (side − 1) \ 2 and r the
// remainder of the slot's position, closed edge and side parity.
std::int64_t creepSteps(quillora::ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row);

// The most steps any slot of a run of `sheets` sheets moves by: those of
// the innermost pages, on the last sheet. 0 when no slot moves (a single
// two-page sheet, a layout without creep, no sheet at all).
std::int64_t mostCreepSteps(quillora::ImpositionLayout layout, bool footClosed, std::int64_t sheets);

// The largest paper thickness, in whole micrometres, at which creep leaves
// some of every page of such a run in its frame; infinity when no slot
// moves. A frame holds its page with the bleed on the outer edge only, so a
// page moved toward the spine by its own width `pageWidth` has all of its
// finished area beyond the frame, and only bleed stays inside: every step
// count times the step stays below the width. The value is rounded down to
// the micrometre, so that the figure a message names is itself allowed.
double largestCreepThickness(quillora::ImpositionLayout layout, bool footClosed, std::int64_t sheets, double pageWidth);

// The signed shift of a slot in millimetres, double precision: positive in
// the even columns, negative in the odd ones. 0 for a layout that is not a
// grid layout.
double CreepShift(quillora::ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row,
                  float step);

}  // namespace quillora::MakeRuvuvora
