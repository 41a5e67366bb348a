/*
 * Formats doubles for content streams with std::to_chars, which ignores the locale.
 */
#include "platform/layout_host/PdfNumber.h"

#include <charconv>
#include <cmath>

namespace quillora::host {

std::string pdfNumber(double v)
{
    if (!std::isfinite(v) || std::fabs(v) < 5e-5)
        return "0";
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    if (res.ec != std::errc())
        return "0";
    std::string s(buf, res.ptr);
    // Trims the fixed four decimals, e.g. 2.5000 becomes 2.5 and 3.0000 becomes 3.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

}  // namespace quillora::host
