#pragma once
// Page order and content offsets of the grid layouts. Each PageList routine
// writes MakeRuvuvora::State::Pl for every whole sheet of the run (PNum must
// already be set and Pl sized to PNum); each PageOffset routine sizes and
// fills POfX / POfY, one element per position on a sheet side.

#include "engine/Session.h"

namespace quillora::MakeRuvuvora {

void PageList2(quillora::Session& s);
void PageList4(quillora::Session& s);
void PageList8(quillora::Session& s);
void PageList8Rinten(quillora::Session& s);

void PageOffset2(quillora::Session& s);
void PageOffset4(quillora::Session& s);
void PageOffset8(quillora::Session& s);

}  // namespace quillora::MakeRuvuvora
