/*
 * Tests for turning a font report into font rows and for keeping those rows in the session.
 * `readFontReport` reads the text two lines at a time as Family/Style pairs. It keeps only
 * families with a non-ASCII character, drops names that begin with a dot or hold システム, and sorts
 * by family while rows of one family keep their report order. `AddFontList` replaces the session's
 * list after a zero status; any other status sends an "Error code" message and leaves the list as
 * it was. The last test reads the report of the machine it runs on.
 */
#include "marks/collation/AddFontList.h"

#include "platform/fonts/FontReport.h"

#include <gtest/gtest.h>

using quillora::FontRow;
using Rows = std::vector<FontRow>;

namespace {

// Joins the rows as "[family|style]" so a failing comparison prints them readably; one row {"游明朝",
// "Bold"} prints "[游明朝|Bold]".
std::string show(const Rows& rows)
{
    std::string out;
    for (const auto& r : rows)
        out += "[" + r.family.toStdString() + "|" + r.style.toStdString() + "]";
    return out;
}

}  // namespace

TEST(FontReport, ReadsPairsKeepsJapaneseFamiliesAndSortsThem)
{
    struct Case {
        const char* what;
        const char* output;
        Rows rows;
    };
    // Pairing goes by line position, not by label: in the missing-style case "Family: 游ゴシック" is
    // read as 游明朝's style, and only that first pair comes out.
    const std::vector<Case> cases = {
        {"plain ASCII families give no row", "Family: Helvetica\nStyle: Bold\nFamily: Times\nStyle: Roman\n", {}},
        {"three styles of a family, sorted among the others",
         "Family: 游明朝\nStyle: Medium\nFamily: ヒラギノ角ゴ\nStyle: W3\nFamily: 游明朝\nStyle: Regular\n"
         "Family: 游明朝\nStyle: Bold\n",
         {{"ヒラギノ角ゴ", "W3"}, {"游明朝", "Medium"}, {"游明朝", "Regular"}, {"游明朝", "Bold"}}},
        {"the same pair twice gives two rows",
         "Family: 游明朝\nStyle: Bold\nFamily: 游明朝\nStyle: Bold\n",
         {{"游明朝", "Bold"}, {"游明朝", "Bold"}}},
        {"a family beginning with a dot is left out", "Family: .ヒラギノ角ゴ Interface\nStyle: W3\n", {}},
        {"a family holding システム anywhere is left out", "Family: 和文システムフォント\nStyle: W3\n", {}},
        {"blanks and a second label stay as the name has them",
         "    Family:   游ゴシック Family: 体  \n\t Style:  Bold \n",
         {{"游ゴシック Family: 体", "Bold"}}},
        {"an odd last line ended by a line end pairs with the empty field",
         "Family: 游明朝\nStyle: Bold\nFamily: 游ゴシック\n",
         {{"游ゴシック", ""}, {"游明朝", "Bold"}}},
        {"an odd last line without a line end is not read",
         "Family: 游明朝\nStyle: Bold\nFamily: 游ゴシック",
         {{"游明朝", "Bold"}}},
        {"a missing style line shifts every later pair",
         "Family: 游明朝\nFamily: 游ゴシック\nStyle: Bold\nFamily: ヒラギノ明朝\nStyle: W6\n",
         {{"游明朝", "Family: 游ゴシック"}}},
        {"a control character is plain ASCII too", "Family: Tab\tName\nStyle: x\n", {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the gtest output, since every case runs in one test.
        SCOPED_TRACE(c.what);
        // The report text is built from UTF-8, so the Japanese family names reach the parser
        // intact.
        const Rows got = quillora::FontList::readFontReport(QString::fromUtf8(c.output));
        EXPECT_EQ(got, c.rows) << show(got);
    }
}

TEST(FontReport, AFailedReportShowsItsStatusAndKeepsTheList)
{
    quillora::Session s;
    s.fontList = {{"游明朝", "Bold"}};
    QStringList shown;
    const auto message = [&](const QString& m) { shown << m; };
    // A report without any Family/Style line ends with status 1.
    quillora::FontList::AddFontList(s, 1, QString(), message);
    EXPECT_EQ(shown, QStringList{"Error code: 1"});
    EXPECT_EQ(s.fontList, (Rows{{"游明朝", "Bold"}}));

    // A successful report replaces the rows, and no family passing is no
    // message, just an empty list.
    shown.clear();
    quillora::FontList::AddFontList(s, 0, "Family: Helvetica\nStyle: Bold\n", message);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(s.fontList.empty());
}

// Needs the fonts that the setup installs on this machine, and a report status of 0; the first two
// lines are checked for the Family/Style format before any parsing.
TEST(FontReport, ThisMachineListsTheJapaneseFontsTheSetupInstalls)
{
    const auto report = quillora::platform::installedFontReport();
    ASSERT_EQ(report.status, 0);
    const QStringList lines = report.output.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].trimmed().startsWith("Family:"));
    EXPECT_TRUE(lines[1].trimmed().startsWith("Style:"));

    quillora::Session s;
    quillora::FontList::AddFontList(s, report.status, report.output,
                                    [](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    EXPECT_NE(std::find(s.fontList.begin(), s.fontList.end(), FontRow{"IPAexゴシック", "Regular"}), s.fontList.end())
        << show(s.fontList);
    EXPECT_NE(std::find(s.fontList.begin(), s.fontList.end(), FontRow{"IPAex明朝", "Regular"}), s.fontList.end());
    // Only the family order is checked; styles within a family are not compared.
    EXPECT_TRUE(std::is_sorted(s.fontList.begin(), s.fontList.end(),
                               [](const FontRow& a, const FontRow& b) { return a.family < b.family; }));
}
