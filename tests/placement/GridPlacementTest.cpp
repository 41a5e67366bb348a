#include "placement/Placement.h"

#include "BridgeCalls.h"
#include "engine/NumberText.h"
#include "engine/Session.h"
#include "geometry/Geometry.h"
#include "placement/Creep.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <stdexcept>

using quillora::ImpositionLayout;
using quillora::Session;

namespace {

// One makerectangle call, read back.
struct Frame {
    std::int64_t side = 0;
    QString path, page;
    float left = 0, top = 0, bottom = 0, right = 0;
    int rotation = 0;
    float offX = 0, offY = 0;
};

float single(const QString& text) { return static_cast<float>(quillora::readNumber(text)); }

std::vector<Frame> frames(const quillora::RecordingBridge& bridge)
{
    std::vector<Frame> out;
    for (const auto& c : sentCalls(bridge)) {
        if (c.operation != "makerectangle" || c.values.size() != 10) {
            ADD_FAILURE() << "unexpected call " << c.operation.toStdString();
            continue;
        }
        EXPECT_TRUE(c.allText);
        const QStringList& v = c.values;
        out.push_back({v[0].toLongLong(), v[1], v[2], single(v[3]), single(v[4]), single(v[5]), single(v[6]),
                       v[7].toInt(), single(v[8]), single(v[9])});
    }
    return out;
}

class GridPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("book.pdf");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        s.form.openWindow();
        s.form.setText("PageX", "210");
        s.form.setText("PageY", "297");
    }

    // Chooses the layout as the settings panel does: the grid follows the
    // menu, and the gutter field is enabled only for eight pages.
    void layout(ImpositionLayout l)
    {
        s.form.setIndex("ruvuvora", int(l));
        quillora::ZumenSakusei::setSheetGrid(s.zumen, int(l));
        s.form.setEnabled("DobuTate", l == ImpositionLayout::EightPage);
        s.form.setEnabled("RintenOri", l == ImpositionLayout::EightPage);
    }

    void perfectBinding(bool on)
    {
        s.form.setChecked(on ? "Musentoji" : "Nakatoji", true);
        s.form.setEnabled("Yokoaki", on);
        s.form.setEnabled("kamiatsu", !on);
    }

    // `count` rows; row r holds page r + 1 of the file, so a frame's page
    // cell is its page-list number. The run's page count follows the list.
    void fillPages(int count)
    {
        s.pages.clear();
        for (int r = 0; r < count; ++r)
            s.pages.addRow({QString::number(r + 1), "book.pdf", file, QString::number(r + 1), "999"});
        s.run.PNum = count;
    }

    void makeBlank(int row)
    {
        s.pages.setCell(row, 1, quillora::blankPageName());
        s.pages.setCell(row, 2, "");
        s.pages.setCell(row, 3, "");
        s.pages.setCell(row, 4, "");
    }

    bool run(const quillora::MakeRuvuvora::GridMarkHooks& hooks = {})
    {
        steps.clear();
        return quillora::MakeRuvuvora::AddPage(
            s, bridge, [this](std::int64_t n) { steps.push_back(n); }, hooks);
    }

    QTemporaryDir dir;
    QString file;
    Session s;
    quillora::RecordingBridge bridge;
    std::vector<std::int64_t> steps;
};

}  // namespace

TEST_F(GridPlacement, WorkedFourPageExample)
{
    layout(ImpositionLayout::FourPage);
    s.form.setText("TateAki", "4");
    fillPages(8);
    EXPECT_TRUE(run());

    const QString abs = QFileInfo(file).absoluteFilePath();
    // side, page, left, top, bottom, right, rotation, offsets (saddle stitch,
    // bleed 3, vertical gap 4).
    const QStringList expected[] = {
        {"1", abs, "8", "10", "10", "312", "223", "0", "1.5", "0.5"},
        {"1", abs, "5", "10", "312", "614", "223", "180", "1.5", "-0.5"},
        {"1", abs, "1", "223", "10", "312", "436", "0", "-1.5", "0.5"},
        {"1", abs, "4", "223", "312", "614", "436", "180", "-1.5", "-0.5"},
        {"2", abs, "2", "10", "10", "312", "223", "0", "1.5", "0.5"},
        {"2", abs, "3", "10", "312", "614", "223", "180", "1.5", "-0.5"},
        {"2", abs, "7", "223", "10", "312", "436", "0", "-1.5", "0.5"},
        {"2", abs, "6", "223", "312", "614", "436", "180", "-1.5", "-0.5"},
    };
    ASSERT_EQ(bridge.calls().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(sentCalls(bridge)[i].operation, "makerectangle");
        EXPECT_EQ(sentCalls(bridge)[i].values, expected[i]) << i;
    }
    EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(s.run.Pl.size(), 8u);
}

