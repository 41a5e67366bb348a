#pragma once
// The run driver: one imposition run from the page count to the placement's
// result, the layout document it asks for, and the progress step.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"
#include "placement/Placement.h"
#include "run/RunUi.h"

#include <cstdint>
#include <functional>

namespace quillora::MakeRuvuvora {

// The steps the driver takes after the document exists. The start handler
// without an explicit RunSteps uses RunSteps::real(); tests hand in fakes.
// A step left empty is not available: the run fails with that as its detail.
struct RunSteps {
    using Marks = std::function<bool(quillora::Session&, quillora::LayoutBridge&)>;
    using GridPlacement =
        std::function<bool(quillora::Session&, quillora::LayoutBridge&, const ProgressStep&, const GridMarkHooks&)>;
    using FoldedPlacement = std::function<bool(quillora::Session&, quillora::LayoutBridge&)>;
    // Builds the optional marks of a grid run (collation, register). Empty:
    // the grid placement draws none.
    using MarkHooks = std::function<GridMarkHooks(quillora::Session&, quillora::LayoutBridge&)>;

    Marks makeTonbo;    // crop and fold marks, grid layouts
    Marks makeTonbo34;  // crop and fold marks, folded layouts
    GridPlacement addPage;
    FoldedPlacement addPage34;
    MarkHooks markHooks;

    // The real crop marks and placement (library quillora_engine_run_real).
    static RunSteps real();
};

// Asks the layout application for the document at plate size: the two plate
// labels and the three plate margins as typed, and the number of sheet sides.
// True when the reply is "true" in any letter case.
bool NewDocu(quillora::Session& s, quillora::LayoutBridge& bridge);

// The progress step after `done` page slots of PNum: bar, counter, repaint.
void Shintyoku(quillora::Session& s, quillora::RunUi& ui, std::int64_t done);

// Sets PNum, shows the progress window, creates the document, draws the
// marks, places the pages and hides the window. False when a step failed.
// Errors raised by a step pass to the caller, which handles them.
bool Ruvuvorasagyou(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui, const RunSteps& steps);

}  // namespace quillora::MakeRuvuvora
