#pragma once
// Numbers written into PDF content streams.

#include <string>

namespace quillora::host {

// A number as PDF operators take it: fixed point, at most four decimals,
// trailing zeros dropped, "0" for anything that rounds to zero. Always with
// "." whatever the process locale: a Qt application runs with the user's
// locale, and a decimal comma would corrupt the content stream.
std::string pdfNumber(double v);

}  // namespace quillora::host
