#pragma once
// The artwork of the page pictograms: a page seen from the front, with a
// coloured band along its head and its page number, turned the way the
// page stands on the sheet. Drawn from code (no fonts), so the pictures can
// be made again byte for byte on any machine with the same Qt.

#include <QColor>
#include <QImage>

namespace quillora::pictogram_art {

constexpr int Size = 400;

// Colour of the band along the head of the page; tests look for it to tell
// which way a picture points.
inline QColor headBandColour() { return QColor(44, 84, 160); }

// letter: 'p' upright, 'n' upside down, 'l' turned a quarter counter-clockwise
// (head to the left, as the layout host turns a page by 90 degrees), 'r' turned
// a quarter clockwise (head to the right, as for -90 degrees). Any other
// letter gives a null image.
QImage drawPictogram(char letter, int number);

}  // namespace quillora::pictogram_art
