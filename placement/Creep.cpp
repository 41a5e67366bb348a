#include "placement/Creep.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillora::MakeRuvuvora {

using quillora::ImpositionLayout;

float CreepStep(QStringView thicknessText) { return creepStep(quillora::readNumber(thicknessText)); }

float creepStep(double thickness) { return static_cast<float>((((thickness * 2.0) * 3.14) / 4.0) * 1.1); }

bool creepApplies(const quillora::ImpositionSettings& form) { return form.creepThickness() > 0.0; }

namespace {

int pagesHalf(ImpositionLayout layout)
{
    switch (layout) {
    case ImpositionLayout::TwoPage: return 1;
    case ImpositionLayout::FourPage: return 2;
    case ImpositionLayout::EightPage: return 4;
    default: return 0;
    }
}

// Remainder r of a slot. Within a pair of columns both pages of a row share
// it; the eight-page sheet interleaves its two column pairs and flips them
// from one side of the sheet to the other.
int remainder(ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row)
{
    switch (layout) {
    case ImpositionLayout::FourPage: return footClosed ? row : 1 - row;
    case ImpositionLayout::EightPage: {
        // Rows 0 and 1 of the left pair (columns 0, 1) and of the right pair
        // (columns 2, 3), foot closed, odd side.
        static const int footOdd[2][2] = {{0, 3}, {1, 2}};
        const bool oddSide = side % 2 != 0;
        const int pair = column >= 2 ? 1 : 0;
        // Foot closed, even side: the two pairs swap. Head closed: the rows
        // of the opposite side's foot-closed pattern are exchanged.
        const bool swapPairs = footClosed ? !oddSide : oddSide;
        const int r = footOdd[swapPairs ? 1 - pair : pair][footClosed ? row : 1 - row];
        return r;
    }
    default: return 0;
    }
}

}  // namespace

std::int64_t creepSteps(ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row)
{
    const std::int64_t q = (side - 1) / 2;
    return pagesHalf(layout) * q + remainder(layout, footClosed, side, column, row);
}

std::int64_t mostCreepSteps(ImpositionLayout layout, bool footClosed, std::int64_t sheets)
{
    if (pagesHalf(layout) == 0 || sheets < 1)
        return 0;
    // Every sheet moves its slots further than the one before, so the last
    // sheet's two sides hold the most.
    std::int64_t most = 0;
    for (const std::int64_t side : {2 * sheets - 1, 2 * sheets})
        for (int column = 0; column < quillora::layoutColumns(layout); ++column)
            for (int row = 0; row < quillora::layoutRows(layout); ++row)
                most = std::max(most, creepSteps(layout, footClosed, side, column, row));
    return most;
}

double largestCreepThickness(ImpositionLayout layout, bool footClosed, std::int64_t sheets, double pageWidth)
{
    const std::int64_t steps = mostCreepSteps(layout, footClosed, sheets);
    if (steps == 0)
        return std::numeric_limits<double>::infinity();
    auto fits = [&](double thickness) { return double(steps) * double(creepStep(thickness)) < pageWidth; };
    // The thickness whose step times the count is the width, to the
    // micrometre below it; then one micrometre at a time to the last one
    // that fits, as the step's rounding to single precision decides.
    double micrometres = std::floor(pageWidth / (double(steps) * ((2.0 * 3.14) / 4.0 * 1.1)) * 1000.0);
    micrometres = std::max(micrometres, 0.0);
    while (micrometres > 0 && !fits(micrometres / 1000.0))
        micrometres -= 1;
    while (fits((micrometres + 1) / 1000.0))
        micrometres += 1;
    return micrometres / 1000.0;
}

double CreepShift(ImpositionLayout layout, bool footClosed, std::int64_t side, int column, int row, float step)
{
    const int m = pagesHalf(layout);
    if (m == 0)
        return 0.0;
    const std::int64_t q = (side - 1) / 2;
    const int r = remainder(layout, footClosed, side, column, row);
    const double s = column % 2 == 0 ? 1.0 : -1.0;
    const double st = static_cast<double>(step);
    return s * (st * static_cast<double>(m * q) + st * static_cast<double>(r));
}

}  // namespace quillora::MakeRuvuvora
