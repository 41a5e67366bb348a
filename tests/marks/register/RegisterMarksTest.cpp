// Where the register marks of a grid run stand, how one mark is drawn, and
// what the run adds up.

#include "marks/register/RegisterMarks.h"

#include "bridge/RecordingBridge.h"
#include "engine/NumberText.h"
#include "engine/Session.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace quillora::MakeRuvuvora;
using quillora::ImpositionLayout;

namespace {

// A saddle-stitched A4 job: margins 10, bleed 3, vertical gap 6, gutter 10,
// plate 446 × 620 (882 wide for eight pages), bite-in 0.5, no margin box.
// Mark 1 upright stands at 284 in the centre band, at 581 in the foot band;
// mark 1 turned at 326 in the centre band, at 23 in the head band. A page
// height of 297 lets 17 marks fit.
struct Job {
    quillora::Session s;

    Job(ImpositionLayout layout, bool normal, bool footClosed, std::int64_t pages = 160)
    {
        s.form.openWindow();
        s.form.setIndex(QStringLiteral("ruvuvora"), int(layout));
        s.zumen.Yoko = quillora::layoutColumns(int(layout));
        s.zumen.Tate = quillora::layoutRows(int(layout));
        for (auto [name, text] : {std::pair{"SeihanTen", "10"},
                                  {"SeihanKuwae", "10"},
                                  {"SeihanSayuu", "10"},
                                  {"Nuritashi", "3"},
                                  {"PageX", "210"},
                                  {"PageY", "297"},
                                  {"TateAki", "6"},
                                  {"DobuTate", "10"},
                                  {"HanTate", "620"}})
            set(name, text);
        set("HanYoko", layout == ImpositionLayout::EightPage ? "882" : "446");
        s.form.setChecked(footClosed ? QStringLiteral("Chibukuro") : QStringLiteral("Tenbukuro"), true);
        s.run.registerMarks.gyakuRegi = normal ? 1 : -1;
        s.run.registerMarks.nakaregiFColor = QStringLiteral("Black");
        s.run.PNum = pages;
    }
    Job& set(const char* name, const char* text)
    {
        s.form.setText(QString::fromUtf8(name), QString::fromUtf8(text));
        return *this;
    }
};

// A mark as "side:number U|T x,top".
std::string render(const RegisterMark& m)
{
    return std::to_string(m.side) + ":" + std::to_string(m.number) + (m.turned ? " T " : " U ") +
           quillora::writeNumber(m.x).toStdString() + "," + quillora::writeNumber(m.top).toStdString();
}

std::vector<std::string> render(const std::vector<RegisterMark>& marks, std::size_t first = 1000)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < marks.size() && i < first; ++i)
        out.push_back(render(marks[i]));
    return out;
}

// A call as its six texts joined by " ".
std::string render(const MarkLine& call)
{
    std::string out;
    for (const auto& v : call.values)
        out += (out.empty() ? "" : " ") + std::get<QString>(v).toStdString();
    return out;
}

std::vector<std::string> render(const std::vector<MarkLine>& calls)
{
    std::vector<std::string> out;
    for (const auto& c : calls) {
        EXPECT_EQ(c.operation, QStringLiteral("makeSehyou"));
        out.push_back(render(c));
    }
    return out;
}

std::vector<std::string> drawOne(const RegisterMark& mark, const RegisterMarkStyle& style, const QString& pattern)
{
    std::vector<MarkLine> calls;
    DrawRegiMark(calls, style, mark, pattern);
    return render(calls);
}

const QString kMark1 = QStringLiteral("[0,0,2,13.7]/[0,14,2,16]");

}  // namespace

