#include "marks/crop/MarkLines.h"

#include "bridge/ReplyRule.h"
#include "engine/NumberText.h"
#include "geometry/Geometry.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace quillora::MakeRuvuvora {

namespace {

using quillora::ImpositionLayout;
using quillora::ImpositionSettings;
using quillora::Session;
using quillora::toSingle;

const QString kMakeline = QStringLiteral("makeline");
const QString kMakeline34 = QStringLiteral("makeline34");

// The settings and derived spans shared by both layout families, read once
// before any line is worked out.
struct Frame {
    float pageX = 0, pageY = 0;
    float ten = 0, kuwae = 0, sayuu = 0;  // plate margins: top, bottom, left/right
    float bleed = 0;
    float markLen = 0;
    QString stroke;
    float hanYoko = 0, hanTate = 0;  // plate, as the size labels show it

    float sideLen = 0, topLen = 0, bottomLen = 0;
    float leftA = 0, leftB = 0;      // LeftSpan
    float rightA = 0, rightB = 0;    // RightSpan
    float topA = 0, topB = 0;        // TopSpan
    float bottomA = 0, bottomB = 0;  // BottomSpan
    float originX = 0, originY = 0;  // top-left finished corner of the first page

    void readShared(const ImpositionSettings& f)
    {
        pageX = toSingle(f.pageX());
        pageY = toSingle(f.pageY());
        ten = toSingle(f.seihanTen());
        kuwae = toSingle(f.seihanKuwae());
        sayuu = toSingle(f.seihanSayuu());
        bleed = toSingle(f.nuritashi());
    }

    void readMarksAndPlate(const ImpositionSettings& f)
    {
        markLen = toSingle(f.tonboTyou());
        stroke = f.tonboHabaText();
        hanYoko = toSingle(f.hanYoko());
        hanTate = toSingle(f.hanTate());
    }

    // A mark is never longer than the margin it stands in.
    void deriveSpans()
    {
        sideLen = markLen > sayuu ? sayuu : markLen;
        topLen = markLen > ten ? ten : markLen;
        bottomLen = markLen > kuwae ? kuwae : markLen;

        leftA = sayuu - sideLen;
        leftB = sayuu;
        rightA = hanYoko - sayuu;
        rightB = rightA + sideLen;
        topA = ten - topLen;
        topB = ten;
        bottomA = hanTate - kuwae;
        bottomB = bottomA + bottomLen;
        originX = sayuu + bleed;
        originY = ten + bleed;
    }
};

class LineList {
public:
    explicit LineList(QString stroke) : stroke_(std::move(stroke)) {}

    void line(float x1, float y1, float x2, float y2) { lines_.push_back({kMakeline, coords(x1, y1, x2, y2)}); }

    void foldLine(float x1, float y1, float x2, float y2, std::int64_t side)
    {
        quillora::ScriptValues v = coords(x1, y1, x2, y2);
        v.emplace_back(side);
        lines_.push_back({kMakeline34, std::move(v)});
    }

    // A vertical line across the top span and one across the bottom span.
    void verticalPair(const Frame& f, float x)
    {
        line(x, f.topA, x, f.topB);
        line(x, f.bottomA, x, f.bottomB);
    }

    // A horizontal line across the left span and one across the right span.
    void horizontalPair(const Frame& f, float y)
    {
        line(f.leftA, y, f.leftB, y);
        line(f.rightA, y, f.rightB, y);
    }

    std::vector<MarkLine> take() { return std::move(lines_); }

private:
    quillora::ScriptValues coords(float x1, float y1, float x2, float y2) const
    {
        // Sent as text, a value that is no number would become 0: the marks
        // fail instead, saying why.
        for (const float v : {x1, y1, x2, y2})
            if (!std::isfinite(v))
                throw std::domain_error("設定の数値が大きすぎて、トンボの位置を計算できません。");
        return {quillora::writeNumber(x1), quillora::writeNumber(y1), quillora::writeNumber(x2),
                quillora::writeNumber(y2), stroke_};
    }

