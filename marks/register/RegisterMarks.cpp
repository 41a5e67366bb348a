#include "marks/register/RegisterMarks.h"

#include "bridge/ReplyRule.h"
#include "engine/NumberText.h"
#include "marks/register/NakatojiRegi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quillora::MakeRuvuvora {

using quillora::toSingle;
using quillora::writeNumber;

namespace {

// The settings the positions are worked out from, each read once as the
// number its field or label holds (an empty text is 0).
struct Plate {
    double SS, ST, SK, N, PY, PX, TA, DB, HY, HT;
    double X;  // the bite-in, widened from single precision

    explicit Plate(const quillora::Session& s)
    {
        const quillora::ImpositionSettings& f = s.form;
        SS = f.seihanSayuu();
        ST = f.seihanTen();
        SK = f.seihanKuwae();
        N = f.nuritashi();
        PY = f.pageY();
        PX = f.pageX();
        TA = f.tateAki();
        DB = f.dobuTate();  // read whether its field is enabled or not
        HY = f.hanYoko();
        HT = f.hanTate();
        X = double(registerMarkStyle(s.run.registerMarks).biteIn);
    }
};

// What every case needs: where the first mark's number starts the
// staircase, how far the numbers may go, and how many sides there are.
struct Run {
    std::int64_t start = 1;
    std::int64_t limit = 0;
    std::int64_t sides = 0;
    bool normal = true;
    bool footClosed = true;
    // 16 × (start − 1), the staircase offset of the first mark. Formed in
    // double precision: for every start an operator can store it equals the
    // integer product, and a start near the integer limits cannot overflow.
    double offset = 0;
};

float down(float top, double by) { return toSingle(double(top) + by); }

// Four-page layout: one mark per side, side v carrying number start + v − 1.
// Upright marks climb, turned marks descend; normal placement puts upright
// marks on the first side of every sheet, reversed on the second.
void fourPage(const Run& r, const Plate& p, std::vector<RegisterMark>& out)
{
    const bool centreBand = r.normal == r.footClosed;
    float uprightTop = toSingle(centreBand ? p.ST + p.PY + p.N - 26 - r.offset : p.HT - p.SK - p.N - 26 - r.offset);
    float turnedTop = toSingle(centreBand ? p.ST + p.PY + p.N + p.TA + 10 + r.offset : p.ST + p.N + 10 + r.offset);
    const float uprightX = toSingle(p.SS - 2);
    const float turnedX = toSingle((p.HY - p.SS) - p.X);

    std::int64_t n = r.start;
    for (std::int64_t v = 1; v <= r.sides; ++v) {
        // The number only grows from side to side: once above the limit, no
        // later side gets a mark.
        if (n > r.limit)
            break;
        const bool upright = (v % 2 != 0) == r.normal;
        out.push_back(upright ? RegisterMark{v, n, false, uprightX, uprightTop}
                              : RegisterMark{v, n, true, turnedX, turnedTop});
        // Both tops move on every side, so every number keeps its own place.
        uprightTop = down(uprightTop, -16);
        turnedTop = down(turnedTop, 16);
        ++n;
    }
}

// Eight-page layout: two marks per side, sheet k carrying the four numbers
// from start + 4 × (k − 1); the first side the first and third, the second
// side the second and fourth. They stand at the plate's outer edges or at
// the two edges of the centre gutter.
void eightPage(const Run& r, const Plate& p, std::vector<RegisterMark>& out)
{
    float uprightX, turnedX, uprightTop, turnedTop;
    if (r.normal && r.footClosed) {
        uprightX = toSingle(p.SS - 2);
        turnedX = toSingle((p.HY - p.SS) - p.X);
        uprightTop = toSingle(p.ST + p.PY + p.N - 26 - r.offset);
        turnedTop = down(toSingle(p.ST + p.PY + p.N + p.TA + 10 + r.offset), 32);
    } else if (r.normal) {
        uprightX = toSingle((p.DB / 2 + p.HY / 2) - 2);
        turnedX = toSingle((p.HY / 2 - p.DB / 2) - p.X);
        uprightTop = toSingle(p.HT - p.SK - p.N - 26 - r.offset);
        turnedTop = down(toSingle(p.ST + p.N + 10 + r.offset), 32);
    } else if (r.footClosed) {
        uprightX = toSingle(p.HY - p.SS - 2 * p.N - 2 * p.PX - 2);
        turnedX = toSingle(p.SS + 2 * p.N + 2 * p.PX - p.X);
        uprightTop = down(toSingle(p.HT - p.SK - p.N - 26 - r.offset), -32);
        turnedTop = toSingle(p.ST + p.N + 10 + r.offset);
    } else {
        uprightX = toSingle(p.SS - 2);
        turnedX = toSingle((p.HY - p.SS) - p.X);
        uprightTop = toSingle(p.ST + p.PY + p.N - 58 - r.offset);
        turnedTop = toSingle(p.ST + p.PY + p.N + p.TA + 10 + r.offset);
    }

    const double limit = double(r.limit);
    std::int64_t b = r.start;
    for (std::int64_t v = 1; v <= r.sides; ++v) {
        const double sheet = std::floor(double(v + 1) / 2.0);
        const double lower = double(b) + 2 * (sheet - 1);
        const double higher = lower + 2;
        if (lower > limit)
            break;  // both numbers only grow from here on
        const double uprightNumber = r.normal ? lower : higher;
        const double turnedNumber = r.normal ? higher : lower;
        if (uprightNumber <= limit)
            out.push_back({v, quillora::toInt64(uprightNumber), false, uprightX, uprightTop});
        if (turnedNumber <= limit)
            out.push_back({v, quillora::toInt64(turnedNumber), true, turnedX, turnedTop});
        const double step = v % 2 != 0 ? 16 : 48;
        uprightTop = down(uprightTop, -step);
        turnedTop = down(turnedTop, step);
        ++b;
    }
}

// Any other grid layout (the two-page one): the first side of every sheet
// carries one upright mark, the number going up by one per sheet.
void firstSidesOnly(const Run& r, const Plate& p, std::vector<RegisterMark>& out)
{
    float x, top;
    double step;
    if (r.normal) {
        x = toSingle(p.SS - 2);
        top = toSingle(p.ST + p.PY + p.N - 26 - r.offset);
        step = -16;
    } else if (r.footClosed) {
        x = toSingle((p.HY - p.SS) - p.X);
        top = toSingle(p.ST + p.N + 10 + r.offset);
        step = 16;
    } else {
        // Marks climbing from the foot edge band at the right outer position,
        // mirroring the normal placement's left one: without an x of their
        // own they would stand on the plate's left edge.
        x = toSingle((p.HY - p.SS) - p.X);
        top = toSingle(p.HT - p.SK - p.N - 26 - r.offset + p.X);
        step = -16;
    }

    std::int64_t n = r.start;
    const std::int64_t sheets = r.sides / 2 + r.sides % 2;
    for (std::int64_t k = 1; k <= sheets; ++k) {
        if (n > r.limit)
            break;
        out.push_back({2 * k - 1, n, false, x, top});
        top = down(top, step);
        ++n;
    }
}

}  // namespace

