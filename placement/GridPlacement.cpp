// Grid layouts (2, 4 and 8 pages on a side): one frame per slot, walked
// side by side, column by column from the left and row by row from the top.
//
// Every measure of a frame is computed in single precision, in the order
// written here: the numbers sent must come out the same to the last digit.

#include "placement/Placement.h"

#include "bridge/ReplyRule.h"
#include "engine/ErrorReason.h"
#include "engine/PageOrder.h"
#include "engine/SettingsTabForm.h"
#include "placement/Creep.h"
#include "placement/PlacementCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillora::MakeRuvuvora {

using quillora::ImpositionLayout;

namespace {

// Fills the page order (run.Pl) and the slot offsets (run.POfX, run.POfY) of
// a grid layout, and returns the number of pages on a side. Returns 0, and
// fills nothing, for a layout that is not a grid layout.
int orderPages(quillora::Session& s, ImpositionLayout layout)
{
    switch (layout) {
    case ImpositionLayout::TwoPage:
        PageList2(s);
        PageOffset2(s);
        return 2;
    case ImpositionLayout::FourPage:
        PageList4(s);
        PageOffset4(s);
        return 4;
    case ImpositionLayout::EightPage:
        if (s.form.rotaryFold())
            PageList8Rinten(s);
        else
            PageList8(s);
        PageOffset8(s);
        return 8;
    default: return 0;
    }
}

// The measures every frame of the walk shares, in millimetres.
struct GridMeasures {
    float top = 0;     // the plate margin above the first row
    float left = 0;    // the plate margin left of the first column
    float width = 0;   // a frame: the page, its bleed and half the side gap
    float height = 0;  // a frame: the page, its bleed and half the head gap
    float gutter = 0;  // the extra gap after the second column (0 or less: none)
};

// The grid's measures from the settings. The two-page layout has one row, so
// its frame takes the bleed at head and foot and no gap between rows.
GridMeasures gridMeasures(const quillora::ImpositionSettings& form, bool twoPage, float W, float H)
{
    const float b = static_cast<float>(form.nuritashi());
    // Half of each gap is taken, halved before the reduction to single.
    const float g = static_cast<float>(form.yokoakiIfEnabled() / 2.0);
    const float v = static_cast<float>(form.tateAki() / 2.0);
    GridMeasures m;
    m.top = static_cast<float>(form.seihanTen());
    m.left = static_cast<float>(form.seihanSayuu());
    m.width = (W + b) + g;
    m.height = twoPage ? static_cast<float>(double(H) + double(b) * 2.0) : (H + b) + v;
    // A negative gutter counts as 0, as in the sheet size and the marks.
    m.gutter = static_cast<float>(form.dobuTateIfEnabled());
    return m;
}

// The rotation of the first slot. Turned pages lie on their side; upright
// pages of a head-closed four- or eight-page sheet start upside down.
int firstRotation(bool turned, bool twoPage, bool footClosed)
{
    if (turned)
        return 90;
    if (!twoPage && !footClosed)
        return 180;
    return 0;
}

// The rotation of the slot after one with rotation `r`. The rows of a four-
// or eight-page sheet face each other head to head (or foot to foot), so each
// slot turns the other way from the one before; the two-page layout keeps
// its rotation (upright pages are always 0).
int nextRotation(int r, bool turned, bool twoPage)
{
    if (twoPage)
        return turned ? r : 0;
    return turned ? -r : std::abs(r - 180);
}

// The page list's row that slot `slot` of the walk names, or nullptr when the
// page order names no row there.
const quillora::PageEntry* slotEntry(const quillora::Session& s, std::int64_t slot)
{
    const std::vector<std::int64_t>& order = s.run.Pl;
    const std::int64_t entry = slot >= 0 && std::size_t(slot) < order.size() ? order[std::size_t(slot)] : 0;
    const std::int64_t row = entry - 1;
    if (!isPageListRow(s.pages, row))
        return nullptr;
    return &s.pages.row(int(row));
}

// Where one slot stands on the sheet.
struct Slot {
    std::int64_t side = 0;     // 1-based side of the sheet run
    std::int64_t column = 0;   // 0-based, from the left
    std::int64_t row = 0;      // 0-based, from the top
    std::size_t position = 0;  // the slot's index into the offset tables
};

// The page's offset within its frame across the sheet: the layout's own
// offset, with the creep of a thick paper added when it applies.
float slotOffsetX(const quillora::Session& s, ImpositionLayout layout, const Slot& slot, float creepStep)
{
    const quillora::ImpositionSettings& form = s.form;
    float offX = s.run.POfX.at(slot.position);
    if (creepApplies(form)) {
        const double shift =
            CreepShift(layout, form.footClosed(), slot.side, int(slot.column), int(slot.row), creepStep);
        offX = static_cast<float>(double(offX) + shift);
    }
    return offX;
}

// Why a frame whose numbers are not all finite cannot be placed. A paper so
// thick that the creep overflows names itself.
QString unplaceableReason(const quillora::ImpositionSettings& form, float creepStep)
{
    if (std::isfinite(creepStep))
        return QStringLiteral("設定の数値が大きすぎて、貼り込み枠の位置を計算できません。");
    return QStringLiteral("紙厚（%1 mm）が大きすぎて、クリープを計算できません。")
        .arg(form.text(quillora::SettingsTab::names::kamiatsu));
}

// The marks drawn after the walk, their error sums added into `sum`. An error
// raised while a mark is drawn fails the placement, whatever the replies
// summed to; the marks already sent stay on the sheets, and the register
// marks are not drawn after collation marks that raised. Returns false when
// a mark raised, and adds its reason to `reasons`.
bool drawGridMarks(const quillora::ImpositionSettings& form, const GridMarkHooks& marks, quillora::ReplySum& sum,
                   QStringList& reasons)
{
    auto draw = [&](const std::function<QString()>& mark, const QString& stage) {
        try {
            sum.add(mark());
            return true;
        } catch (...) {
            reasons.append(quillora::currentErrorReason(stage));
            return false;
        }
    };
    if (form.collationMarksWanted() && marks.addSetyou && !draw(marks.addSetyou, QStringLiteral("背丁の作成中")))
        return false;
    if (form.registerMarksWanted() && marks.addNaktojiMark &&
        !draw(marks.addNaktojiMark, QStringLiteral("中綴じ鞍レジスターマークの作成中")))
        return false;
    return true;
}

}  // namespace

