#include "bridge/SwatchList.h"

#include <gtest/gtest.h>

using namespace quillora;

TEST(SwatchList, ReadsNamesByTheRule)
{
    struct Case {
        const char* reply;
        QStringList names;
    };
    const Case cases[] = {
        {R"("None", "Paper", "Black", "Cyan")", {"Black", "Cyan"}},
        // "None" and "Paper" are skipped in any letter case, wherever they stand
        {R"("Black", "PAPER", "none", "Registration")", {"Black", "Registration"}},
        {R"("C=100 M=0 Y=0 K=0", "Black")", {"C=100 M=0 Y=0 K=0", "Black"}},
        {"", {}},
        {R"("")", {}},
        // unquoted names and quotes inside a name
        {"Black, Cyan", {"Black", "Cyan"}},
        {R"("Spot "A"", "Black")", {"Spot A", "Black"}},
        // a bare comma inside a name keeps it one name: no empty rows
        {R"("Pantone 123,5", "Black")", {"Pantone 123,5", "Black"}},
        {R"("A,B,C", "None")", {"A,B,C"}},
        // empty fields are dropped
        {R"("Black", , "Cyan", )", {"Black", "Cyan"}},
        // only ", " separates: a comma with no blank stays inside
        {"Black,Cyan", {"Black,Cyan"}},
        // a blank inside a name is kept
        {R"("Warm Red", "Paper")", {"Warm Red"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSwatchList(QString::fromUtf8(c.reply)), c.names) << c.reply;
}
