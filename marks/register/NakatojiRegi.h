#pragma once
// The bar patterns of the saddle-stitch register marks. A mark is a strip
// 2 mm wide and 16 mm high, cut into bars by gaps; the gaps code the mark's
// number from 1 to 20, so that an operator reads off which sheet a gathered
// section came from.
//
// A pattern is a text: bars joined by "/", listed from the top of the strip
// down, each bar "[x1,y1,x2,y2]" in millimetres inside the strip (y
// downwards), e.g. mark 1 is "[0,0,2,13.7]/[0,14,2,16]".

#include <QString>

#include <cstdint>

namespace quillora::MakeRuvuvora {

// The pattern of mark n for n from 1 to 20; the empty text (no bar) for any
// other number.
QString NakatojiRegi(std::int64_t n);

}  // namespace quillora::MakeRuvuvora
