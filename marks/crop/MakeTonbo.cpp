#include "marks/crop/MakeTonbo.h"

#include "marks/crop/MarkLines.h"

namespace MakeRuvuvora {

bool MakeTonbo(quillora::Session& s, quillora::LayoutBridge& bridge)
{
    try {
        return sendMarkLines(bridge, gridMarkLines(s)).ok();
    } catch (...) {
        // A setting that cannot be read fails the marks like a failed line.
        return false;
    }
}

bool MakeTonbo34(quillora::Session& s, quillora::LayoutBridge& bridge)
{
    try {
        refillNarrowing(s);
        return sendMarkLines(bridge, foldedMarkLines(s)).ok();
    } catch (...) {
        return false;
    }
}

}  // namespace MakeRuvuvora