TEST_F(GridPlacement, GutterAfterTheSecondColumnOfEightPages)
{
    const struct {
        bool enabled;
        const char* gutter;
        bool perfect;
        float lefts[4];
    } cases[] = {
        {true, "5", false, {10, 223, 441, 654}},
        {false, "5", false, {10, 223, 436, 649}},
        {true, "0", false, {10, 223, 436, 649}},
        {true, "-5", false, {10, 223, 436, 649}},  // a negative gutter counts 0
        {true, "5", true, {10, 226, 447, 663}},    // perfect binding: w = W + b + 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gutter << (c.enabled ? " enabled" : " disabled"));
        layout(ImpositionLayout::EightPage);
        perfectBinding(c.perfect);
        s.form.setEnabled("DobuTate", c.enabled);
        s.form.setText("DobuTate", c.gutter);
        fillPages(16);
        bridge.clearCalls();
        ASSERT_TRUE(run());
        const auto f = frames(bridge);
        ASSERT_EQ(f.size(), 16u);
        const float w = c.perfect ? 216 : 213;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const int column = int(i % 8) / 2;
            EXPECT_EQ(f[i].left, c.lefts[column]) << i;
            EXPECT_EQ(f[i].right, c.lefts[column] + w) << i;
        }
    }
}

TEST_F(GridPlacement, FrameHeights)
{
    // Two pages: H + 2b whatever the gaps; four and eight: H + b + half the
    // vertical gap, enabled or not.
    s.form.setText("TateAki", "10");
    s.form.setEnabled("TateAki", false);
    layout(ImpositionLayout::TwoPage);
    fillPages(4);
    run();
    for (const auto& f : frames(bridge)) {
        EXPECT_EQ(f.top, 10);
        EXPECT_EQ(f.bottom, 313);
    }
    bridge.clearCalls();
    layout(ImpositionLayout::FourPage);
    fillPages(8);
    run();
    for (const auto& f : frames(bridge))
        EXPECT_EQ(f.bottom - f.top, 305);
}

TEST_F(GridPlacement, RotationsByLayoutTurnAndClosedEdge)
{
    const struct {
        ImpositionLayout layout;
        bool turned;
        bool foot;
        int top[2];     // rotation of row 0 on odd, even sides
        int bottom[2];  // rotation of row 1 on odd, even sides
    } cases[] = {
        {ImpositionLayout::TwoPage, false, true, {0, 0}, {0, 0}},
        {ImpositionLayout::TwoPage, false, false, {0, 0}, {0, 0}},
        {ImpositionLayout::TwoPage, true, true, {90, -90}, {0, 0}},
        {ImpositionLayout::FourPage, false, true, {0, 0}, {180, 180}},
        {ImpositionLayout::FourPage, false, false, {180, 180}, {0, 0}},
        {ImpositionLayout::FourPage, true, false, {90, 90}, {-90, -90}},
        {ImpositionLayout::EightPage, false, true, {0, 0}, {180, 180}},
        {ImpositionLayout::EightPage, false, false, {180, 180}, {0, 0}},
        {ImpositionLayout::EightPage, true, true, {90, 90}, {-90, -90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.layout) << " turned " << c.turned << " foot " << c.foot);
        layout(c.layout);
        s.form.setChecked("Pagekaiten", c.turned);
        s.form.setChecked(c.foot ? "Chibukuro" : "Tenbukuro", true);
        const int rows = quillora::layoutRows(int(c.layout));
        const int p = quillora::layoutColumns(int(c.layout)) * rows;
        fillPages(4 * p);  // two sheets
        bridge.clearCalls();
        ASSERT_TRUE(run());
        const auto f = frames(bridge);
        ASSERT_EQ(f.size(), std::size_t(4 * p));
        for (std::size_t i = 0; i < f.size(); ++i) {
            const int row = int(i) % rows;
            const int parity = f[i].side % 2 == 0 ? 1 : 0;
            EXPECT_EQ(f[i].rotation, row == 0 ? c.top[parity] : c.bottom[parity]) << i;
        }
    }
}

