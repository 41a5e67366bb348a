#pragma once
// The fit of the sheet diagram into its box on the settings tab: the canvas
// is moved and resized to exactly the scaled picture, centred in the box.

#include <optional>

namespace quillora {

// The canvas's box in the form, window coordinates: the fit always starts
// from this box, never from where the canvas stands now.
inline constexpr int DiagramBoxLeft = 40;
inline constexpr int DiagramBoxTop = 40;
inline constexpr int DiagramBoxWidth = 340;
inline constexpr int DiagramBoxHeight = 270;

struct CanvasBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CanvasBox&) const = default;
};

// The canvas box for a picture of W × H pixels: the scale is the smaller of
// 340 / W and 270 / H held in single precision, the scaled sides are rounded
// down, and an odd spare pixel goes to the right or bottom. A picture without
// area has no fit (nothing is drawn and the canvas stays where it is).
std::optional<CanvasBox> fitDiagram(int pictureWidth, int pictureHeight);

}  // namespace quillora
