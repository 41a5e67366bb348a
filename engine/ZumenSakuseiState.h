#pragma once
// Module state of the sheet diagram (ZumenSakusei): the sheet grid of the
// chosen layout, the per-panel narrowing scratch and the page rotation.

#include <array>
#include <cstdint>

namespace quillora::ZumenSakusei {

struct State {
    std::int64_t Yoko = 0;  // page columns of one sheet side
    std::int64_t Tate = 0;  // page rows of one sheet side
    // Narrowing of fold panels 1..4, counted from the left of the front
    // side. Scratch: each user refills it before reading it, in its own unit
    // (the diagram in diagram pixels, the folded marks and placement in
    // millimetres), and stores single-precision values only.
    std::array<double, 4> tyousei{};
    std::int64_t RotatePage = 0;  // 0 or 90
};

}  // namespace quillora::ZumenSakusei