bool AddPage(quillora::Session& s, quillora::LayoutBridge& bridge, const ProgressStep& progress,
             const GridMarkHooks& marks)
{
    const quillora::ImpositionSettings& form = s.form;
    State& run = s.run;
    // Every slot starts unnamed: the page order fills whole sheets only, and a
    // trailing part of a sheet must not place pages left over from an
    // earlier run (it fails instead, as a slot naming no row does).
    run.Pl.assign(static_cast<std::size_t>(std::max<std::int64_t>(run.PNum, 0)), 0);

    const float W = static_cast<float>(form.pageX());
    const float H = static_cast<float>(form.pageY());
    if (!usablePageSize(run.failureReasons, form.pageX(), form.pageY(), W, H))
        return false;

    const ImpositionLayout layout = form.layout();
    const int pagesPerSide = orderPages(s, layout);
    if (pagesPerSide == 0)
        return false;  // not a grid layout: nothing can be placed, and that is no success
    const bool twoPage = layout == ImpositionLayout::TwoPage;
    const bool turned = form.pagesTurned();
    const GridMeasures m = gridMeasures(form, twoPage, W, H);
    const float creepStep = CreepStep(form.text(quillora::SettingsTab::names::kamiatsu));
    const QString whyUnplaceable = unplaceableReason(form, creepStep);

    // The sheet grid of the layout (the same as the grid the layout menu
    // keeps for the diagram), so the walk always matches the page order and
    // the offsets.
    const std::int64_t columns = quillora::layoutColumns(layout);
    const std::int64_t rows = quillora::layoutRows(layout);
    const std::int64_t sides = run.PNum / pagesPerSide;
    quillora::ReplySum sum;
    std::int64_t slotIndex = 0;
    int r = firstRotation(turned, twoPage, form.footClosed());

    for (std::int64_t side = 1; side <= sides; ++side) {
        // Turned two-page sheets turn their pages the other way on the back.
        if (twoPage && turned)
            r = (side % 2 != 0) ? 90 : -90;
        float x = m.left;
        float y = m.top;
        for (std::int64_t column = 0; column < columns; ++column) {
            for (std::int64_t row = 0; row < rows; ++row) {
                const Slot slot{side, column, row, static_cast<std::size_t>(twoPage ? column : 2 * column + row)};
                const quillora::PageEntry* e = slotEntry(s, slotIndex);
                if (!e) {
                    // The page order names no row of the list: this frame
                    // fails, the rest of the walk goes on.
                    sum.addValue(1.0);
                } else if (!e->page().isEmpty()) {
                    const float offX = slotOffsetX(s, layout, slot, creepStep);
                    const float offY = run.POfY.at(slot.position);
                    const FrameValues frame{side, x, y, y + m.height, x + m.width, r, offX, offY};
                    sendFrame(bridge, *e, frame, whyUnplaceable, run.failureReasons, sum);
                }
                // The next slot: down the column (one row per column on the
                // two-page sheet), then back to the top.
                ++slotIndex;
                y = (row == 0 && !twoPage) ? y + m.height : m.top;
                r = nextRotation(r, turned, twoPage);
                if (progress)
                    progress(slotIndex);
            }
            x = x + m.width;
            if (m.gutter > 0.0f && column == 1)
                x = x + m.gutter;
        }
    }

    if (!drawGridMarks(form, marks, sum, run.failureReasons))
        return false;
    return sum.okAtMostZero();
}

}  // namespace quillora::MakeRuvuvora