TEST_F(GridPlacement, BlankPagesKeepTheirSlots)
{
    layout(ImpositionLayout::FourPage);
    fillPages(8);
    makeBlank(7);  // page 8 stands at the top of column 0 on side 1
    ASSERT_TRUE(run());
    const auto f = frames(bridge);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[0].page, "5");  // the page below still lands in row 1
    EXPECT_EQ(f[0].top, 10 + 303);
    EXPECT_EQ(f[0].rotation, 180);
    EXPECT_EQ(steps.size(), 8u);

    // Blank pages only: no frame, every progress step, result from the marks.
    for (int r = 0; r < 8; ++r)
        makeBlank(r);
    bridge.clearCalls();
    EXPECT_TRUE(run());
    EXPECT_TRUE(bridge.calls().empty());
    EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    s.form.setChecked("naktojiregi", true);
    EXPECT_FALSE(run({{}, [] { return QStringLiteral("2"); }}));
}

TEST_F(GridPlacement, ReplySumAndMarks)
{
    layout(ImpositionLayout::FourPage);
    const struct {
        std::deque<QString> replies;
        bool ok;
    } cases[] = {
        {{"1", "-1"}, true}, {{"0.9", "0.9"}, true},
        {{"1.2"}, false},    {{"5"}, false},  // the first frame fails; the walk goes on
        {{"error"}, false},
    };
    for (const auto& c : cases) {
        fillPages(8);
        bridge.clearCalls();
        queueFrameReplies(bridge, c.replies);
        EXPECT_EQ(run(), c.ok) << c.replies.front().toStdString();
        EXPECT_EQ(bridge.calls().size(), 8u);
        EXPECT_EQ(steps.size(), 8u);
    }

    // Marks run after every frame, collation before register, and their
    // sums enter the result.
    QStringList order;
    quillora::MakeRuvuvora::GridMarkHooks hooks{[&] {
                                                    order
                                                        << QString("setyou after %1 frames").arg(bridge.calls().size());
                                                    return QStringLiteral("-5");
                                                },
                                                [&] {
                                                    order << "register";
                                                    return QStringLiteral("0");
                                                }};
    bridge.clearCalls();
    queueFrameReplies(bridge, {"5"});
    EXPECT_FALSE(run(hooks));  // neither box ticked: no marks, sum 5
    EXPECT_TRUE(order.isEmpty());

    s.form.setChecked("setyou", true);  // ticked but disabled (saddle stitch)
    s.form.setChecked("naktojiregi", true);
    bridge.clearCalls();
    queueFrameReplies(bridge, {"5"});
    EXPECT_FALSE(run(hooks));
    EXPECT_EQ(order, QStringList{"register"});

    order.clear();
    s.form.setEnabled("setyou", true);
    bridge.clearCalls();
    queueFrameReplies(bridge, {"5"});
    EXPECT_TRUE(run(hooks));  // 5 - 5 + 0
    EXPECT_EQ(order, (QStringList{"setyou after 8 frames", "register"}));

    // Ticked and enabled, but the mark is not available (as in a run until
    // the collation and register marks are built): nothing but the frames.
    bridge.clearCalls();
    EXPECT_TRUE(run());
    EXPECT_EQ(frames(bridge).size(), bridge.calls().size());
    EXPECT_EQ(bridge.calls().size(), 8u);
}

