// Grid layouts (2, 4 and 8 pages on a side): one frame per slot, walked
// side by side, column by column from the left and row by row from the top.

#include "placement/Placement.h"

#include "bridge/ReplyRule.h"
#include "engine/NumberText.h"
#include "engine/PageOrder.h"
#include "engine/SettingsForm.h"
#include "placement/Creep.h"
#include "placement/PlacementCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MakeRuvuvora {

using quillora::ImpositionLayout;
using quillora::writeNumber;

namespace {

// The grid layout named by the layout menu's entry text (compared without
// regard to case), or NoLayout for any other text.
ImpositionLayout gridLayoutByText(const QString& text)
{
    const QStringList& menu = quillora::layoutMenuTexts();
    for (ImpositionLayout l : {ImpositionLayout::TwoPage, ImpositionLayout::FourPage, ImpositionLayout::EightPage}) {
        if (text.compare(menu.at(int(l)), Qt::CaseInsensitive) == 0)
            return l;
    }
    return ImpositionLayout::NoLayout;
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
    const float T = static_cast<float>(form.seihanTen());
    const float S = static_cast<float>(form.seihanSayuu());
    const float b = static_cast<float>(form.nuritashi());
    // Half of each gap is taken, halved before the reduction to single.
    const float g = static_cast<float>(form.yokoakiIfEnabled() / 2.0);
    const float v = static_cast<float>(form.tateAki() / 2.0);
    // A negative gutter counts as 0, as in the sheet size and the marks.
    const float d = static_cast<float>(form.dobuTateIfEnabled());
    if (!usablePageSize(run.failureReasons, form.pageX(), form.pageY(), W, H))
        return false;
    const bool turned = form.pagesTurned();
    const bool footClosed = form.footClosed();

    const ImpositionLayout layout = gridLayoutByText(form.layoutText());
    int p = 0;
    switch (layout) {
    case ImpositionLayout::TwoPage:
        PageList2(s);
        PageOffset2(s);
        p = 2;
        break;
    case ImpositionLayout::FourPage:
        PageList4(s);
        PageOffset4(s);
        p = 4;
        break;
    case ImpositionLayout::EightPage:
        if (form.rotaryFold())
            PageList8Rinten(s);
        else
            PageList8(s);
        PageOffset8(s);
        p = 8;
        break;
    default:
        // Not a grid layout: nothing can be placed, and that is no success.
        return false;
    }
    const bool twoPage = layout == ImpositionLayout::TwoPage;

    const float h = twoPage ? static_cast<float>(double(H) + double(b) * 2.0) : (H + b) + v;
    int r = 0;
    if (turned)
        r = 90;
    else if (!twoPage && !footClosed)
        r = 180;

    // The sheet grid of the layout (the same as the grid the layout menu
    // keeps for the diagram), so the walk always matches p and the offsets.
    const std::int64_t columns = quillora::layoutColumns(layout);
    const std::int64_t rows = quillora::layoutRows(layout);
    std::int64_t slot = 0;
    quillora::ReplySum sum;

    const std::int64_t sides = run.PNum / p;
    for (std::int64_t i = 1; i <= sides; ++i) {
        float x = S;
        float y = T;
        if (twoPage && turned)
            r = (i % 2 != 0) ? 90 : -90;
        const float step = CreepStep(form.text(quillora::settings::kamiatsu));
        for (std::int64_t j = 0; j < columns; ++j) {
            const float w = (W + b) + g;
            for (std::int64_t k = 0; k < rows; ++k) {
                const std::size_t position = static_cast<std::size_t>(twoPage ? j : 2 * j + k);
                const std::int64_t entry =
                    slot >= 0 && std::size_t(slot) < run.Pl.size() ? run.Pl[std::size_t(slot)] : 0;
                const std::int64_t row = entry - 1;
                if (!isPageListRow(s.pages, row)) {
                    // The page order names no row of the list: this frame
                    // fails, the rest of the walk goes on.
                    sum.addValue(1.0);
                } else {
                    const quillora::PageEntry& e = s.pages.row(int(row));
                    const QString page = e.page();
                    float offX = run.POfX.at(position);
                    if (creepApplies(form)) {
                        const double shift = CreepShift(layout, footClosed, i, int(j), int(k), step);
                        offX = static_cast<float>(double(offX) + shift);
                    }
                    const float offY = run.POfY.at(position);
                    // A paper so thick that the creep overflows names itself.
                    const QString why = std::isfinite(step)
                                            ? QStringLiteral("設定の数値が大きすぎて、貼り込み枠の位置を計算できません。")
                                            : QStringLiteral("紙厚（%1 mm）が大きすぎて、クリープを計算できません。")
                                                  .arg(form.text(quillora::settings::kamiatsu));
                    if (!page.isEmpty() &&
                        !finiteFrame(run.failureReasons, {x, y, y + h, x + w, offX, offY}, why)) {
                        sum.addValue(1.0);
                    } else if (!page.isEmpty()) {
                        const quillora::ScriptValues values{
                            QString::number(i),         absoluteSourcePath(e.path()),
                            page,                       writeNumber(x),
                            writeNumber(y),             writeNumber(y + h),
                            writeNumber(x + w),         QString::number(r),
                            writeNumber(offX),          writeNumber(offY)};
                        sum.add(bridge.ScriptCall(QStringLiteral("makerectangle"), values));
                    }
                }
                ++slot;
                if (k == 0 && !twoPage)
                    y = y + h;
                else
                    y = T;
                if (twoPage)
                    r = turned ? r : 0;
                else
                    r = turned ? -r : std::abs(r - 180);
                if (progress)
                    progress(slot);
            }
            x = x + w;
            if (d > 0.0f && j == 1)
                x = x + d;
        }
    }

    // An error raised while a mark is drawn fails the placement, whatever
    // the replies summed to; the marks already sent stay on the sheets.
    bool marksRaised = false;
    auto addMarks = [&](const std::function<QString()>& draw) {
        try {
            sum.add(draw());
        } catch (...) {
            marksRaised = true;
        }
    };
    if (form.collationMarksWanted() && marks.addSetyou)
        addMarks(marks.addSetyou);
    if (!marksRaised && form.registerMarksWanted() && marks.addNaktojiMark)
        addMarks(marks.addNaktojiMark);
    return !marksRaised && sum.okAtMostZero();
}

}  // namespace MakeRuvuvora
