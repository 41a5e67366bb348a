#pragma once
// Page placement: one makerectangle frame per page slot (grid layouts) or per
// named panel (folded layouts).

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quillora::MakeRuvuvora {

// The progress step the run driver provides: called after every grid slot
// with the number of slots done so far (1 .. PNum).
using ProgressStep = std::function<void(std::int64_t done)>;

// The optional marks drawn after the grid walk. Each returns its error sum as
// decimal integer text, which the placement adds into its own sum. An empty
// function means the mark is not available and nothing is drawn. An error a
// mark raises fails the placement; the register marks are not drawn after
// collation marks that raised.
struct GridMarkHooks {
    std::function<QString()> addSetyou;       // spine collation marks
    std::function<QString()> addNaktojiMark;  // saddle-stitch register marks
};

// Grid layouts: true when the error sum is 0 or less.
bool AddPage(quillora::Session& s, quillora::LayoutBridge& bridge, const ProgressStep& progress,
             const GridMarkHooks& marks = {});

// Folded layouts: true only when the error sum is exactly 0.
bool AddPage34(quillora::Session& s, quillora::LayoutBridge& bridge);

}  // namespace quillora::MakeRuvuvora