    QString stroke_;
    std::vector<MarkLine> lines_;
};

// The four lines that continue the top and bottom edges of the sheet area
// into the side margins.
void sheetBleedHorizontal(LineList& out, const Frame& f)
{
    out.horizontalPair(f, f.ten);
    out.horizontalPair(f, f.bottomA);
}

// The four lines that continue the left and right edges of the sheet area
// into the top and bottom margins.
void sheetBleedVertical(LineList& out, const Frame& f)
{
    out.verticalPair(f, f.sayuu);
    out.verticalPair(f, f.rightA);
}

// A short line at the middle of each side of the sheet area and a cross bar
// 3 mm outside it, the full mark length long.
void centreMarks(LineList& out, const Frame& f)
{
    const float cx = toSingle(double(f.hanYoko) / 2.0);
    const float sheetH = f.hanTate - f.ten - f.kuwae;
    const float cy = toSingle(double(sheetH) / 2.0 + double(f.ten));
    const double half = double(f.markLen) / 2.0;

    out.line(cx, f.topA, cx, f.topB);
    out.line(cx, f.bottomA, cx, f.bottomB);
    const float barL = toSingle(double(cx) - half);
    const float barR = toSingle(double(cx) + half);
    const float barTop = toSingle(double(f.ten) - 3.0);
    const float barBottom = toSingle(double(f.bottomA) + 3.0);
    out.line(barL, barTop, barR, barTop);
    out.line(barL, barBottom, barR, barBottom);

    out.line(f.leftA, cy, f.leftB, cy);
    out.line(f.rightA, cy, f.rightB, cy);
    const float barUp = toSingle(double(cy) - half);
    const float barDown = toSingle(double(cy) + half);
    const float barLeft = toSingle(double(f.sayuu) - 3.0);
    const float barRight = toSingle(double(f.rightA) + 3.0);
    out.line(barLeft, barUp, barLeft, barDown);
    out.line(barRight, barUp, barRight, barDown);
}

bool isCentreColumn(bool band, std::int64_t c, std::int64_t columns)
{
    return band && double(c) == double(columns) / 2.0 - 1.0;
}

}  // namespace

bool hasCentreBand(const Session& s)
{
    // The geometry decides, so the marks can never disagree with the plate.
    return ZumenSakusei::measureSheet(s.form, s.zumen).centreBand;
}

std::vector<MarkLine> gridMarkLines(const Session& s)
{
    const ImpositionSettings& form = s.form;
    Frame f;
    f.readShared(form);
    const float gapX = toSingle(form.yokoakiIfEnabled());
    const float gapY = toSingle(form.tateAki());
    const float gutter = toSingle(form.dobuTateIfEnabled());
    f.readMarksAndPlate(form);

    // The centre boundary is twice the bleed plus the gutter wide whenever
    // the plate has a centre band, also when that width is 0 (eight pages
    // without bleed and gutter): stepping the ordinary gap there instead
    // would put the right half's marks off the pages the plate holds.
    const bool band = hasCentreBand(s);
    const float centreGap = band ? toSingle(2.0 * double(f.bleed) + double(gutter)) : 0.0f;
    f.deriveSpans();

    const std::int64_t rows = s.zumen.Tate;
    const std::int64_t columns = s.zumen.Yoko;
    LineList out(f.stroke);

    float yT = f.originY;
    for (std::int64_t r = 0; r < rows; ++r) {
        const float yB = yT + f.pageY;
        out.horizontalPair(f, yT);
        out.horizontalPair(f, yB);
        yT = yT + f.pageY + gapY;
    }

    sheetBleedHorizontal(out, f);

    float xL = f.originX;
    for (std::int64_t c = 0; c < columns; ++c) {
        const float xR = xL + f.pageX;
        const bool centre = isCentreColumn(band, c, columns);
        if (centre) {
            // The two outer bleed edges that bound the gutter.
            const float g1 = xR + f.bleed;
            const float g2 = g1 + gutter;
            out.verticalPair(f, g1);
            out.verticalPair(f, g2);
        }
        out.verticalPair(f, xL);
        out.verticalPair(f, xR);
        const float next = xL + f.pageX + gapX;
        xL = centre ? toSingle(double(next) + double(centreGap) - double(gapX)) : next;
    }

    sheetBleedVertical(out, f);
    centreMarks(out, f);

    // Fold marks: in the middle of every gap between rows, then between
    // columns; the centre band is cut, not folded, and carries none.
    float y = toSingle(double(f.originY + f.pageY) + double(gapY) / 2.0);
    for (std::int64_t r = 0; r + 1 < rows; ++r) {
        out.horizontalPair(f, y);
        y = y + f.pageY + gapY;
    }
    float x = toSingle(double(f.originX + f.pageX) + double(gapX) / 2.0);
    for (std::int64_t c = 0; c + 1 < columns; ++c) {
        const float next = x + f.pageX + gapX;
        if (isCentreColumn(band, c, columns)) {
            x = toSingle(double(next) + double(centreGap) - double(gapX));
            continue;
        }
        out.verticalPair(f, x);
        x = next;
    }
    return out.take();
}