TEST_F(GridPlacement, MarkThatRaisesFailsThePlacementAndKeepsWhatWasDrawn)
{
    layout(ImpositionLayout::FourPage);
    fillPages(8);
    s.form.setChecked("naktojiregi", true);
    // Frames summing to -5 would hide a failure counted as one more reply.
    queueFrameReplies(bridge, {"-5"});
    quillora::MakeRuvuvora::GridMarkHooks hooks;
    hooks.addNaktojiMark = [this]() -> QString {
        bridge.ScriptCall("makeSehyou", {QStringLiteral("1")});
        throw quillora::LayoutError("the layout application went away");
    };
    EXPECT_FALSE(run(hooks));
    EXPECT_EQ(bridge.calls().size(), 9u);  // eight frames and the mark sent before the error
    EXPECT_EQ(bridge.calls().back().operation, "makeSehyou");
    // Its reason goes to the run's failure message.
    EXPECT_EQ(s.run.failureReasons, QStringList{"the layout application went away"});

    // Collation marks that raise leave the register marks undrawn.
    s.form.setEnabled("setyou", true);
    s.form.setChecked("setyou", true);
    bool registerDrawn = false;
    hooks.addSetyou = []() -> QString { throw std::runtime_error("no such font"); };
    hooks.addNaktojiMark = [&registerDrawn] {
        registerDrawn = true;
        return QStringLiteral("0");
    };
    bridge.clearCalls();
    s.run.failureReasons.clear();
    EXPECT_FALSE(run(hooks));
    EXPECT_FALSE(registerDrawn);
    EXPECT_EQ(s.run.failureReasons, QStringList{"no such font"});

    // An error that brings no text is told by where it happened and its kind.
    hooks.addSetyou = nullptr;
    hooks.addNaktojiMark = []() -> QString { throw 7; };
    s.run.failureReasons.clear();
    EXPECT_FALSE(run(hooks));
    EXPECT_EQ(s.run.failureReasons,
              QStringList{"中綴じ鞍レジスターマークの作成中に原因のわからないエラーが起きました（int）。"});
}

TEST_F(GridPlacement, PageOrderNamingNoRowFailsThatFrameOnly)
{
    layout(ImpositionLayout::FourPage);
    fillPages(6);
    s.run.PNum = 8;  // the order names pages 7 and 8, which the list lacks
    EXPECT_FALSE(run());
    EXPECT_EQ(frames(bridge).size(), 6u);
    EXPECT_EQ(steps.size(), 8u);
    // Exactly the two frames failed: two replies of -1 bring the sum back.
    bridge.clearCalls();
    queueFrameReplies(bridge, {"-1", "-1"});
    EXPECT_TRUE(run());
}

TEST_F(GridPlacement, TrailingPartOfASheetNeverPlacesStalePages)
{
    layout(ImpositionLayout::FourPage);
    fillPages(16);
    ASSERT_TRUE(run());
    // A list that is not a whole number of sheets (the start of a run pads
    // it, so only a misuse gets here): the whole sheet is placed, the four
    // slots of the third side fail instead of reusing the last run's order.
    fillPages(12);
    bridge.clearCalls();
    EXPECT_FALSE(run());
    EXPECT_EQ(frames(bridge).size(), 8u);
    EXPECT_EQ(steps.size(), 12u);
    queueFrameReplies(bridge, {"-1", "-1", "-1", "-1"});
    EXPECT_TRUE(run());  // exactly four failed slots
}

TEST_F(GridPlacement, WalksTheGridOfTheLayout)
{
    layout(ImpositionLayout::EightPage);
    s.zumen.Yoko = 0;  // a grid the layout menu never set
    s.zumen.Tate = 0;
    fillPages(16);
    EXPECT_TRUE(run());
    EXPECT_EQ(frames(bridge).size(), 16u);
}

TEST_F(GridPlacement, NotAGridLayoutPlacesNothing)
{
    layout(ImpositionLayout::ThreePanel);
    fillPages(8);
    EXPECT_FALSE(run());
    EXPECT_TRUE(bridge.calls().empty());
}

TEST_F(GridPlacement, SourcePaths)
{
    layout(ImpositionLayout::TwoPage);
    fillPages(4);
    s.pages.setCell(3, 2, dir.filePath("missing.pdf"));
    s.pages.setCell(0, 2, "");  // a row with a page but no path
    queueFrameReplies(bridge, {"0", "1", "1"});
    EXPECT_FALSE(run());
    const auto f = frames(bridge);
    ASSERT_EQ(f.size(), 4u);
    // Side 1 holds pages 4 and 1, side 2 pages 2 and 3.
    EXPECT_EQ(f[0].page, "4");
    EXPECT_EQ(f[0].path, dir.filePath("missing.pdf"));  // named, so that its failure can say which
    EXPECT_EQ(f[1].page, "1");
    EXPECT_EQ(f[1].path, "");
    EXPECT_EQ(f[2].path, QFileInfo(file).absoluteFilePath());
}

