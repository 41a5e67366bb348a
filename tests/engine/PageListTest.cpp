/*
 * Checks a PageList of five-cell rows. renumber writes each row's position into column 0, padded
 * with zeros to the width of the row count. The page-count text ends in "--" with no rows and
 * gives the row count otherwise. moveRow carries a row's five cells together and throws
 * std::out_of_range for a target past the last row.
 */
#include "engine/PageList.h"

#include <gtest/gtest.h>

using namespace quillora;

TEST(PageList, RenumbersWithZeroPaddingAndCountsPages)
{
    PageList list;
    EXPECT_EQ(list.pageCountText(), QStringLiteral("登録頁数：--"));
    for (int i = 0; i < 9; ++i)
        list.addRow({"", "a.pdf", "/x/a.pdf", QString::number(i + 1), "12"});
    list.renumber();
    EXPECT_EQ(list.cell(0, 0), "1");
    EXPECT_EQ(list.cell(8, 0), "9");
    // A tenth row widens the numbers to two digits, so the next renumber turns "1" into "01".
    list.addBlank();
    list.renumber();
    EXPECT_EQ(list.cell(0, 0), "01");
    EXPECT_EQ(list.cell(9, 0), "10");
    EXPECT_TRUE(list.row(9).isBlank());
    EXPECT_EQ(list.row(9).name(), QStringLiteral("白ページ"));
    EXPECT_EQ(list.pageCountText(), QStringLiteral("登録頁数：10"));
    for (int i = 0; i < 90; ++i)
        list.addBlank();
    list.renumber();
    EXPECT_EQ(list.cell(0, 0), "001");
    EXPECT_EQ(list.cell(99, 0), "100");
}

TEST(PageList, MovingARowMovesAllFiveCells)
{
    PageList list;
    list.addRow({"1", "a.pdf", "/a.pdf", "1", "2"});
    list.addRow({"2", "b.pdf", "/b.pdf", "2", "3"});
    list.addRow({"3", "白ページ"});
    list.moveRow(0, 2);
    EXPECT_EQ(list.cell(2, 1), "a.pdf");
    EXPECT_EQ(list.cell(2, 2), "/a.pdf");
    EXPECT_EQ(list.cell(2, 4), "2");
    EXPECT_EQ(list.cell(0, 2), "/b.pdf");
    EXPECT_TRUE(list.row(1).isBlank());
    EXPECT_THROW(list.moveRow(0, 3), std::out_of_range);
}