void refillNarrowing(Session& s)
{
    auto& t = s.zumen.tyousei;
    const bool three = s.form.layout() == ImpositionLayout::ThreePanel;
    t[0] = toSingle(s.form.tune(1));
    t[1] = toSingle(s.form.tune(2));
    t[2] = toSingle(s.form.tune(3));
    t[3] = three ? 0.0f : toSingle(s.form.tune(4));
}

std::vector<MarkLine> foldedMarkLines(const Session& s)
{
    const ImpositionSettings& form = s.form;
    Frame f;
    f.readShared(form);
    f.readMarksAndPlate(form);
    f.deriveSpans();
    LineList out(f.stroke);

    // The strip of panels is cut only along its outline.
    out.horizontalPair(f, f.originY);
    out.horizontalPair(f, f.originY + f.pageY);
    sheetBleedHorizontal(out, f);
    out.verticalPair(f, f.originX);
    const double stripWidth = form.shiagariYoko();
    out.verticalPair(f, toSingle(double(f.originX) + stripWidth));
    sheetBleedVertical(out, f);
    centreMarks(out, f);

    // Fold marks at every boundary between panels, on the front and on the
    // back, where the panels stand in reverse order. Each side starts at the
    // finished left edge of the strip.
    const int panels = form.layout() == ImpositionLayout::ThreePanel ? 3 : 4;
    auto narrowing = [&](int k) { return static_cast<float>(s.zumen.tyousei[std::size_t(k)]); };
    auto fold = [&](float at, std::int64_t side) {
        out.foldLine(at, f.topA, at, f.topB, side);
        out.foldLine(at, f.bottomA, at, f.bottomB, side);
    };
    float x = f.originX;
    for (int k = 0; k <= panels - 2; ++k) {
        x = x + f.pageX - narrowing(k);
        fold(x, 1);
    }
    x = f.originX;
    for (int k = panels - 1; k >= 1; --k) {
        x = x + f.pageX - narrowing(k);
        fold(x, 2);
    }
    return out.take();
}

SendOutcome sendMarkLines(quillora::LayoutBridge& bridge, const std::vector<MarkLine>& lines)
{
    SendOutcome outcome;
    quillora::ReplySum sum;
    try {
        for (const MarkLine& line : lines) {
            const QString reply = bridge.ScriptCall(line.operation, line.values);
            ++outcome.sent;
            sum.add(reply);
        }
    } catch (...) {
        // Whatever went wrong, the marks have failed; what was drawn stays.
        outcome.raised = true;
    }
    outcome.replySum = sum.value();
    return outcome;
}

}  // namespace quillora::MakeRuvuvora
