// The real crop marks, placement and optional marks behind the run driver. Kept apart from
// the driver so that tests of the driver link without them.

#include "marks/collation/AddSetyou.h"
#include "marks/crop/MakeTonbo.h"
#include "marks/register/RegisterMarks.h"
#include "placement/Placement.h"
#include "run/Start.h"

namespace quillora::MakeRuvuvora {

RunSteps RunSteps::real()
{
    RunSteps steps;
    steps.makeTonbo = &MakeTonbo;
    steps.makeTonbo34 = &MakeTonbo34;
    steps.addPage = &AddPage;
    steps.addPage34 = &AddPage34;
    steps.markHooks = [](quillora::Session& s, quillora::LayoutBridge& bridge) {
        GridMarkHooks hooks;
        hooks.addSetyou = [&s, &bridge] { return AddSetyou(s, bridge, &s.run.failureReasons); };
        hooks.addNaktojiMark = [&s, &bridge] { return AddNaktojiMark(s, bridge); };
        return hooks;
    };
    return steps;
}

}  // namespace quillora::MakeRuvuvora

namespace quillora::StartButton {

StartOutcome PushButton11_Action(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui)
{
    return PushButton11_Action(s, bridge, ui, MakeRuvuvora::RunSteps::real());
}

}  // namespace quillora::StartButton
