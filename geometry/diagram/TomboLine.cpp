#include "geometry/diagram/TomboLine.h"

#include "geometry/Geometry.h"

#include <exception>

namespace quillora::ZumenSakusei {

namespace {

using quillora::ImpositionLayout;

class Lines {
public:
    Lines(const MarkLineSizes& s) : s_(s)
    {
        markSide_ = s.markLen <= s.marginSide ? s.markLen : s.marginSide;
        markTop_ = s.markLen <= s.marginTop ? s.markLen : s.marginTop;
        markBottom_ = s.markLen <= s.marginBottom ? s.markLen : s.marginBottom;
    }

    void left(float y) { add(s_.marginSide - markSide_, y, s_.marginSide, y); }
    void right(float y)
    {
        const float x = s_.plateW - s_.marginSide;
        add(x, y, x + markSide_, y);
    }
    void top(float x) { add(x, s_.marginTop - markTop_, x, s_.marginTop); }
    void bottom(float x)
    {
        const float y = s_.plateH - s_.marginBottom;
        add(x, y, x, y + markBottom_);
    }
    void add(float x1, float y1, float x2, float y2) { out.push_back({x1, y1, x2, y2}); }

    std::vector<MarkLine> out;

private:
    const MarkLineSizes& s_;
    float markSide_, markTop_, markBottom_;
};

bool isMiddle(std::int64_t index, std::int64_t columns)
{
    // index = columns / 2 - 1 as real numbers: only an even count has one.
    return columns % 2 == 0 && index == columns / 2 - 1;
}

// The width of the middle column boundary of a centre-band sheet: both
// pages' bleed with the gutter between them (0 on other sheets).
float centreBandWidth(const MarkLineSizes& s, const MarkLineGrid& g)
{
    return g.centreBand ? s.bleed * 2 + s.gutter : 0.0f;
}

// Crop lines at the head and foot of every page row, left and right.
void rowLines(Lines& l, const MarkLineSizes& s, const MarkLineGrid& g)
{
    float yTop = s.marginTop + s.bleed;
    for (std::int64_t r = 0; r < g.rows; ++r) {
        const float yBottom = yTop + s.pageH;
        l.left(yTop);
        l.right(yTop);
        l.left(yBottom);
        l.right(yBottom);
        yTop = yTop + s.pageH + s.gapY;
    }
}

// The outer bleed edges at the head and foot of the plate, left and right.
void horizontalBleedLines(Lines& l, const MarkLineSizes& s)
{
    const float bleedTop = s.marginTop, bleedBottom = s.plateH - s.marginBottom;
    l.left(bleedTop);
    l.right(bleedTop);
    l.left(bleedBottom);
    l.right(bleedBottom);
}

// Crop lines at both edges of every page column, top and bottom. At the
// middle boundary of a centre-band sheet the pages keep their own bleed with
// the gutter between them: the gutter's two edges get lines of their own,
// and the next column starts a band further on, not a gap.
void columnLines(Lines& l, const MarkLineSizes& s, const MarkLineGrid& g)
{
    const float centreBandW = centreBandWidth(s, g);
    float xLeft = s.marginSide + s.bleed;
    for (std::int64_t c = 0; c < g.columns; ++c) {
        const float xRight = xLeft + s.pageW;
        const bool middle = g.centreBand && isMiddle(c, g.columns);
        if (middle) {
            const float g1 = xRight + s.bleed;
            const float g2 = xRight + s.bleed + s.gutter;
            l.top(g1);
            l.bottom(g1);
            l.top(g2);
            l.bottom(g2);
        }
        l.top(xLeft);
        l.bottom(xLeft);
        l.top(xRight);
        l.bottom(xRight);
        xLeft = middle ? xLeft + s.pageW + centreBandW : xLeft + s.pageW + s.gapX;
    }
}

// The panel edges of a folded sheet, top and bottom: each panel is its page
// width less its narrowing.
void panelLines(Lines& l, const MarkLineSizes& s, const MarkLineGrid& g)
{
    float xPanel = s.marginSide + s.bleed;
    for (std::int64_t j = 0; j < g.columns; ++j) {
        l.top(xPanel);
        l.bottom(xPanel);
        const float narrowing = j < 4 ? g.narrowing[std::size_t(j)] : 0.0f;
        xPanel = xPanel + s.pageW + s.gapX - narrowing;
    }
    l.top(xPanel);
    l.bottom(xPanel);
}

// The outer bleed edges at the left and right of the plate, top and bottom.
void verticalBleedLines(Lines& l, const MarkLineSizes& s)
{
    const float bleedLeft = s.marginSide, bleedRight = s.plateW - s.marginSide;
    l.top(bleedLeft);
    l.bottom(bleedLeft);
    l.top(bleedRight);
    l.bottom(bleedRight);
}

// The centre marks on all four sides, each with its bar across it 12 px
// (3 mm) outside the margin edge.
void centreMarks(Lines& l, const MarkLineSizes& s)
{
    const float centreX = float(double(s.plateW) / 2);
    const float centreY = float(double(s.marginTop) + (double(s.plateH) - s.marginTop - s.marginBottom) / 2);
    const float half = s.markLen / 2;
    l.top(centreX);
    l.bottom(centreX);
    l.add(centreX - half, s.marginTop - 12, centreX + half, s.marginTop - 12);
    const float barBottom = s.plateH - s.marginBottom + 12;
    l.add(centreX - half, barBottom, centreX + half, barBottom);
    l.left(centreY);
    l.right(centreY);
    l.add(s.marginSide - 12, centreY - half, s.marginSide - 12, centreY + half);
    const float barRight = s.plateW - s.marginSide + 12;
    l.add(barRight, centreY - half, barRight, centreY + half);
}

// The fold marks halfway between the page columns of the eight-page layout;
// none at the middle boundary of a centre-band sheet, where the gutter lines
// are.
void foldMarks(Lines& l, const MarkLineSizes& s, const MarkLineGrid& g)
{
    const float centreBandW = centreBandWidth(s, g);
    float xFold = s.marginSide + s.bleed + s.pageW + s.gapX / 2;
    for (std::int64_t i = 0; i + 1 < g.columns; ++i) {
        if (g.centreBand && isMiddle(i, g.columns)) {
            xFold = xFold + s.pageW + centreBandW;
        } else {
            l.top(xFold);
            l.bottom(xFold);
            xFold = xFold + s.pageW + s.gapX;
        }
    }
}

}  // namespace

std::vector<MarkLine> markLines(const MarkLineSizes& s, const MarkLineGrid& g)
{
    Lines l(s);
    rowLines(l, s, g);
    horizontalBleedLines(l, s);
    if (isFolded(g.layout))
        panelLines(l, s, g);
    else
        columnLines(l, s, g);
    verticalBleedLines(l, s);
    centreMarks(l, s);
    if (g.layout == ImpositionLayout::EightPage)
        foldMarks(l, s, g);
    return std::move(l.out);
}

void tomboLine(quillora::Session& s, Drawing& d, const MarkLineSizes& sizes, bool centreBand)
{
    try {
        MarkLineGrid g;
        g.layout = s.form.layout();
        if (isFolded(g.layout)) {
            const int panels = panelCount(g.layout);
            for (int j = 0; j < 4; ++j)
                s.zumen.tyousei[std::size_t(j)] = j < panels ? lengthPx(s.form.tune(j + 1)) : 0.0f;
        }
        for (int j = 0; j < 4; ++j)
            g.narrowing[std::size_t(j)] = float(s.zumen.tyousei[std::size_t(j)]);
        g.columns = s.zumen.Yoko;
        g.rows = s.zumen.Tate;
        g.centreBand = centreBand;
        for (const MarkLine& m : markLines(sizes, g))
            d.line(colours::marks, m.x1, m.y1, m.x2, m.y2);
    } catch (const std::exception&) {
        // A mark line that cannot be drawn must not cost the operator the
        // rest of the diagram: keep what is there.
    }
}

}  // namespace quillora::ZumenSakusei
