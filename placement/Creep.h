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

// Whether creep applies to a slot: the thickness field is enabled and its
// number is above 0.
bool creepApplies(const quillora::ImpositionSettings& form);

// The whole number of steps of a slot (without its sign): m × q + r, with m
// half the pages of a side, q the sheet index (side − 1) \ 2 and r the
// remainder of the slot's position, closed edge and side parity.
std::int64_t creepSteps(quillora::ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row);

// The signed shift of a slot in millimetres, double precision: positive in
// the even columns, negative in the odd ones. 0 for a layout that is not a
// grid layout.
double CreepShift(quillora::ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row,
                  float step);

}  // namespace quillora::MakeRuvuvora
