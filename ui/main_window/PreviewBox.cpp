#include "ui/main_window/PreviewBox.h"

#include <algorithm>
#include <cmath>

namespace quillora {

QRect previewBox(QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const QRect frame = previewFrame();
    const double s = std::min(double(frame.width()) / picture.width(), double(frame.height()) / picture.height());
    const int w = int(std::floor(picture.width() * s));
    const int h = int(std::floor(picture.height() * s));
    return QRect(frame.left() + (frame.width() - w) / 2, frame.top() + (frame.height() - h) / 2, w, h);
}

}  // namespace quillora