TEST(DrawRegiMark, KnockOutBoxThenBarsFromTheTopDown)
{
    const RegisterMarkStyle plain{0.0f, 0.5f, QStringLiteral("Black")};
    EXPECT_EQ(
        drawOne({1, 1, false, 8, 284}, plain, kMark1),
        (std::vector<std::string>{"1 8 284 300 10.5 Paper", "1 8 284 297.7 10.5 Black", "1 8 298 300 10.5 Black"}));
    // Turned: the same box, the bars mirrored inside the strip, still sent
    // from the top of the drawn mark down.
    EXPECT_EQ(
        drawOne({2, 1, true, 8, 284}, plain, kMark1),
        (std::vector<std::string>{"2 8 284 300 10.5 Paper", "2 8 284 286 10.5 Black", "2 8 286.3 300 10.5 Black"}));
    // A margin widens the box above and below; the bars stay.
    const RegisterMarkStyle margin{2.0f, 0.5f, QStringLiteral("Black")};
    EXPECT_EQ(
        drawOne({1, 1, false, 8, 284}, margin, kMark1),
        (std::vector<std::string>{"1 8 282 302 10.5 Paper", "1 8 284 297.7 10.5 Black", "1 8 298 300 10.5 Black"}));
    EXPECT_EQ(drawOne({1, 1, true, 8, 284}, margin, kMark1).front(), "1 8 282 302 10.5 Paper");

    // Mark 20: five bars, the first y to y + 1.9, the last y + 10 to y + 16.
    const auto twenty = drawOne({3, 20, false, 8, 100}, plain,
                                QStringLiteral("[0,0,2,1.9]/[0,3.4,2,4.1]/[0,5.6,2,6.3]/[0,7.8,2,8.5]/[0,10,2,16]"));
    ASSERT_EQ(twenty.size(), 6u);
    EXPECT_EQ(twenty[1], "3 8 100 101.9 10.5 Black");
    EXPECT_EQ(twenty[5], "3 8 110 116 10.5 Black");
}

TEST(DrawRegiMark, AMarkWithoutPatternIsItsBoxAlone)
{
    const RegisterMarkStyle plain{0.0f, 0.5f, QStringLiteral("Black")};
    EXPECT_EQ(drawOne({1, 0, false, 8, 300}, plain, QString()), (std::vector<std::string>{"1 8 300 316 10.5 Paper"}));
    EXPECT_EQ(drawOne({1, 21, true, 8, 300}, plain, QString()).size(), 1u);
}

TEST(RegisterMarks, MarkLimitFollowsThePageHeight)
{
    const struct {
        double height;
        std::int64_t limit;
    } cases[] = {{25.99, 0},   {26, 1},   {41.99, 1},  {42, 2}, {297, 17},
                 {329.99, 19}, {330, 20}, {1e300, 20}, {0, -1}, {-1e300, std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : cases)
        EXPECT_EQ(registerMarkLimit(c.height), c.limit) << c.height;
}

// One table per layout case: the first marks of every placement and closed
// edge, and how many marks the run draws in all.
TEST(RegisterMarks, EveryLayoutPlacementAndClosedEdge)
{
    using L = ImpositionLayout;
    const struct {
        L layout;
        bool normal, foot;
        std::vector<std::string> first;
        std::size_t count;
    } cases[] = {
        // Four pages: one mark a side, upright climbing, turned descending.
        {L::FourPage, true, true, {"1:1 U 8,284", "2:2 T 435.5,342", "3:3 U 8,252", "4:4 T 435.5,374"}, 17},
        {L::FourPage, true, false, {"1:1 U 8,581", "2:2 T 435.5,39", "3:3 U 8,549"}, 17},
        {L::FourPage, false, true, {"1:1 T 435.5,23", "2:2 U 8,565", "3:3 T 435.5,55"}, 17},
        {L::FourPage, false, false, {"1:1 T 435.5,326", "2:2 U 8,268", "3:3 T 435.5,358"}, 17},
        // Eight pages: two marks a side, outer edges or the gutter's edges.
        {L::EightPage,
         true,
         true,
         {"1:1 U 8,284", "1:3 T 871.5,358", "2:2 U 8,268", "2:4 T 871.5,374", "3:5 U 8,220", "3:7 T 871.5,422"},
         17},
        {L::EightPage, true, false, {"1:1 U 444,581", "1:3 T 435.5,55", "2:2 U 444,565", "2:4 T 435.5,71"}, 17},
        {L::EightPage, false, true, {"1:3 U 444,549", "1:1 T 435.5,23", "2:4 U 444,533", "2:2 T 435.5,39"}, 17},
        {L::EightPage, false, false, {"1:3 U 8,252", "1:1 T 871.5,326", "2:4 U 8,236", "2:2 T 871.5,342"}, 17},
        // Two pages: the first side of every sheet, one upright mark.
        {L::TwoPage, true, true, {"1:1 U 8,284", "3:2 U 8,268", "5:3 U 8,252"}, 17},
        {L::TwoPage, true, false, {"1:1 U 8,284", "3:2 U 8,268"}, 17},
        {L::TwoPage, false, true, {"1:1 U 435.5,23", "3:2 U 435.5,39"}, 17},
        // Mirrors the normal placement at the right outer edge, climbing from
        // the foot band X lower than the four-page marks there.
        {L::TwoPage, false, false, {"1:1 U 435.5,581.5", "3:2 U 435.5,565.5"}, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.layout)) + (c.normal ? " normal" : " reversed") +
                     (c.foot ? " foot" : " head"));
        Job job(c.layout, c.normal, c.foot);
        const auto marks = registerMarks(job.s);
        EXPECT_EQ(render(marks, c.first.size()), c.first);
        EXPECT_EQ(marks.size(), c.count);
        // Every number has its own place: numbers 1 .. 17, each once.
        std::vector<bool> seen(18, false);
        for (const auto& m : marks) {
            ASSERT_TRUE(m.number >= 1 && m.number <= 17) << render(m);
            EXPECT_FALSE(seen[std::size_t(m.number)]) << render(m);
            seen[std::size_t(m.number)] = true;
        }
    }
}

