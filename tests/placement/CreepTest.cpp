#include "placement/Creep.h"

#include "engine/ImpositionSettings.h"
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quillora::ImpositionLayout;
using namespace quillora::MakeRuvuvora;

TEST(CreepStep, ThicknessToStep)
{
    const struct {
        const char* text;
        float step;
    } cases[] = {
        {"0.1", 0.1727f}, {"0.08", 0.13816f}, {"1", 1.727f}, {"0", 0.0f}, {"", 0.0f}, {"0.3", 0.5181f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double t = quillora::readNumber(QString::fromUtf8(c.text));
        // Computed in double, in this order, rounded once.
        EXPECT_EQ(CreepStep(QString::fromUtf8(c.text)), static_cast<float>((((t * 2.0) * 3.14) / 4.0) * 1.1));
        EXPECT_NEAR(CreepStep(QString::fromUtf8(c.text)), c.step, 1e-6);
    }
}

TEST(CreepCondition, OnlyEnabledAndPositive)
{
    quillora::ImpositionSettings form;
    form.setText("kamiatsu", "0.3");
    EXPECT_FALSE(creepApplies(form));  // disabled, as for perfect binding
    form.setEnabled("kamiatsu", true);
    EXPECT_TRUE(creepApplies(form));
    for (const char* off : {"0", "", "-0.1", "abc"}) {
        form.setText("kamiatsu", off);
        EXPECT_FALSE(creepApplies(form)) << off;
    }
}

TEST(CreepShift, FourPageSheetsOfTheWorkedExample)
{
    // Steps by side 1..6 and position 0..3, foot closed (the worked example)
    // and head closed (rows exchanged).
    const int foot[6][4] = {{0, 1, 0, -1},  {0, 1, 0, -1},  {2, 3, -2, -3},
                            {2, 3, -2, -3}, {4, 5, -4, -5}, {4, 5, -4, -5}};
    const float step = CreepStep(u"0.1");
    for (int side = 1; side <= 6; ++side) {
        for (int pos = 0; pos < 4; ++pos) {
            const int col = pos / 2, row = pos % 2;
            SCOPED_TRACE(testing::Message() << "side " << side << " pos " << pos);
            const int n = foot[side - 1][pos];
            const double sign = col % 2 == 0 ? 1.0 : -1.0;
            const int q = (side - 1) / 2;
            EXPECT_EQ(CreepShift(ImpositionLayout::FourPage, true, side, col, row, step),
                      sign * (double(step) * (2 * q) + double(step) * (std::abs(n) - 2 * q)));
            EXPECT_NEAR(CreepShift(ImpositionLayout::FourPage, true, side, col, row, step), n * 0.1727, 1e-6);
            const int headSteps = 2 * q + (1 - row);
            EXPECT_EQ(creepSteps(ImpositionLayout::FourPage, false, side, col, row), headSteps);
        }
    }
}

TEST(CreepShift, EightPageTableAllFourCases)
{
    // Remainders by position for foot/odd, foot/even, head/odd, head/even.
    const int r[4][8] = {
        {0, 3, 0, 3, 1, 2, 1, 2}, {1, 2, 1, 2, 0, 3, 0, 3}, {2, 1, 2, 1, 3, 0, 3, 0}, {3, 0, 3, 0, 2, 1, 2, 1}};
    for (int sheet = 0; sheet < 3; ++sheet) {
        for (int c = 0; c < 4; ++c) {
            const bool foot = c < 2;
            const int side = 2 * sheet + 1 + (c % 2);
            for (int pos = 0; pos < 8; ++pos) {
                SCOPED_TRACE(testing::Message() << "sheet " << sheet << " case " << c << " pos " << pos);
                const int col = pos / 2, row = pos % 2;
                EXPECT_EQ(creepSteps(ImpositionLayout::EightPage, foot, side, col, row), 4 * sheet + r[c][pos]);
                const double shift = CreepShift(ImpositionLayout::EightPage, foot, side, col, row, 1.0f);
                EXPECT_EQ(shift, (col % 2 == 0 ? 1.0 : -1.0) * (4 * sheet + r[c][pos]));
            }
        }
    }
    // Worked figures: side 3 under foot closed with a thickness of 0.1.
    const float step = CreepStep(u"0.1");
    const double side3[8] = {0.6908, 1.2089, -0.6908, -1.2089, 0.8635, 1.0362, -0.8635, -1.0362};
    for (int pos = 0; pos < 8; ++pos)
        EXPECT_NEAR(CreepShift(ImpositionLayout::EightPage, true, 3, pos / 2, pos % 2, step), side3[pos], 1e-5);
    // Side 9 (q = 4, odd), position 1, thickness 1: +(16 + 3) steps.
    EXPECT_NEAR(CreepShift(ImpositionLayout::EightPage, true, 9, 0, 1, CreepStep(u"1")), 32.813, 1e-5);
}

TEST(CreepShift, TwoPageIgnoresClosedEdgeAndParity)
{
    const float step = CreepStep(u"0.1");
    for (int side = 1; side <= 6; ++side) {
        const int q = (side - 1) / 2;
        for (bool foot : {true, false}) {
            EXPECT_EQ(CreepShift(ImpositionLayout::TwoPage, foot, side, 0, 0, step), double(step) * q);
            EXPECT_EQ(CreepShift(ImpositionLayout::TwoPage, foot, side, 1, 0, step), -(double(step) * q));
        }
    }
    EXPECT_EQ(CreepShift(ImpositionLayout::ThreePanel, true, 5, 0, 0, step), 0.0);
}

TEST(CreepLimit, TheInnermostPagesOfTheLastSheetMoveMost)
{
    // Under saddle stitch a page P of PNum moves (min(P, PNum + 1 − P) − 1) \ 2
    // steps, so the most any page moves is (PNum / 2 − 1) \ 2, with either
    // closed edge.
    for (auto l : {ImpositionLayout::TwoPage, ImpositionLayout::FourPage, ImpositionLayout::EightPage}) {
        const int perSheet = 2 * quillora::layoutColumns(l) * quillora::layoutRows(l);
        for (int sheets = 1; sheets <= 6; ++sheets) {
            for (bool foot : {true, false}) {
                SCOPED_TRACE(testing::Message() << int(l) << ", " << sheets << " sheets, foot " << foot);
                EXPECT_EQ(mostCreepSteps(l, foot, sheets), (sheets * perSheet / 2 - 1) / 2);
            }
        }
    }
    EXPECT_EQ(mostCreepSteps(ImpositionLayout::FourPage, true, 0), 0);
    EXPECT_EQ(mostCreepSteps(ImpositionLayout::ThreePanel, true, 3), 0);
}

TEST(CreepLimit, LargestThicknessIsTheLastMicrometreThatKeepsThePageInItsFrame)
{
    // Forty A5 pages, four to a side: five sheets, nine steps at most.
    EXPECT_EQ(largestCreepThickness(ImpositionLayout::FourPage, true, 5, 148), 9.521);
    for (auto l : {ImpositionLayout::TwoPage, ImpositionLayout::FourPage, ImpositionLayout::EightPage}) {
        for (int sheets : {2, 3, 7, 40}) {
            for (double width : {148.0, 210.0, 5080.0, 0.5}) {
                SCOPED_TRACE(testing::Message() << int(l) << ", " << sheets << " sheets, width " << width);
                const double t = largestCreepThickness(l, true, sheets, width);
                const double steps = double(mostCreepSteps(l, true, sheets));
                // Whole micrometres, moving the innermost page less than its
                // width; one micrometre more moves it by its width or more.
                EXPECT_EQ(t, std::round(t * 1000) / 1000);
                EXPECT_LT(steps * CreepStep(quillora::writeNumber(t)), width);
                EXPECT_GE(steps * CreepStep(quillora::writeNumber(t + 0.001)), width);
            }
        }
    }
    // Nothing moves on a single two-page sheet or in a folded layout.
    EXPECT_EQ(largestCreepThickness(ImpositionLayout::TwoPage, true, 1, 148), std::numeric_limits<double>::infinity());
    EXPECT_EQ(largestCreepThickness(ImpositionLayout::FourPanel, true, 4, 148),
              std::numeric_limits<double>::infinity());
}
