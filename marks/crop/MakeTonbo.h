#pragma once
// Crop, bleed, centre and fold marks. Both routines catch every error raised
// inside them and report it as a failed step.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"

namespace quillora::MakeRuvuvora {

// Two-, four- and eight-page layouts: true when the error sum is 0 or less.
bool MakeTonbo(quillora::Session& s, quillora::LayoutBridge& bridge);

// Three- and four-panel layouts: true when the error sum is 0 or less.
bool MakeTonbo34(quillora::Session& s, quillora::LayoutBridge& bridge);

}  // namespace quillora::MakeRuvuvora
