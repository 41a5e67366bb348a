// The case tables below are laid out by hand, one case to a row; the
// formatter would put every value of a long row on a line of its own.
// clang-format off

#include "engine/PageOrder.h"

#include "engine/NumberText.h"
#include "engine/Session.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace quillora;

namespace {

using Pages = std::vector<std::int64_t>;

// The four page orders under test. runOrder maps each one to its own MakeRuvuvora::PageList
// function.
enum class Order { Two, Four, Eight, EightRotary };

// Pages on one side of a sheet. A sheet has two sides, so it holds twice this: 4, 8 or 16 pages.
int pagesPerSide(Order o)
{
    switch (o) {
    case Order::Two: return 2;
    case Order::Four: return 4;
    default: return 8;
    }
}
// Two pages share one row, while four and eight take two rows. Eight pages therefore make four
// columns, and two or four pages make two.
int rowsPerSide(Order o) { return o == Order::Two ? 1 : 2; }

const char* orderName(Order o)
{
    switch (o) {
    case Order::Two: return "two";
    case Order::Four: return "four";
    case Order::Eight: return "eight";
    default: return "eight-rotary";
    }
}

// The orders take the binding from s.form and the page count from s.run.PNum, and write page
// numbers into the existing s.run.Pl.
void runOrder(Order o, Session& s)
{
    switch (o) {
    case Order::Two: MakeRuvuvora::PageList2(s); break;
    case Order::Four: MakeRuvuvora::PageList4(s); break;
    case Order::Eight: MakeRuvuvora::PageList8(s); break;
    case Order::EightRotary: MakeRuvuvora::PageList8Rinten(s); break;
    }
}

// Checks one option of each pair: stitch (saddle or perfect), binding side, and the closed edge at
// foot or head.
void chooseBinding(ImpositionSettings& f, bool saddle, bool left, bool foot)
{
    f.setChecked(saddle ? "Nakatoji" : "Musentoji", true);
    f.setChecked(left ? "Hidaritoji" : "Migitoji", true);
    f.setChecked(foot ? "Chibukuro" : "Tenbukuro", true);
}

// Negative, so it cannot be a page number. Any slot still holding it after a run was never
// written.
constexpr std::int64_t kUntouched = -7;

// Runs one page order on a fresh session whose Pl has plSize elements, all
// holding kUntouched, as the placement would size it.
Pages orderOf(Order o, bool saddle, bool left, bool foot, std::int64_t pnum, std::int64_t plSize)
{
    Session s;
    chooseBinding(s.form, saddle, left, foot);
    s.run.PNum = pnum;
    // Pl is sized here, not by the order. Tests can then give it a length other than the page
    // count and see which slots the order fills.
    s.run.Pl.assign(std::size_t(plSize), kUntouched);
    runOrder(o, s);
    return s.run.Pl;
}
Pages orderOf(Order o, bool saddle, bool left, bool foot, std::int64_t pnum)
{
    return orderOf(o, saddle, left, foot, pnum, pnum);
}

// One sheet side written as the press sheet looks (rows top to bottom, each
// row's columns left to right), returned in slot order: down each column,
// columns from the left.
Pages side(std::initializer_list<Pages> rows)
{
    // The first row's length sets the column count, so every row must be as long and none may be
    // empty. For example, {{24, 1}, {21, 4}} comes out as {24, 21, 1, 4}.
    Pages out;
    const std::size_t cols = rows.begin()->size();
    for (std::size_t c = 0; c < cols; ++c)
        for (const Pages& r : rows)
            out.push_back(r[c]);
    return out;
}

// Joins the parts end to end. The tables list each sheet's side A and then its side B.
Pages cat(std::initializer_list<Pages> parts)
{
    Pages out;
    for (const Pages& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One table row: an order, a binding, a page count, and the slots it must fill.
struct OrderCase {
    const char* name;
    Order order;
    bool saddle;
    bool left;
    bool foot;
    std::int64_t pnum;
    // Lets a case check a single sheet deep in a long run. On the four-page order a sheet is 8
    // slots, so slot 32 starts sheet 5.
    std::int64_t firstSlot;  // where `expected` starts
    Pages expected;          // from firstSlot on
    // Below the page count when the last sheet is partial. With 6 pages on the two-page order,
    // only the 4 slots of the one whole sheet are written.
    std::int64_t written;    // slots 0 .. written - 1 are written, the rest untouched
};

// Names for the three flags, so each table row reads as the binding it stands for.
constexpr bool Saddle = true, Perfect = false, Left = true, Right = false, Foot = true, Head = false;

// Every worked example and edge case of the page orders, with the numbers
// exactly as the prepress tables give them.
std::vector<OrderCase> orderCases()
{
    // Slots run down each column, columns from the left, one side after the other. On two pages,
    // {4, 1, 2, 3} means side A holds 4 then 1, and side B holds 2 then 3.
    return {
        // --- two pages
        {"2p one sheet, left, saddle", Order::Two, Saddle, Left, Foot, 4, 0, {4, 1, 2, 3}, 4},
        {"2p one sheet, left, perfect", Order::Two, Perfect, Left, Foot, 4, 0, {4, 1, 2, 3}, 4},
        {"2p one sheet, right, saddle", Order::Two, Saddle, Right, Foot, 4, 0, {1, 4, 3, 2}, 4},
        {"2p one sheet, right, perfect", Order::Two, Perfect, Right, Head, 4, 0, {1, 4, 3, 2}, 4},
        {"2p 20 saddle left", Order::Two, Saddle, Left, Foot, 20, 0,
         {20, 1, 2, 19, 18, 3, 4, 17, 16, 5, 6, 15, 14, 7, 8, 13, 12, 9, 10, 11}, 20},
        {"2p 20 saddle left, head closed changes nothing", Order::Two, Saddle, Left, Head, 20, 0,
         {20, 1, 2, 19, 18, 3, 4, 17, 16, 5, 6, 15, 14, 7, 8, 13, 12, 9, 10, 11}, 20},
        {"2p 20 perfect right", Order::Two, Perfect, Right, Foot, 20, 0,
         {1, 4, 3, 2, 5, 8, 7, 6, 9, 12, 11, 10, 13, 16, 15, 14, 17, 20, 19, 18}, 20},
        // Not a whole number of sheets: the saddle rule still counts back
        // from the full page count, pages 3 and 4 get no slot.
        {"2p 6 saddle left, partial sheet", Order::Two, Saddle, Left, Foot, 6, 0, {6, 1, 2, 5}, 4},
        {"2p 6 perfect left, partial sheet", Order::Two, Perfect, Left, Foot, 6, 0, {4, 1, 2, 3}, 4},

        // --- four pages: one sheet in every table
        {"4p one sheet, foot left", Order::Four, Saddle, Left, Foot, 8, 0, {8, 5, 1, 4, 2, 3, 7, 6}, 8},
        {"4p one sheet, foot right", Order::Four, Perfect, Right, Foot, 8, 0, {1, 4, 8, 5, 7, 6, 2, 3}, 8},
        {"4p one sheet, head left", Order::Four, Perfect, Left, Head, 8, 0, {5, 8, 4, 1, 3, 2, 6, 7}, 8},
        {"4p one sheet, head right", Order::Four, Saddle, Right, Head, 8, 0, {4, 1, 5, 8, 6, 7, 3, 2}, 8},
        {"4p 24 saddle left foot", Order::Four, Saddle, Left, Foot, 24, 0,
         cat({side({{24, 1}, {21, 4}}), side({{2, 23}, {3, 22}}),
              side({{20, 5}, {17, 8}}), side({{6, 19}, {7, 18}}),
              side({{16, 9}, {13, 12}}), side({{10, 15}, {11, 14}})}),
         24},
        {"4p 24 saddle left foot, slot order", Order::Four, Saddle, Left, Foot, 24, 0,
         {24, 21, 1, 4, 2, 3, 23, 22, 20, 17, 5, 8, 6, 7, 19, 18, 16, 13, 9, 12, 10, 11, 15, 14}, 24},
        {"4p 40 saddle right foot, sheets 1-2", Order::Four, Saddle, Right, Foot, 40, 0,
         {1, 4, 40, 37, 39, 38, 2, 3, 5, 8, 36, 33, 35, 34, 6, 7}, 40},
        {"4p 40 saddle right foot, sheet 5", Order::Four, Saddle, Right, Foot, 40, 32,
         {17, 20, 24, 21, 23, 22, 18, 19}, 40},
        {"4p 16 perfect right head", Order::Four, Perfect, Right, Head, 16, 0,
         {4, 1, 5, 8, 6, 7, 3, 2, 12, 9, 13, 16, 14, 15, 11, 10}, 16},
        {"4p 16 saddle right head", Order::Four, Saddle, Right, Head, 16, 0,
         {4, 1, 13, 16, 14, 15, 3, 2, 8, 5, 9, 12, 10, 11, 7, 6}, 16},
        {"4p 24 saddle left head", Order::Four, Saddle, Left, Head, 24, 0,
         {21, 24, 4, 1, 3, 2, 22, 23, 17, 20, 8, 5, 7, 6, 18, 19, 13, 16, 12, 9, 11, 10, 14, 15}, 24},
        {"4p 12 saddle left foot, partial sheet", Order::Four, Saddle, Left, Foot, 12, 0,
         {12, 9, 1, 4, 2, 3, 11, 10}, 8},

        // --- eight pages, ordinary fold
        {"8p one sheet, foot left", Order::Eight, Saddle, Left, Foot, 16, 0,
         {16, 9, 1, 8, 4, 5, 13, 12, 14, 11, 3, 6, 2, 7, 15, 10}, 16},
        {"8p one sheet, foot right", Order::Eight, Perfect, Right, Foot, 16, 0,
         {1, 8, 16, 9, 13, 12, 4, 5, 3, 6, 14, 11, 15, 10, 2, 7}, 16},
        {"8p one sheet, head left", Order::Eight, Perfect, Left, Head, 16, 0,
         {5, 4, 12, 13, 9, 16, 8, 1, 7, 2, 10, 15, 11, 14, 6, 3}, 16},
        {"8p one sheet, head right", Order::Eight, Saddle, Right, Head, 16, 0,
         {12, 13, 5, 4, 8, 1, 9, 16, 10, 15, 7, 2, 6, 3, 11, 14}, 16},
        {"8p 48 saddle left foot", Order::Eight, Saddle, Left, Foot, 48, 0,
         cat({side({{48, 1, 4, 45}, {41, 8, 5, 44}}), side({{46, 3, 2, 47}, {43, 6, 7, 42}}),
              side({{40, 9, 12, 37}, {33, 16, 13, 36}}), side({{38, 11, 10, 39}, {35, 14, 15, 34}}),
              // the centre pages 25 and 24 side by side in row 1
              side({{32, 17, 20, 29}, {25, 24, 21, 28}}), side({{30, 19, 18, 31}, {27, 22, 23, 26}})}),
         48},
        {"8p 32 perfect left head", Order::Eight, Perfect, Left, Head, 32, 0,
         cat({side({{5, 12, 9, 8}, {4, 13, 16, 1}}), side({{7, 10, 11, 6}, {2, 15, 14, 3}}),
              side({{21, 28, 25, 24}, {20, 29, 32, 17}}), side({{23, 26, 27, 22}, {18, 31, 30, 19}})}),
         32},
        {"8p 32 saddle right foot", Order::Eight, Saddle, Right, Foot, 32, 0,
         cat({side({{1, 32, 29, 4}, {8, 25, 28, 5}}), side({{3, 30, 31, 2}, {6, 27, 26, 7}}),
              side({{9, 24, 21, 12}, {16, 17, 20, 13}}), side({{11, 22, 23, 10}, {14, 19, 18, 15}})}),
         32},
        {"8p 24 saddle left foot, partial sheet", Order::Eight, Saddle, Left, Foot, 24, 0,
         cat({side({{24, 1, 4, 21}, {17, 8, 5, 20}}), side({{22, 3, 2, 23}, {19, 6, 7, 18}})}), 16},
        {"8p 24 perfect left foot, partial sheet", Order::Eight, Perfect, Left, Foot, 24, 0,
         {16, 9, 1, 8, 4, 5, 13, 12, 14, 11, 3, 6, 2, 7, 15, 10}, 16},

        // --- eight pages, rotary fold
        {"8p rotary one sheet, foot left", Order::EightRotary, Saddle, Left, Foot, 16, 0,
         {4, 5, 13, 12, 16, 9, 1, 8, 2, 7, 15, 10, 14, 11, 3, 6}, 16},
        {"8p rotary one sheet, head left", Order::EightRotary, Perfect, Left, Head, 16, 0,
         {9, 16, 8, 1, 5, 4, 12, 13, 11, 14, 6, 3, 7, 2, 10, 15}, 16},
        {"8p rotary one sheet, foot right", Order::EightRotary, Perfect, Right, Foot, 16, 0,
         {13, 12, 4, 5, 1, 8, 16, 9, 15, 10, 2, 7, 3, 6, 14, 11}, 16},
        {"8p rotary one sheet, head right", Order::EightRotary, Saddle, Right, Head, 16, 0,
         {8, 1, 9, 16, 12, 13, 5, 4, 6, 3, 11, 14, 10, 15, 7, 2}, 16},
        {"8p rotary 32 saddle left foot", Order::EightRotary, Saddle, Left, Foot, 32, 0,
         {4, 5, 29, 28, 32, 25, 1, 8, 2, 7, 31, 26, 30, 27, 3, 6,
          12, 13, 21, 20, 24, 17, 9, 16, 10, 15, 23, 18, 22, 19, 11, 14}, 32},
        {"8p rotary 32 perfect right head", Order::EightRotary, Perfect, Right, Head, 32, 0,
         {8, 1, 9, 16, 12, 13, 5, 4, 6, 3, 11, 14, 10, 15, 7, 2,
          24, 17, 25, 32, 28, 29, 21, 20, 22, 19, 27, 30, 26, 31, 23, 18}, 32},
        {"8p rotary 48 saddle left foot, sheet 3", Order::EightRotary, Saddle, Left, Foot, 48, 32,
         {20, 21, 29, 28, 32, 25, 17, 24, 18, 23, 31, 26, 30, 27, 19, 22}, 48},
        {"8p rotary 24 saddle left foot, partial sheet", Order::EightRotary, Saddle, Left, Foot, 24, 0,
         {4, 5, 21, 20, 24, 17, 1, 8, 2, 7, 23, 18, 22, 19, 3, 6}, 16},
    };
}

}  // namespace

TEST(PageOrder, WorkedExamplesAndEdgeCases)
{
    for (const OrderCase& c : orderCases()) {
        SCOPED_TRACE(c.name);
        const Pages pl = orderOf(c.order, c.saddle, c.left, c.foot, c.pnum);
        // The order must leave Pl at the length orderOf gave it, here the page count.
        ASSERT_EQ(pl.size(), std::size_t(c.pnum));
        // Only the stretch from firstSlot is compared. The loop below checks every slot for
        // written or untouched.
        const Pages got(pl.begin() + c.firstSlot, pl.begin() + c.firstSlot + std::int64_t(c.expected.size()));
        EXPECT_EQ(got, c.expected);
        for (std::int64_t slot = 0; slot < c.pnum; ++slot) {
            if (slot < c.written)
                EXPECT_NE(pl[std::size_t(slot)], kUntouched) << "slot " << slot << " not written";
            else
                EXPECT_EQ(pl[std::size_t(slot)], kUntouched) << "slot " << slot << " written";
        }
    }
}

TEST(PageOrder, SaddleStitchSheetOneCarriesFirstAndLastPages)
{
    // 48 pages on the rotary fold: sheet 1 holds pages 1-8 and 41-48.
    const Pages pl = orderOf(Order::EightRotary, Saddle, Left, Foot, 48);
    // Sheet 1 is the first 16 slots: two sides of 8 pages on the rotary fold.
    std::set<std::int64_t> sheet1(pl.begin(), pl.begin() + 16);
    std::set<std::int64_t> expected;
    for (std::int64_t p = 1; p <= 8; ++p) {
        expected.insert(p);
        // With p running 1 to 8, this adds pages 41 to 48.
        expected.insert(48 - 8 + p);
    }
    EXPECT_EQ(sheet1, expected);
}

TEST(PageOrder, FewerPagesThanOneSheetWriteNothing)
{
    for (Order o : {Order::Two, Order::Four, Order::Eight, Order::EightRotary}) {
        // A sheet is two sides, so perSheet is 4, 8 or 16. Every page count below it, 0 included,
        // must leave all of Pl untouched, whether saddle or perfect.
        const int perSheet = 2 * pagesPerSide(o);
        for (std::int64_t pnum = 0; pnum < perSheet; ++pnum) {
            for (bool saddle : {true, false}) {
                const Pages pl = orderOf(o, saddle, Left, Foot, pnum);
                EXPECT_EQ(pl, Pages(std::size_t(pnum), kUntouched)) << orderName(o) << " PNum " << pnum;
            }
        }
    }
}

TEST(PageOrder, NeverWritesOutsidePl)
{
    for (Order o : {Order::Two, Order::Four, Order::Eight, Order::EightRotary}) {
        SCOPED_TRACE(orderName(o));
        const std::int64_t perSheet = 2 * pagesPerSide(o);
        // Pl shorter than the page count asks for: only the whole sheets that
        // fit are written; the tail that cannot hold a whole sheet is left.
        Pages pl = orderOf(o, Saddle, Left, Foot, 4 * perSheet, perSheet + perSheet / 2);
        // Pl is one and a half sheets long, from 4, 8 or 16 pages per sheet. Exactly the first
        // perSheet slots must hold pages.
        ASSERT_EQ(pl.size(), std::size_t(perSheet + perSheet / 2));
        for (std::int64_t slot = 0; slot < std::int64_t(pl.size()); ++slot)
            EXPECT_EQ(pl[std::size_t(slot)] == kUntouched, slot >= perSheet) << "slot " << slot;
        // Empty Pl, negative and huge page counts.
        EXPECT_TRUE(orderOf(o, Perfect, Right, Head, 3 * perSheet, 0).empty());
        // A negative page count writes nothing, even though Pl has 4 slots.
        EXPECT_EQ(orderOf(o, Saddle, Left, Foot, -perSheet, 4), Pages(4, kUntouched));
        // With the largest page count and a one-sheet Pl, every slot must be positive. A slot left
        // at kUntouched would fail as well, so the one sheet that fits must be written.
        pl = orderOf(o, Saddle, Left, Foot, std::numeric_limits<std::int64_t>::max(), perSheet);
        for (std::int64_t v : pl)
            EXPECT_GT(v, 0);
    }
}

TEST(PageOrder, EveryPageStandsInExactlyOneSlot)
{
    for (Order o : {Order::Two, Order::Four, Order::Eight, Order::EightRotary}) {
        const int p = pagesPerSide(o);
        const int rows = rowsPerSide(o);
        // cols is 2 for the two-page and four-page orders and 4 for the eight-page orders.
        const int cols = p / rows;
        for (bool saddle : {true, false})
            for (bool left : {true, false})
                for (bool foot : {true, false})
                    for (std::int64_t sheets = 1; sheets <= 10; ++sheets) {
                        // Whole sheets only, 1 to 10, so every page from 1 to pnum must appear.
                        const std::int64_t pnum = 2 * p * sheets;
                        SCOPED_TRACE(testing::Message() << orderName(o) << (saddle ? " saddle" : " perfect")
                                                        << (left ? " left" : " right")
                                                        << (foot ? " foot" : " head") << " PNum " << pnum);
                        const Pages pl = orderOf(o, saddle, left, foot, pnum);
                        // Indexed by page number; index 0 stays unused.
                        std::vector<int> seen(std::size_t(pnum) + 1, 0);
                        bool inRange = true;
                        for (std::int64_t v : pl) {
                            // Out-of-range values are only noted, never counted. seen cannot be
                            // indexed past its end.
                            if (v < 1 || v > pnum)
                                inRange = false;
                            else
                                ++seen[std::size_t(v)];
                        }
                        ASSERT_TRUE(inRange);
                        for (std::int64_t page = 1; page <= pnum; ++page)
                            ASSERT_EQ(seen[std::size_t(page)], 1) << "page " << page;

                        // Side B backs side A mirrored: the cell behind
                        // (column c, row r) of side A is (cols-1-c, r) of
                        // side B, and the two pages form one leaf.
                        for (std::int64_t s = 0; s < sheets; ++s)
                            for (int c = 0; c < cols; ++c)
                                for (int r = 0; r < rows; ++r) {
                                    // Cell (c, r) of side A sits at slot 2*p*s + c*rows + r. Side
                                    // B starts p slots later with its column mirrored. On one
                                    // eight-page sheet bound left at the foot, slot 0 holds 16 and
                                    // slot 14 holds 15.
                                    const std::int64_t a = pl[std::size_t(2 * p * s + c * rows + r)];
                                    const std::int64_t b =
                                        pl[std::size_t(2 * p * s + p + (cols - 1 - c) * rows + r)];
                                    // The two faces are an odd page and the even page after it,
                                    // such as 15 and 16.
                                    ASSERT_EQ(std::min(a, b) % 2, 1) << "sheet " << s + 1;
                                    ASSERT_EQ(std::max(a, b), std::min(a, b) + 1) << "sheet " << s + 1;
                                }
                    }
    }
}

TEST(PageOrder, ClosedEdgeAndRotaryFoldRelations)
{
    // Cells of one side exchanged: rows (r -> 1 - r), halves (c -> c ± 2).
    auto transform = [](const Pages& pl, int p, bool swapRows, bool swapHalves) {
        Pages out(pl.size());
        // Same row count as rowsPerSide: one for two pages, two otherwise.
        const int rows = p == 2 ? 1 : 2;
        for (std::size_t slot = 0; slot < pl.size(); ++slot) {
            // The first slot of the side this slot belongs to. The moves never leave that side.
            const std::size_t sideStart = slot - slot % std::size_t(p);
            int pos = int(slot % std::size_t(p));
            // Slot order within a side: column pos / rows, row pos % rows.
            int c = pos / rows, r = pos % rows;
            if (swapRows)
                r = rows - 1 - r;
            if (swapHalves)
                c = (c + 2) % 4;
            // Writes each value into its new cell. For eight pages with both swaps, slot 1 (column
            // 0, row 1) goes to slot 4 (column 2, row 0).
            out[sideStart + std::size_t(c * rows + r)] = pl[slot];
        }
        return out;
    };
    for (bool saddle : {true, false})
        for (bool left : {true, false})
            for (std::int64_t pnum : {16, 48, 160}) {
                SCOPED_TRACE(testing::Message() << (saddle ? "saddle " : "perfect ") << (left ? "left " : "right ")
                                                << pnum);
                // Two pages do not know the closed edge.
                EXPECT_EQ(orderOf(Order::Two, saddle, left, Foot, pnum), orderOf(Order::Two, saddle, left, Head, pnum));
                // Four pages: head closed = foot closed with the rows exchanged.
                EXPECT_EQ(orderOf(Order::Four, saddle, left, Head, pnum),
                          transform(orderOf(Order::Four, saddle, left, Foot, pnum), 4, true, false));
                // Eight pages: head closed = rows and halves exchanged.
                const Pages foot8 = orderOf(Order::Eight, saddle, left, Foot, pnum);
                const Pages head8 = orderOf(Order::Eight, saddle, left, Head, pnum);
                EXPECT_EQ(head8, transform(foot8, 8, true, true));
                // Rotary fold: the same pages per side, halves exchanged.
                EXPECT_EQ(orderOf(Order::EightRotary, saddle, left, Foot, pnum), transform(foot8, 8, false, true));
                EXPECT_EQ(orderOf(Order::EightRotary, saddle, left, Head, pnum), transform(head8, 8, false, true));
            }
}

TEST(PageOrder, RightBindingExchangesColumnsInPairs)
{
    for (Order o : {Order::Two, Order::Four, Order::Eight, Order::EightRotary}) {
        const int p = pagesPerSide(o);
        const int rows = rowsPerSide(o);
        for (bool saddle : {true, false})
            for (bool foot : {true, false}) {
                // 4 * p pages is two whole sheets.
                const Pages l = orderOf(o, saddle, Left, foot, 4 * p);
                const Pages r = orderOf(o, saddle, Right, foot, 4 * p);
                for (std::size_t slot = 0; slot < l.size(); ++slot) {
                    const std::size_t sideStart = slot - slot % std::size_t(p);
                    const int pos = int(slot % std::size_t(p));
                    // XOR with 1 pairs columns 0 with 1 and 2 with 3, keeping the row. On four
                    // pages, slot 0 (column 0, row 0) partners slot 2, so 8 at slot 0 bound left
                    // sits at slot 2 bound right.
                    const int partner = ((pos / rows) ^ 1) * rows + pos % rows;
                    EXPECT_EQ(r[sideStart + std::size_t(partner)], l[slot]) << orderName(o) << " slot " << slot;
                }
            }
    }
}

// ---------------------------------------------------------------- offsets

namespace {

// One offset case: the stitch and the three form texts, with the expected offset of each column
// and row.
struct OffsetCase {
    const char* name;
    bool saddle;
    // Kept as the raw text typed into the form, so empty and non-numeric entries can be tried.
    const char* bleed;
    const char* hgap;
    const char* vgap;
    float xEven, xOdd;  // columns 0, 2 / columns 1, 3
    float y0, y1;       // row 0 / row 1 (four and eight pages)
};

std::string show(const std::vector<float>& v)
{
    std::string s;
    for (float f : v) {
        char buf[32];
        // %.9g prints enough digits to tell any two floats apart, so a failure shows the exact
        // values.
        std::snprintf(buf, sizeof buf, "%s%.9g", s.empty() ? "" : ", ", double(f));
        s += buf;
    }
    return s;
}

// Bit for bit, so a negative zero is told from a positive one.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]))
            return false;
    return true;
}

// Sets only the stitch and the three text fields. Everything else keeps a fresh Session's state.
Session offsetSession(const OffsetCase& c)
{
    Session s;
    s.form.setChecked(c.saddle ? "Nakatoji" : "Musentoji", true);
    s.form.setText("Nuritashi", c.bleed);
    s.form.setText("Yokoaki", c.hgap);  // left disabled, as the form starts
    s.form.setText("TateAki", c.vgap);
    return s;
}

}  // namespace

TEST(PageOffset, TableOfCases)
{
    // For rows, the table agrees with bleed/2 - gap/4 for row 0 and its negative for row 1. Bleed
    // 3 with gap 10 gives 1.5 - 2.5 = -1.0, and a negative gap acts as 0. The zero signs are
    // compared bit for bit.
    const OffsetCase cases[] = {
        {"saddle, defaults", Saddle, "3", "6", "6", 1.5f, -1.5f, -0.0f, 0.0f},
        {"saddle ignores the horizontal gap", Saddle, "3", "-40", "6", 1.5f, -1.5f, -0.0f, 0.0f},
        {"saddle, gap text not a number", Saddle, "3", "abc", "6", 1.5f, -1.5f, -0.0f, 0.0f},
        {"saddle, vertical gap 0", Saddle, "3", "6", "0", 1.5f, -1.5f, 1.5f, -1.5f},
        {"saddle, vertical gap negative", Saddle, "3", "6", "-2", 1.5f, -1.5f, 1.5f, -1.5f},
        {"saddle, vertical gap 10", Saddle, "3", "6", "10", 1.5f, -1.5f, -1.0f, 1.0f},
        {"perfect, defaults", Perfect, "3", "6", "6", -0.0f, 0.0f, -0.0f, 0.0f},
        {"perfect, gaps 0", Perfect, "3", "0", "0", 1.5f, -1.5f, 1.5f, -1.5f},
        {"perfect, gaps 10", Perfect, "3", "10", "10", -1.0f, 1.0f, -1.0f, 1.0f},
        {"perfect, gaps -2", Perfect, "3", "-2", "-2", 0.0f, 0.0f, 1.5f, -1.5f},
        {"perfect, gap 2", Perfect, "3", "2", "2", 1.0f, -1.0f, 1.0f, -1.0f},
        {"saddle, empty bleed", Saddle, "", "6", "6", 0.0f, -0.0f, -1.5f, 1.5f},
        {"perfect, empty bleed", Perfect, "", "6", "6", -1.5f, 1.5f, -1.5f, 1.5f},
        {"perfect, bleed not a number", Perfect, "x3", "0", "0", -0.0f, 0.0f, 0.0f, -0.0f},
        // 3.3 / 2 in double precision, rounded once to single precision.
        {"saddle, bleed 3.3", Saddle, "3.3", "6", "0", 1.64999998f, -1.64999998f, 1.64999998f, -1.64999998f},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // X and x are the column offsets, Y and y the row offsets, named to keep the expectations
        // below short.
        const float X = c.xEven, x = c.xOdd, Y = c.y0, y = c.y1;

        Session s = offsetSession(c);
        MakeRuvuvora::PageOffset2(s);
        // Two pages: one row, no vertical offset whatever the gap.
        std::vector<float> wantX = {X, x}, wantY = {0.0f, 0.0f};
        EXPECT_TRUE(sameBits(s.run.POfX, wantX)) << show(s.run.POfX) << " want " << show(wantX);
        EXPECT_TRUE(sameBits(s.run.POfY, wantY)) << show(s.run.POfY) << " want " << show(wantY);

        // The same session is reused. Each call replaces both arrays, so no result from the
        // two-page call carries over.
        MakeRuvuvora::PageOffset4(s);
        // Slots run down each column: two rows of column 0 take X, and two rows of column 1 take
        // x.
        wantX = {X, X, x, x};
        wantY = {Y, y, Y, y};
        EXPECT_TRUE(sameBits(s.run.POfX, wantX)) << show(s.run.POfX) << " want " << show(wantX);
        EXPECT_TRUE(sameBits(s.run.POfY, wantY)) << show(s.run.POfY) << " want " << show(wantY);

        MakeRuvuvora::PageOffset8(s);
        // Four columns of two rows. Columns 0 and 2 take X, and columns 1 and 3 take x.
        wantX = {X, X, x, x, X, X, x, x};
        wantY = {Y, y, Y, y, Y, y, Y, y};
        EXPECT_TRUE(sameBits(s.run.POfX, wantX)) << show(s.run.POfX) << " want " << show(wantX);
        EXPECT_TRUE(sameBits(s.run.POfY, wantY)) << show(s.run.POfY) << " want " << show(wantY);
    }
}

TEST(PageOffset, SinglePrecisionValueAndItsText)
{
    Session s;
    s.form.setText("Nuritashi", "3.3");
    MakeRuvuvora::PageOffset2(s);
    char buf[32];
    // %.9g shows the float's full value, the double 3.3 / 2 rounded once to single precision.
    std::snprintf(buf, sizeof buf, "%.9g", double(s.run.POfX[0]));
    EXPECT_STREQ(buf, "1.64999998");
    // Sent to the layout application as the float's own shortest text.
    EXPECT_EQ(writeNumber(s.run.POfX[0]), "1.65");
}

TEST(PageOffset, ReplacesArraysAndIgnoresGutterAndEnabledStates)
{
    Session s;
    s.form.setChecked("Musentoji", true);
    s.form.setText("Yokoaki", "10");
    // Wrong sizes on purpose. The call must size both arrays to eight entries rather than write
    // into the old ones.
    s.run.POfX.assign(16, 99.0f);
    s.run.POfY.assign(1, 99.0f);
    MakeRuvuvora::PageOffset8(s);
    // Copies of the first result, compared after the unrelated fields change.
    const std::vector<float> x8 = s.run.POfX, y8 = s.run.POfY;
    ASSERT_EQ(x8.size(), 8u);
    ASSERT_EQ(y8.size(), 8u);
    // The gutter, the rotary fold and the horizontal gap's Enabled state
    // change nothing.
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "10");
    s.form.setChecked("RintenOri", true);
    s.form.setEnabled("Yokoaki", true);
    MakeRuvuvora::PageOffset8(s);
    EXPECT_TRUE(sameBits(s.run.POfX, x8));
    EXPECT_TRUE(sameBits(s.run.POfY, y8));
    // A following smaller layout shrinks both arrays to its own positions.
    MakeRuvuvora::PageOffset4(s);
    // Only POfX is checked at four entries. Both arrays are checked after the two-page call.
    EXPECT_EQ(s.run.POfX.size(), 4u);
    MakeRuvuvora::PageOffset2(s);
    EXPECT_EQ(s.run.POfX.size(), 2u);
    EXPECT_EQ(s.run.POfY.size(), 2u);
}

TEST(PageOffset, AbsurdValuesStayFinite)
{
    // A bleed beyond the float range saturates instead of overflowing.
    Session s;
    // 1e300 fits a double, so it reads as a number. Half of it is still far beyond the float
    // range.
    s.form.setText("Nuritashi", "1e300");
    s.form.setText("TateAki", "-1e300");
    MakeRuvuvora::PageOffset4(s);
    for (float v : s.run.POfX)
        EXPECT_TRUE(std::isfinite(v)) << v;
    for (float v : s.run.POfY)
        EXPECT_TRUE(std::isfinite(v)) << v;
    // Slot 0 is column 0 (X) and slot 2 is column 1 (x). The saturated bleed shows as +max and
    // -max.
    EXPECT_EQ(s.run.POfX[0], std::numeric_limits<float>::max());
    EXPECT_EQ(s.run.POfX[2], -std::numeric_limits<float>::max());
}
// clang-format on