TEST_F(GridPlacement, CreepShiftsOnlyWhenEnabledAndPositive)
{
    layout(ImpositionLayout::FourPage);
    fillPages(24);
    s.form.setText("kamiatsu", "0.3");
    s.form.setEnabled("kamiatsu", false);
    run();
    for (const auto& f : frames(bridge))
        EXPECT_EQ(std::abs(f.offX), 1.5f);

    // The worked example: 24 pages, foot closed, thickness 0.1.
    s.form.setEnabled("kamiatsu", true);
    s.form.setText("kamiatsu", "0.1");
    bridge.clearCalls();
    run();
    const auto f = frames(bridge);
    ASSERT_EQ(f.size(), 24u);
    const int pages[6][4] = {{24, 21, 1, 4}, {2, 3, 23, 22},  {20, 17, 5, 8},
                             {6, 7, 19, 18}, {16, 13, 9, 12}, {10, 11, 15, 14}};
    const int stepsBy[6][4] = {{0, 1, 0, -1},  {0, 1, 0, -1},  {2, 3, -2, -3},
                               {2, 3, -2, -3}, {4, 5, -4, -5}, {4, 5, -4, -5}};
    const float step = quillora::MakeRuvuvora::CreepStep(u"0.1");
    for (int i = 0; i < 24; ++i) {
        const int side = i / 4, pos = i % 4;
        SCOPED_TRACE(testing::Message() << "side " << side + 1 << " pos " << pos);
        EXPECT_EQ(f[i].page, QString::number(pages[side][pos]));
        const double shift =
            quillora::MakeRuvuvora::CreepShift(ImpositionLayout::FourPage, true, side + 1, pos / 2, pos % 2, step);
        EXPECT_NEAR(shift, stepsBy[side][pos] * 0.1727, 1e-6);
        EXPECT_EQ(f[i].offX, static_cast<float>(double(s.run.POfX[pos]) + shift));
        EXPECT_EQ(f[i].offY, s.run.POfY[pos]);  // no vertical creep
    }
}

TEST_F(GridPlacement, APaperSoThickThatTheCreepOverflowsIsNamed)
{
    // The start refuses such a thickness; the placement still names it
    // rather than sending frames at positions that are no numbers.
    layout(ImpositionLayout::FourPage);
    fillPages(8);
    s.form.setEnabled("kamiatsu", true);
    s.form.setText("kamiatsu", "1e308");
    EXPECT_FALSE(run());
    EXPECT_TRUE(
        s.run.failureReasons.contains(QStringLiteral("紙厚（1e308 mm）が大きすぎて、クリープを計算できません。")))
        << s.run.failureReasons.join('|').toStdString();
}

TEST_F(GridPlacement, CreepFollowsThePageNumbersUnderSaddleStitch)
{
    // Pages 1, 2, PNum - 1 and PNum get no step, the next two inward from
    // each end one step, and so on, for every binding side and closed edge.
    for (auto l : {ImpositionLayout::TwoPage, ImpositionLayout::FourPage, ImpositionLayout::EightPage}) {
        for (bool left : {true, false}) {
            for (bool foot : {true, false}) {
                SCOPED_TRACE(testing::Message() << int(l) << " left " << left << " foot " << foot);
                layout(l);
                s.form.setChecked(left ? "Hidaritoji" : "Migitoji", true);
                s.form.setChecked(foot ? "Chibukuro" : "Tenbukuro", true);
                s.form.setEnabled("kamiatsu", true);
                s.form.setText("kamiatsu", "1");
                const int p = quillora::layoutColumns(int(l)) * quillora::layoutRows(int(l));
                fillPages(6 * p);
                bridge.clearCalls();
                ASSERT_TRUE(run());
                const auto f = frames(bridge);
                ASSERT_EQ(f.size(), std::size_t(6 * p));
                const float step = quillora::MakeRuvuvora::CreepStep(u"1");
                for (std::size_t i = 0; i < f.size(); ++i) {
                    const int P = f[i].page.toInt();
                    const int n = (std::min<int>(P, int(s.run.PNum) + 1 - P) - 1) / 2;
                    const int pos = int(i) % p;
                    EXPECT_NEAR(std::abs(f[i].offX - s.run.POfX[pos]), n * step, 1e-4) << "page " << P;
                }
            }
        }
    }
}

