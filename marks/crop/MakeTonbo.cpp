#include "marks/crop/MakeTonbo.h"

#include "engine/ErrorReason.h"
#include "marks/crop/MarkLines.h"

#include <exception>

namespace quillora::MakeRuvuvora {

bool MakeTonbo(quillora::Session& s, quillora::LayoutBridge& bridge)
{
    try {
        return sendMarkLines(bridge, gridMarkLines(s)).ok();
    } catch (...) {
        // A setting that cannot be read fails the marks like a failed line,
        // and says why.
        s.run.failureReasons.append(quillora::currentErrorReason(QStringLiteral("トンボの作成中")));
        return false;
    }
}

bool MakeTonbo34(quillora::Session& s, quillora::LayoutBridge& bridge)
{
    try {
        refillNarrowing(s);
        return sendMarkLines(bridge, foldedMarkLines(s)).ok();
    } catch (...) {
        s.run.failureReasons.append(quillora::currentErrorReason(QStringLiteral("トンボの作成中")));
        return false;
    }
}

}  // namespace quillora::MakeRuvuvora
