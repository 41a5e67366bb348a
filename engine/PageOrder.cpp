#include "engine/PageOrder.h"

#include "engine/NumberText.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillora::MakeRuvuvora {

namespace {

// One sheet's local numbers (1 .. 2p) for left binding, laid out as the
// press sheet looks: [side A/B][row][column]. Right binding exchanges the
// columns in pairs (0 with 1, 2 with 3); rows and sides stay put.
template <std::size_t Rows, std::size_t Cols>
using SheetTable = std::array<std::array<std::array<int, Cols>, Rows>, 2>;

// Two pages, one row: the closed edge plays no part.
constexpr SheetTable<1, 2> kTwo = {{
    {{{4, 1}}},
    {{{2, 3}}},
}};

// Four pages. Head closed is foot closed with the rows exchanged, so the two
// rows meet foot to foot (地袋) or head to head (天袋).
constexpr SheetTable<2, 2> kFourFoot = {{
    {{{8, 1}, {5, 4}}},
    {{{2, 7}, {3, 6}}},
}};
constexpr SheetTable<2, 2> kFourHead = {{
    {{{5, 4}, {8, 1}}},
    {{{3, 6}, {2, 7}}},
}};

// Eight pages, ordinary fold.
constexpr SheetTable<2, 4> kEightFoot = {{
    {{{16, 1, 4, 13}, {9, 8, 5, 12}}},
    {{{14, 3, 2, 15}, {11, 6, 7, 10}}},
}};
constexpr SheetTable<2, 4> kEightHead = {{
    {{{5, 12, 9, 8}, {4, 13, 16, 1}}},
    {{{7, 10, 11, 6}, {2, 15, 14, 3}}},
}};

// Eight pages, rotary fold: the same pages per side as the ordinary fold
// with the left and right halves of each side exchanged.
constexpr SheetTable<2, 4> kRotaryFoot = {{
    {{{4, 13, 16, 1}, {5, 12, 9, 8}}},
    {{{2, 15, 14, 3}, {7, 10, 11, 6}}},
}};
constexpr SheetTable<2, 4> kRotaryHead = {{
    {{{9, 8, 5, 12}, {16, 1, 4, 13}}},
    {{{11, 6, 7, 10}, {14, 3, 2, 15}}},
}};

// Writes the page order of every whole sheet. Slots run side A then side B,
// and within a side down each column, columns from the left. Saddle stitch
// nests the sheets: sheet s takes p pages from the front of the list and p
// from the back, counted from the full page count.
//
// Only whole sheets that fit into Pl are written, so a page count that is not
// a multiple of 2p, or a Pl shorter than the count asks for, never leads to a
// store outside the array; elements beyond the written sheets are left alone.
template <std::size_t Rows, std::size_t Cols>
void fillPageOrder(quillora::Session& s, bool saddle, bool left, const SheetTable<Rows, Cols>& table)
{
    constexpr std::int64_t p = std::int64_t(Rows) * Cols;
    constexpr std::int64_t perSheet = 2 * p;
    auto& run = s.run;
    const std::int64_t pnum = run.PNum;

    std::int64_t sheets = pnum > 0 ? pnum / perSheet : 0;
    const std::int64_t fit = std::int64_t(run.Pl.size()) / perSheet;
    if (sheets > fit)
        sheets = fit;

    for (std::int64_t sheet = 1; sheet <= sheets; ++sheet) {
        const std::int64_t base = perSheet * (sheet - 1);
        for (int side = 0; side < 2; ++side) {
            for (std::size_t col = 0; col < Cols; ++col) {
                const std::size_t tableCol = left ? col : (col ^ 1);
                for (std::size_t row = 0; row < Rows; ++row) {
                    const std::int64_t x = table[std::size_t(side)][row][tableCol];
                    std::int64_t page;
                    if (!saddle)
                        page = base + x;
                    else if (x <= p)
                        page = p * (sheet - 1) + x;
                    else
                        page = pnum - (perSheet - x) - p * (sheet - 1);
                    const std::int64_t slot = base + side * p + std::int64_t(col * Rows + row);
                    run.Pl[std::size_t(slot)] = page;
                }
            }
        }
    }
}

// The content offsets of one sheet side, the same for every side of the run.
// Each page image is pushed towards the frame edge away from the other page
// of its pair of columns (0|1, 2|3) and of its pair of rows. Expressions are
// evaluated in double precision as written, negation as a multiplication by
// -1 (a zero turns into a negative zero), and rounded to single precision on
// storing.
void fillOffsets(quillora::Session& s, int p)
{
    const auto& form = s.form;
    const int rows = p == 2 ? 1 : 2;
    const bool saddle = form.saddleStitch();
    const double n = form.nuritashi();
    // The horizontal gap is taken whatever its field's Enabled state; it only
    // matters under perfect binding.
    const double g = saddle ? 0.0 : form.yokoaki();
    const double v = rows == 2 ? form.tateAki() : 0.0;

    double evenX;
    double oddX;
    if (saddle) {
        evenX = n / 2;
        oddX = (n / 2) * -1;
    } else if (g >= 0) {
        const double d = ((g / 2) - n) / 2;
        evenX = d * -1;
        oddX = d;
    } else {
        evenX = 0;
        oddX = 0;
    }

    double row0Y = 0;
    double row1Y = 0;
    if (rows == 2) {
        if (v > 0) {
            const double e = ((v / 2) - n) / 2;
            row0Y = e * -1;
            row1Y = e;
        } else {
            row0Y = n / 2;
            row1Y = (n / 2) * -1;
        }
    }

    auto& run = s.run;
    run.POfX.assign(std::size_t(p), 0.0f);
    run.POfY.assign(std::size_t(p), 0.0f);
    for (int pos = 0; pos < p; ++pos) {
        const int col = pos / rows;
        const int row = pos % rows;
        run.POfX[std::size_t(pos)] = quillora::toSingle(col % 2 == 0 ? evenX : oddX);
        run.POfY[std::size_t(pos)] = quillora::toSingle(row == 0 ? row0Y : row1Y);
    }
}

}  // namespace

void PageList2(quillora::Session& s)
{
    const bool saddle = s.form.saddleStitch();
    const bool left = s.form.leftBinding();
    fillPageOrder(s, saddle, left, kTwo);
}

void PageList4(quillora::Session& s)
{
    const bool saddle = s.form.saddleStitch();
    const bool left = s.form.leftBinding();
    const bool foot = s.form.footClosed();
    fillPageOrder(s, saddle, left, foot ? kFourFoot : kFourHead);
}

void PageList8(quillora::Session& s)
{
    const bool saddle = s.form.saddleStitch();
    const bool left = s.form.leftBinding();
    const bool foot = s.form.footClosed();
    fillPageOrder(s, saddle, left, foot ? kEightFoot : kEightHead);
}

void PageList8Rinten(quillora::Session& s)
{
    const bool saddle = s.form.saddleStitch();
    const bool left = s.form.leftBinding();
    const bool foot = s.form.footClosed();
    fillPageOrder(s, saddle, left, foot ? kRotaryFoot : kRotaryHead);
}

void PageOffset2(quillora::Session& s) { fillOffsets(s, 2); }
void PageOffset4(quillora::Session& s) { fillOffsets(s, 4); }
void PageOffset8(quillora::Session& s) { fillOffsets(s, 8); }

}  // namespace quillora::MakeRuvuvora