TEST_F(GridPlacement, RotaryFoldShiftsEachPositionAsTheFlatFoldDoes)
{
    // The rotary order puts other pages in the slots, but the creep of a slot
    // follows its position, side and closed edge alone.
    for (bool foot : {true, false}) {
        SCOPED_TRACE(foot ? "foot closed" : "head closed");
        layout(ImpositionLayout::EightPage);
        s.form.setChecked(foot ? "Chibukuro" : "Tenbukuro", true);
        s.form.setEnabled("kamiatsu", true);
        s.form.setText("kamiatsu", "0.1");
        fillPages(32);
        std::vector<std::vector<float>> offsets;
        for (bool rotary : {false, true}) {
            s.form.setChecked("RintenOri", rotary);
            bridge.clearCalls();
            ASSERT_TRUE(run());
            std::vector<float> x;
            for (const auto& f : frames(bridge))
                x.push_back(f.offX);
            ASSERT_EQ(x.size(), 32u);
            offsets.push_back(x);
        }
        EXPECT_EQ(offsets[0], offsets[1]);
        // Side 1 under the foot closed: 0, +3, 0, -3, +1, +2, -1, -2 steps
        // beside the saddle-stitch offsets of ±1.5.
        if (foot) {
            const int steps[8] = {0, 3, 0, -3, 1, 2, -1, -2};
            const double step = double(quillora::MakeRuvuvora::CreepStep(u"0.1"));
            for (int pos = 0; pos < 8; ++pos)
                EXPECT_EQ(offsets[1][std::size_t(pos)],
                          static_cast<float>(double(s.run.POfX[std::size_t(pos)]) + steps[pos] * step))
                    << pos;
        }
    }
}

