#pragma once
// Where the preview canvas shows a picture: scaled to fit the preview frame
// (326, 55) 280 × 396 of the page tab, proportions kept, centred.

#include <QRect>
#include <QSize>

namespace quillora {

inline constexpr QRect previewFrame() { return QRect(326, 55, 280, 396); }

// The box, in window coordinates, for a picture of the given pixel size; an
// empty box for an empty picture.
QRect previewBox(QSize picture);

}  // namespace quillora
