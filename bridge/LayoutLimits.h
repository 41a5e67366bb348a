#pragma once
// What the layout application can make at most. The start checks refuse a
// setting beyond these before anything is sent, and the layout host refuses
// an operation beyond them, so both read them from here.

namespace quillora {

// The longest side of a page PDF readers accept without a user unit:
// 14400 points, which is 200 inches, exactly 5080 mm.
inline constexpr double kMaxPageMm = 5080.0;

// The heaviest stroke a layout application offers, in points.
inline constexpr double kMaxStrokePt = 1000.0;

}  // namespace quillora
