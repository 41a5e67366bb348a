/*
 * Works out where the sheet diagram's canvas goes: one scale fits the picture inside the fixed
 * box, keeping its proportions, and the scaled picture is centred in that box.
 */
#include "ui/settings_panel/DiagramFit.h"

#include <algorithm>
#include <cmath>

namespace quillora {

std::optional<CanvasBox> fitDiagram(int W, int H)
{
    if (W <= 0 || H <= 0)
        return std::nullopt;
    const float sx = static_cast<float>(double(DiagramBoxWidth) / double(W));
    const float sy = static_cast<float>(double(DiagramBoxHeight) / double(H));
    const float s = std::min(sx, sy);
    const float w = static_cast<float>(std::floor(double(W) * double(s)));
    const float h = static_cast<float>(std::floor(double(H) * double(s)));
    // For a 680 × 270 picture, s = min(0.5, 1.0) = 0.5, giving 340 × 135; dx = 0 and dy = 135 / 2
    // = 67, so the box is (40, 107, 340, 135) and the spare pixel falls below the picture.
    const int dx = (DiagramBoxWidth - static_cast<int>(w)) / 2;
    const int dy = (DiagramBoxHeight - static_cast<int>(h)) / 2;
    return CanvasBox{DiagramBoxLeft + dx, DiagramBoxTop + dy, static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace quillora