std::int64_t registerMarkLimit(double pageHeight)
{
    return std::min<std::int64_t>(20, quillora::toInt64(std::floor((pageHeight - 10) / 16)));
}

RegisterMarkStyle registerMarkStyle(const RegisterMarkSettings& settings)
{
    // A length that is not a number would travel as text nobody can place;
    // it counts as no margin, no bite-in.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    RegisterMarkStyle style;
    // 0 means the operator ticked "マージンを取る".
    style.margin = settings.nakaRegiFuchi == 0 ? finite(settings.nakaRegiFuchiW) : 0.0f;
    style.biteIn = finite(settings.nakaRegiX);
    style.barSwatch = settings.nakaregiFColor;
    return style;
}

std::vector<RegisterMark> registerMarks(const quillora::Session& s)
{
    const RegisterMarkSettings& settings = s.run.registerMarks;
    const Plate plate(s);
    Run r;
    r.start = settings.oriRegiStart;
    r.offset = 16.0 * (double(settings.oriRegiStart) - 1.0);
    r.limit = registerMarkLimit(plate.PY);
    r.normal = settings.gyakuRegi == 1;
    r.footClosed = s.form.footClosed();
    const std::int64_t perSide = s.zumen.Tate * s.zumen.Yoko;
    r.sides = perSide == 0 ? s.run.PNum : s.run.PNum / perSide;

    std::vector<RegisterMark> marks;
    switch (s.form.layout()) {
    case quillora::ImpositionLayout::FourPage: fourPage(r, plate, marks); break;
    case quillora::ImpositionLayout::EightPage: eightPage(r, plate, marks); break;
    default: firstSidesOnly(r, plate, marks); break;
    }
    return marks;
}

void DrawRegiMark(std::vector<MarkLine>& out, const RegisterMarkStyle& style, const RegisterMark& mark,
                  const QString& pattern)
{
    const QString operation = QStringLiteral("makeSehyou");
    const QString page = QString::number(mark.side);
    const QString left = writeNumber(mark.x);
    const QString right = writeNumber((double(mark.x) + 2) + double(style.biteIn));

    const float boxTop = mark.top - style.margin;
    const double boxBottom = (double(mark.top) + 16) + double(style.margin);
    out.push_back(
        {operation, {page, left, writeNumber(boxTop), writeNumber(boxBottom), right, QStringLiteral("Paper")}});

    // No pattern, no bars: splitting the empty text would give one bar of
    // height 0, which draws nothing anyone could read.
    if (pattern.isEmpty())
        return;
    QStringList bars = pattern.split(QLatin1Char('/'));
    // A turned mark is mirrored inside its strip; taking its bars from the
    // last sends them from the drawn mark's top down as well.
    if (mark.turned)
        std::reverse(bars.begin(), bars.end());
    for (QString bar : bars) {
        bar.remove(bar.indexOf(QLatin1Char(']')), 1);
        bar.remove(bar.indexOf(QLatin1Char('[')), 1);
        const QStringList fields = bar.split(QLatin1Char(','));
        auto field = [&fields](int i) { return i < fields.size() ? quillora::readNumber(fields[i]) : 0.0; };
        const double y1 = field(1);
        const double y2 = field(3);
        float top, bottom;
        if (mark.turned) {
            top = toSingle(16 - y2) + mark.top;
            bottom = toSingle(16 - y1) + mark.top;
        } else {
            top = toSingle(y1) + mark.top;
            bottom = toSingle(y2) + mark.top;
        }
        out.push_back({operation, {page, left, writeNumber(top), writeNumber(bottom), right, style.barSwatch}});
    }
}

std::vector<MarkLine> registerMarkCalls(const quillora::Session& s)
{
    const RegisterMarkStyle style = registerMarkStyle(s.run.registerMarks);
    std::vector<MarkLine> calls;
    for (const RegisterMark& mark : registerMarks(s))
        DrawRegiMark(calls, style, mark, NakatojiRegi(mark.number));
    return calls;
}

QString AddNaktojiMark(const quillora::Session& s, quillora::LayoutBridge& bridge)
{
    quillora::ReplySum total;
    for (const MarkLine& call : registerMarkCalls(s))
        total.add(bridge.ScriptCall(call.operation, call.values));
    return QString::number(total.value());
}

}  // namespace quillora::MakeRuvuvora