// The strong cross-check: the finished page that each frame carries (frame
// centre plus content offset, ± half the finished page) lies exactly on the
// cell of the finished sheet that the geometry computes for the frame's
// column and row, every cell of every side holds exactly one page, and every
// page of the list is placed once.
TEST_F(GridPlacement, TrimBoxesLieOnTheCellsOfTheFinishedSheet)
{
    struct Sizes {
        const char *W, *H, *bleed, *gapX, *gapY, *gutter;
    };
    const Sizes sizes[] = {
        {"210", "297", "3", "6", "6", "5"},
        {"182", "257", "3.5", "5", "7", "7"},
        {"148", "210", "2", "0", "0", "0"},
        // No bleed and no gutter: the eight-page centre band closes to 0.
        {"148", "210", "0", "4", "6", "0"},
        // A negative gutter counts as 0 in the geometry and the frames alike.
        {"148", "210", "3", "4", "6", "-3"},
    };
    const ImpositionLayout layouts[] = {ImpositionLayout::TwoPage, ImpositionLayout::FourPage,
                                        ImpositionLayout::EightPage, ImpositionLayout::EightPage};
    for (const Sizes& z : sizes) {
        for (int li = 0; li < 4; ++li) {
            const ImpositionLayout l = layouts[li];
            const bool rotary = li == 3;
            for (bool perfect : {false, true}) {
                for (bool foot : {true, false}) {
                    for (bool left : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << z.W << "x" << z.H << " layout " << int(l) << " rotary " << rotary << " perfect "
                                     << perfect << " foot " << foot << " left " << left);
                        layout(l);
                        perfectBinding(perfect);
                        s.form.setChecked("RintenOri", rotary);
                        s.form.setChecked(foot ? "Chibukuro" : "Tenbukuro", true);
                        s.form.setChecked(left ? "Hidaritoji" : "Migitoji", true);
                        s.form.setText("PageX", z.W);
                        s.form.setText("PageY", z.H);
                        s.form.setText("Nuritashi", z.bleed);
                        s.form.setText("Yokoaki", z.gapX);
                        s.form.setText("TateAki", z.gapY);
                        s.form.setText("DobuTate", z.gutter);
                        s.form.setText("SeihanTen", "12");
                        s.form.setText("SeihanSayuu", "9");

                        const quillora::ZumenSakusei::SheetGeometry g = quillora::ZumenSakusei::updateSheetGeometry(s);
                        const int cols = int(s.zumen.Yoko), rows = int(s.zumen.Tate), p = cols * rows;
                        // Cell edges of the finished sheet, in millimetres.
                        std::vector<double> colLeft{g.originX / 4.0};
                        for (int j = 1; j < cols; ++j) {
                            const bool centre = cols % 2 == 0 && j == cols / 2 && g.centreBand;
                            const double space = centre ? double(g.gutter) + 2.0 * g.bleed : double(g.gapX);
                            colLeft.push_back(colLeft.back() + (g.pageW + space) / 4.0);
                        }
                        std::vector<double> rowTop;
                        for (int k = 0; k < rows; ++k)
                            rowTop.push_back((g.originY + k * double(g.pageH + g.gapY)) / 4.0);
                        const double W = g.pageW / 4.0, H = g.pageH / 4.0;
                        // The finished sheet ends where the geometry says.
                        EXPECT_EQ(colLeft.back() + W - colLeft.front(), g.finishW / 4.0);
                        EXPECT_EQ(rowTop.back() + H - rowTop.front(), g.finishH / 4.0);

                        fillPages(6 * p);
                        bridge.clearCalls();
                        ASSERT_TRUE(run());
                        const auto f = frames(bridge);
                        ASSERT_EQ(f.size(), std::size_t(6 * p));
                        std::set<int> placed;
                        for (std::size_t i = 0; i < f.size(); ++i) {
                            const int pos = int(i) % p;
                            const int j = pos / rows, k = pos % rows;
                            const double cx = (double(f[i].left) + f[i].right) / 2.0 + f[i].offX;
                            const double cy = (double(f[i].top) + f[i].bottom) / 2.0 + f[i].offY;
                            EXPECT_EQ(cx - W / 2, colLeft[j]) << "frame " << i;
                            EXPECT_EQ(cx + W / 2, colLeft[j] + W) << "frame " << i;
                            EXPECT_EQ(cy - H / 2, rowTop[k]) << "frame " << i;
                            EXPECT_EQ(cy + H / 2, rowTop[k] + H) << "frame " << i;
                            EXPECT_EQ(f[i].side, std::int64_t(i) / p + 1);
                            placed.insert(f[i].page.toInt());
                        }
                        EXPECT_EQ(placed.size(), std::size_t(6 * p));
                        EXPECT_EQ(*placed.begin(), 1);
                        EXPECT_EQ(*placed.rbegin(), 6 * p);
                    }
                }
            }
        }
    }
}

// The thickness the start allows at most, placed: the finished page of every
// frame (frame centre plus content offset, ± half the page width) still
// overlaps its frame; one micrometre more puts some finished page wholly
// beside its frame, with at most its bleed inside.
TEST_F(GridPlacement, AtTheLargestThicknessNoPageLeavesItsFrame)
{
    for (auto l : {ImpositionLayout::TwoPage, ImpositionLayout::FourPage, ImpositionLayout::EightPage}) {
        for (bool foot : {true, false}) {
            for (const char* bleed : {"3", "0"}) {
                SCOPED_TRACE(testing::Message() << int(l) << " foot " << foot << " bleed " << bleed);
                layout(l);
                perfectBinding(false);
                s.form.setChecked(foot ? "Chibukuro" : "Tenbukuro", true);
                s.form.setText("PageX", "148");
                s.form.setText("Nuritashi", bleed);
                const int p = quillora::layoutColumns(int(l)) * quillora::layoutRows(int(l));
                fillPages(3 * 2 * p);
                const double largest = quillora::MakeRuvuvora::largestCreepThickness(l, foot, 3, 148);
                auto pagesOutside = [&](double thickness) {
                    s.form.setText("kamiatsu", quillora::writeNumber(thickness));
                    bridge.clearCalls();
                    EXPECT_TRUE(run());
                    int outside = 0;
                    for (const Frame& f : frames(bridge)) {
                        const double centre = (double(f.left) + f.right) / 2.0 + f.offX;
                        if (centre - 74 >= f.right || centre + 74 <= f.left)
                            ++outside;
                    }
                    return outside;
                };
                EXPECT_EQ(pagesOutside(largest), 0) << largest;
                EXPECT_GT(pagesOutside(largest + 0.001), 0) << largest;
            }
        }
    }
}