TEST(RegisterMarks, EightPageSidesWithOnlyOneMarkWithinTheLimit)
{
    // Page height 50: two marks fit. Normal placement: sides 1 and 2 carry
    // only their upright marks 1 and 2.
    Job normal(ImpositionLayout::EightPage, true, true);
    normal.set("PageY", "50");
    EXPECT_EQ(render(registerMarks(normal.s)), (std::vector<std::string>{"1:1 U 8,37", "2:2 U 8,21"}));

    // Page height 100: five fit. Reversed: side 3 carries only the turned
    // mark 5, with the bars of mark 5.
    Job reversed(ImpositionLayout::EightPage, false, false);
    reversed.set("PageY", "100");
    const auto marks = registerMarks(reversed.s);
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(render(marks.back()), "3:5 T 871.5,193");
    const auto calls = registerMarkCalls(reversed.s);
    // Mark 5 turned: its upper bar (0 .. 8.5) mirrored to 7.5 .. 16 comes last.
    EXPECT_EQ(render(calls.back()), "3 871.5 200.5 209 874 Black");
}

TEST(RegisterMarks, StartNumbersAndSideCounts)
{
    using L = ImpositionLayout;
    const struct {
        const char* what;
        L layout;
        std::int64_t start;
        std::int64_t pages;
        std::vector<std::string> marks;
    } cases[] = {
        // Start 0: mark 0 stands 16 mm below mark 1 upright, and has no bars.
        {"start 0", L::FourPage, 0, 8, {"1:0 U 8,300", "2:1 T 435.5,326"}},
        {"start -2", L::TwoPage, -2, 8, {"1:-2 U 8,332", "3:-1 U 8,316"}},
        {"start 21", L::FourPage, 21, 160, {}},
        {"start 17 of 17", L::EightPage, 17, 160, {"1:17 U 8,28"}},
        {"no pages", L::FourPage, 1, 0, {}},
        {"one side", L::FourPage, 1, 4, {"1:1 U 8,284"}},
        {"odd side count", L::TwoPage, 1, 6, {"1:1 U 8,284", "3:2 U 8,268"}},
        {"near the top", L::FourPage, std::numeric_limits<std::int64_t>::max(), 160, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Job job(c.layout, true, true, c.pages);
        job.s.run.registerMarks.oriRegiStart = c.start;
        EXPECT_EQ(render(registerMarks(job.s)), c.marks);
    }

    // Start 0: the box of mark 0 alone, then mark 1 with its two bars.
    Job zero(L::FourPage, true, true, 8);
    zero.s.run.registerMarks.oriRegiStart = 0;
    EXPECT_EQ(registerMarkCalls(zero.s).size(), 1u + 3u);

    // A sheet grid of 0 × 0 counts every page as a side.
    Job noGrid(L::TwoPage, true, true, 3);
    noGrid.s.zumen.Yoko = noGrid.s.zumen.Tate = 0;
    EXPECT_EQ(registerMarks(noGrid.s).size(), 2u);  // sides 1 and 3
}

TEST(RegisterMarks, AbsurdSettingsStayFiniteAndDefined)
{
    Job low(ImpositionLayout::EightPage, true, true, 16);
    low.s.run.registerMarks.oriRegiStart = std::numeric_limits<std::int64_t>::min();
    Job tall(ImpositionLayout::FourPage, true, true, 8);
    tall.set("PageY", "1e300");
    Job nan(ImpositionLayout::FourPage, true, true, 8);
    nan.s.run.registerMarks.nakaRegiFuchi = 0;
    nan.s.run.registerMarks.nakaRegiFuchiW = std::numeric_limits<float>::quiet_NaN();
    nan.s.run.registerMarks.nakaRegiX = std::numeric_limits<float>::infinity();
    for (Job* job : {&low, &tall, &nan}) {
        const auto calls = registerMarkCalls(job->s);
        EXPECT_FALSE(calls.empty());
        for (const auto& call : calls)
            for (std::size_t i = 1; i <= 4; ++i)  // left, top, bottom, right: plain decimals
                EXPECT_EQ(std::get<QString>(call.values[i]).toStdString().find_first_not_of("-.0123456789"),
                          std::string::npos)
                    << render(call);
    }
    // Neither margin nor bite-in that is not a number.
    EXPECT_EQ(render(registerMarkCalls(nan.s).front()), "1 8 284 300 10 Paper");
}

TEST(RegisterMarks, RunSendsEveryCallAndSumsTheReplies)
{
    Job job(ImpositionLayout::FourPage, true, true, 4);  // one side: mark 1, three calls
    quillora::RecordingBridge bridge;
    EXPECT_EQ(AddNaktojiMark(job.s, bridge), "0");
    ASSERT_EQ(bridge.calls().size(), 3u);
    EXPECT_EQ(
        render(registerMarkCalls(job.s)),
        (std::vector<std::string>{"1 8 284 300 10.5 Paper", "1 8 284 297.7 10.5 Black", "1 8 298 300 10.5 Black"}));
    for (const auto& call : bridge.calls())
        for (std::size_t i = 0; i < call.values.size(); ++i)
            EXPECT_FALSE(call.isInteger(i));  // every value travels as text

    // The fraction is dropped after every addition.
    const struct {
        std::vector<QString> replies;
        QString total;
    } cases[] = {
        {{"1.5", "1.5", "0"}, "2"}, {{"-0.5", "0", "0"}, "0"}, {{"", "", "3"}, "3"}, {{"-2", "0.5", "0"}, "-1"}};
    for (const auto& c : cases) {
        quillora::RecordingBridge replies;
        for (const QString& r : c.replies)
            replies.queueReply(QStringLiteral("makeSehyou"), r);
        EXPECT_EQ(AddNaktojiMark(job.s, replies), c.total);
    }

    // An error ends the run; the calls before it were sent.
    quillora::RecordingBridge failing;
    failing.queueReply(QStringLiteral("makeSehyou"), QStringLiteral("0"));
    failing.queueError(QStringLiteral("makeSehyou"), QStringLiteral("gone"));
    EXPECT_THROW(AddNaktojiMark(job.s, failing), quillora::LayoutError);
    EXPECT_EQ(failing.calls().size(), 2u);
}

TEST(RegisterMarks, TheBarsTakeTheStoredSwatchAsItIs)
{
    Job job(ImpositionLayout::FourPage, true, true, 4);
    for (const QString& swatch : {QString(), QStringLiteral("No Such Swatch")}) {
        job.s.run.registerMarks.nakaregiFColor = swatch;
        const auto calls = registerMarkCalls(job.s);
        EXPECT_EQ(std::get<QString>(calls[0].values[5]), "Paper");
        EXPECT_EQ(std::get<QString>(calls[1].values[5]), swatch);
    }
}
