/*
 * Builds a folded panel's page offset from two parts added together: the alignment part, which is
 * half the narrowing and changes sign on the back, and the end part, which is half the bleed on
 * the outer panels.
 */
#include "placement/PanelOffset.h"

namespace quillora::MakeRuvuvora {

float panelOffset(int side, int panel, int panels, float narrowing, int alignment, double bleed)
{
    const bool front = side == 1;
    const bool leftEnd = front ? panel == 1 : panel == panels;
    const bool rightEnd = front ? panel == panels : panel == 1;

    double alignTerm = 0.0;
    // For example, on the front with narrowing 2, alignment 0 and bleed 3, panel 1 gives 1 + 1.5 =
    // 2.5, and on the back the same page gives −1 + 1.5 = 0.5.
    if (alignment == 0)
        alignTerm = double(narrowing) / 2.0;
    else if (alignment == 2)
        alignTerm = -double(narrowing) / 2.0;
    if (!front)
        alignTerm = -alignTerm;

    double endTerm = 0.0;
    if (leftEnd)
        endTerm = bleed / 2.0;
    else if (rightEnd)
        endTerm = -bleed / 2.0;
    return static_cast<float>(alignTerm + endTerm);
}

}  // namespace quillora::MakeRuvuvora
