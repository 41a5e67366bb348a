#pragma once
// Where a page stands within the frame of a folded layout's panel.

namespace quillora::MakeRuvuvora {

// The page's offset across the frame of panel `panel` (1..`panels`, counted
// from the left of the front) on side `side` (1 front, 2 back), in
// millimetres. The page is `narrowing` wider than its panel (the panel's
// narrowing setting, negative for a wider panel); the panel's alignment menu
// (0 左, 1 中, 2 右) puts that overhang +half, nothing or −half across, and
// the back, which sees the panel mirrored, turns the sign. The frames of the
// two end panels carry the outer bleed `bleed`: their page moves half of it
// away from that edge (the left end of the back is the last panel).
float panelOffset(int side, int panel, int panels, float narrowing, int alignment, double bleed);

}  // namespace quillora::MakeRuvuvora
