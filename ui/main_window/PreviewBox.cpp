#include "ui/main_window/PreviewBox.h"

#include <algorithm>
#include <cmath>

namespace quillora {

QRect previewBox(QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const QRect frame = previewFrame();
    // The scale is held in single precision, each ratio and their minimum:
    // 2.8 then lies just below 2.8, so a 100 × 100 picture takes 279 × 279
    // and an A4 page 279 × 395, one pixel inside the frame.
    const float sx = float(double(frame.width()) / picture.width());
    const float sy = float(double(frame.height()) / picture.height());
    const float s = std::min(sx, sy);
    const int w = int(std::floor(picture.width() * double(s)));
    const int h = int(std::floor(picture.height() * double(s)));
    return QRect(frame.left() + (frame.width() - w) / 2, frame.top() + (frame.height() - h) / 2, w, h);
}

}  // namespace quillora
