#pragma once
// The page pictograms: 25 fixed pictures of a page bearing its number, the
// choice of the picture for one cell of the sheet diagram, and InfoZu, which
// draws it into the cell.

#include "engine/Session.h"
#include "geometry/diagram/Drawing.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace quillora::ZumenSakusei {

// p upright, n upside down, l turned a quarter counter-clockwise (head to the
// left: the page the layout host places with rotation 90), r turned a quarter
// clockwise (head to the right: rotation -90).
enum class Pictogram {
    p1,
    p2,
    p3,
    p4,
    p5,
    p6,
    p7,
    p8,
    p13,
    p16,
    n4,
    n5,
    n8,
    n9,
    n12,
    l1,
    l4,
    l8,
    l13,
    l16,
    r4,
    r5,
    r8,
    r9,
    r12,
};
inline constexpr int PictogramCount = 25;

const std::array<Pictogram, PictogramCount>& allPictograms();
QString pictogramName(Pictogram id);  // "p1", "n12" ...
char pictogramLetter(Pictogram id);   // 'p', 'n', 'l' or 'r'
int pictogramNumber(Pictogram id);    // the page number it shows

// What the choice reads of the settings, all at the moment of the call.
struct PictogramInputs {
    int layoutIndex = 0;      // ruvuvora's list index
    bool turned = false;      // RotatePage is not 0
    bool rotaryFold = false;  // RintenOri
    bool leftBinding = true;  // Hidaritoji
    bool footClosed = true;   // Chibukuro
};
PictogramInputs pictogramInputs(const quillora::Session& s);

// The picture of cell n (grid layouts: column × rows + row + 1; folded
// layouts: the front page number of the panel), or nothing when the layout
// or the number has none.
std::optional<Pictogram> choosePictogram(const PictogramInputs& in, std::int64_t n);

// The 25 pictures, each opened by its file name ("p1.png" ...) in one folder
// at its first use and then kept. While an open yields no picture the slot
// stays empty and the next use tries again. The default folder is the set
// built into the program.
class Pictograms {
public:
    static QString builtInFolder();  // ":/pictograms"
    explicit Pictograms(QString folder = builtInFolder());

    // The picture, loaded at its first use; a null image while its file
    // cannot be read. The returned image is shared: draw it, never change it.
    QImage picture(Pictogram id);
    int opens() const { return opens_; }  // file opens so far
    const QString& folder() const { return folder_; }

    // The store of the running program, alive until it ends.
    static Pictograms& shared();

private:
    QString folder_;
    std::array<QImage, PictogramCount> slots_{};
    int opens_ = 0;
};

// Chooses the picture of one cell and adds it to the drawing, stretched into
// the cell less 20 px (5 mm) on every side. A cell with no picture, a picture
// that cannot be read, or a cell 40 px or less wide or high adds nothing.
void InfoZu(const quillora::Session& s, Drawing& d, Pictograms& store, float x, float y, float w, float h,
            std::int64_t n);

}  // namespace quillora::ZumenSakusei
