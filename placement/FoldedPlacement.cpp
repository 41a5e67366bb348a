// Folded layouts (3 and 4 panels): one press sheet, the front panels from
// the left, then the back, which mirrors the front.

#include "placement/Placement.h"

#include "bridge/ReplyRule.h"
#include "engine/ZumenSakuseiState.h"
#include "placement/PanelOffset.h"
#include "placement/PlacementCommon.h"

#include <vector>

namespace quillora::MakeRuvuvora {

namespace {

// 0-based page-list rows that a page-order text names for positions 1..n,
// read as the diagram and the start read them; -1 where a field names no
// row (a missing field included).
std::vector<std::int64_t> panelRows(const QString& text, int n, int rowCount)
{
    const std::vector<quillora::PageOrderField> fields = quillora::readPageOrder(text);
    std::vector<std::int64_t> rows;
    for (int p = 0; p < n; ++p)
        rows.push_back(std::size_t(p) < fields.size() ? fields[std::size_t(p)].row(rowCount) : -1);
    return rows;
}

// Keeps the narrowing of each panel, in millimetres, in the shared scratch
// (0 for a fourth panel the layout does not have).
void keepNarrowings(ZumenSakusei::State& zumen, const quillora::ImpositionSettings& form, int panels)
{
    for (int i = 1; i <= 4; ++i)
        zumen.tyousei[std::size_t(i - 1)] = i <= panels ? static_cast<float>(form.tune(i)) : 0.0f;
}

// The alignment menu's index of panels 1..n, at their own index.
std::vector<int> panelAlignments(const quillora::ImpositionSettings& form, int panels)
{
    std::vector<int> align(std::size_t(panels) + 1, 1);
    for (int i = 1; i <= panels; ++i)
        align[std::size_t(i)] = form.panelAlignment(i);
    return align;
}

}  // namespace

bool AddPage34(quillora::Session& s, quillora::LayoutBridge& bridge)
{
    const quillora::ImpositionSettings& form = s.form;
    const int n = quillora::panelCount(form.layout());
    if (n == 0)
        return true;  // nothing to place
    keepNarrowings(s.zumen, form, n);
    const std::vector<int> align = panelAlignments(form, n);

    const float W = static_cast<float>(form.pageX());
    const int rotation = form.pagesTurned() ? 90 : 0;
    const std::vector<std::int64_t> frontRows = panelRows(form.omotePage(), n, s.pages.rowCount());
    const std::vector<std::int64_t> backRows = panelRows(form.uraPage(), n, s.pages.rowCount());

    const float top = static_cast<float>(form.seihanTen());
    const float bottom = static_cast<float>(double(top) + form.pageY() + 2.0 * form.nuritashi());

    if (!usablePageSize(s.run.failureReasons, form.pageX(), form.pageY(), W, bottom - top))
        return false;
    const QString whyUnplaceable = QStringLiteral("設定の数値が大きすぎて、貼り込み枠の位置を計算できません。");
    quillora::ReplySum sum;
    float x = 0;

    // Panel i (1..n) at the current left edge of side `side` (1 front, 2 back).
    auto place = [&](int side, int panel, std::int64_t row) {
        const double b = form.nuritashi();
        const float t = static_cast<float>(s.zumen.tyousei[std::size_t(panel - 1)]);
        // The panel is t narrower than the page; an end panel's frame also
        // carries the outer bleed.
        float right = (x + W) - t;
        if (panel == 1 || panel == n)
            right = static_cast<float>(double(right) + b);
        const float offset = panelOffset(side, panel, n, t, align[std::size_t(panel)], b);

        if (!isPageListRow(s.pages, row)) {
            // The page order names no row: a failed frame, the walk goes on.
            sum.addValue(1.0);
        } else {
            const quillora::PageEntry& e = s.pages.row(int(row));
            if (!e.page().isEmpty())
                sendFrame(bridge, e, {side, x, top, bottom, right, rotation, offset, 0.0f}, whyUnplaceable,
                          s.run.failureReasons, sum);
        }
        x = right;
    };

    // The front holds panels 1..n from the left, the back the same panels
    // mirrored; each side starts at the plate's left margin.
    for (int side = 1; side <= 2; ++side) {
        x = static_cast<float>(form.seihanSayuu());
        const std::vector<std::int64_t>& rows = side == 1 ? frontRows : backRows;
        for (int p = 1; p <= n; ++p)
            place(side, side == 1 ? p : n + 1 - p, rows[std::size_t(p - 1)]);
    }

    return sum.okExactlyZero();
}

}  // namespace quillora::MakeRuvuvora
