#include "marks/collation/AddSetyou.h"

#include "bridge/FontKey.h"
#include "bridge/ReplyRule.h"
#include "engine/ErrorReason.h"
#include "engine/NumberText.h"

#include <algorithm>
#include <limits>

namespace quillora::MakeRuvuvora {

namespace {

using quillora::readNumber;
using quillora::toInt64;
using quillora::toSingle;
using quillora::writeNumber;

const QString kBar = QStringLiteral("makeSehyou");
const QString kText = QStringLiteral("AddText");

// Where the bar of a cycle starts, where it may go and how it moves.
struct Cycle {
    float startY = 0;           // top of the first bar of a cycle
    std::int64_t limitY = 0;    // a bar whose top lies past this is the last of its cycle
    double h = 0;               // bar height = step
    std::int64_t foldBack = 0;  // bars per cycle at most
};

// The bar of the current sheet: its top and its place within the cycle.
struct Bar {
    float y = 0;
    std::int64_t step = 1;
};

bool sameFloat(float a, float b) { return a == b || (a != a && b != b); }

// The test is made on the bar just used, so a bar past the limit is still
// drawn once before the next sheet starts again at the top.
bool startsAgain(const Bar& bar, const Cycle& c) { return double(bar.y) > double(c.limitY) || bar.step >= c.foldBack; }

void stepOnce(Bar& bar, const Cycle& c)
{
    if (startsAgain(bar, c)) {
        bar = {c.startY, 1};
    } else {
        bar.y = toSingle(double(bar.y) + c.h);
        ++bar.step;  // below foldBack, so it cannot overflow
    }
}

// Applies the step rule n times. A bar that no longer moves (a height of 0,
// or one too small to change the top in single precision) only counts on to
// the fold-back, which is jumped over at once.
void advance(Bar& bar, std::int64_t n, const Cycle& c)
{
    while (n > 0) {
        if (!startsAgain(bar, c) && sameFloat(toSingle(double(bar.y) + c.h), bar.y)) {
            const std::int64_t still = std::min(n, c.foldBack - bar.step);
            bar.step += still;
            n -= still;
            continue;
        }
        stepOnce(bar, c);
        --n;
    }
}

// Steps from the first bar of a cycle until the bar is back there: the state
// repeats with this period, so any start fold reduces to its remainder. The
// bar moves monotonically while it moves at all, so this ends within the
// floats it can pass, whatever the fold-back count.
std::int64_t cycleLength(const Cycle& c)
{
    Bar bar{c.startY, 1};
    std::int64_t n = 0;
    while (!startsAgain(bar, c)) {
        const float next = toSingle(double(bar.y) + c.h);
        if (sameFloat(next, bar.y)) {
            n += c.foldBack - bar.step;
            bar.step = c.foldBack;
        } else {
            bar.y = next;
            ++bar.step;
            ++n;
        }
    }
    return n + 1;
}

// Sides of one sheet's pages: the grid of the layout menu, or the layout's
// own grid should the menu's not have been set.
std::int64_t pagesPerSide(const quillora::Session& s)
{
    std::int64_t perSide = s.zumen.Yoko * s.zumen.Tate;
    if (perSide <= 0) {
        const int layout = s.form.layoutIndex();
        perSide = std::int64_t(quillora::layoutColumns(layout)) * quillora::layoutRows(layout);
    }
    return perSide;
}

}  // namespace

std::vector<CollationCall> collationCalls(const quillora::Session& s)
{
    const quillora::ImpositionSettings& f = s.form;
    const CollationMarkSettings& set = s.run.collation;
    const auto& entry = set.setyousettei;

    const double h = readNumber(entry[0]);
    const double w = readNumber(entry[1]);
    const QString& title = entry[2];
    const std::int64_t fontRow = toInt64(readNumber(entry[3]) - 1.0);
    const double size = readNumber(entry[5]);
    const QString& sizeText = entry[5];
    const QString& swatch = entry[6];

    const double pageX = f.pageX();
    const double pageY = f.pageY();
    const double sayuu = f.seihanSayuu();
    const double bleed = f.nuritashi();
    const double gap = f.yokoaki();  // whether or not the field is enabled
    const bool foot = f.footClosed();
    const bool left = f.rotaryFold() ? !foot : foot;

    // The title's length at its size (0.35278 mm per point), plus 10 mm.
    const double characters = double(title.toUcs4().size());
    const std::int64_t titleHeight = toInt64(size * characters * 0.35278 + 10.0);
    const std::int64_t barDrop = toInt64(pageY * 0.2);

    // The bar is centred on the spine line between the first two page
    // columns, counted from the left or from the right plate edge.
    const float spineX = left ? toSingle(bleed + sayuu + pageX + gap / 2.0 - w / 2.0)
                              : toSingle(f.hanYoko() - sayuu - bleed - pageX - gap / 2.0 - w / 2.0);
    // With the closed edge at the foot the marks run down the top page row;
    // at the head they run down the bottom row, measured from the plate foot.
    float barStartY = 0;
    float titleY = 0;
    if (foot) {
        const double ten = f.seihanTen();
        barStartY = toSingle(ten + double(barDrop) + bleed);
        titleY = toSingle(bleed + ten + pageY - double(titleHeight));
    } else {
        const double hanTate = f.hanTate();
        const double kuwae = f.seihanKuwae();
        barStartY = toSingle(hanTate - kuwae - bleed - pageY + double(barDrop));
        titleY = toSingle(hanTate - kuwae - bleed - double(titleHeight));
    }
    const float right = toSingle(w + double(spineX));

    Cycle cycle;
    cycle.startY = barStartY;
    cycle.limitY = toInt64(double(titleY) - h - 20.0);
    cycle.h = h;
    cycle.foldBack = set.SetyouOrikaeshi;

    const bool haveFont = fontRow >= 0 && fontRow < std::int64_t(s.fontList.size());
    QString font;
    if (haveFont) {
        const quillora::FontRow& row = s.fontList[std::size_t(fontRow)];
        font = quillora::FontKey::ofRow(row.family, row.style).text();
    }

    Bar bar{barStartY, 1};
    std::int64_t fold = set.SetyouStart;
    // The first sheet gets the bar its fold number would get in a run
    // started at fold 1.
    if (fold > 1)
        advance(bar, (fold - 1) % cycleLength(cycle), cycle);

    const std::int64_t perSide = pagesPerSide(s);
    const std::int64_t sides = perSide > 0 ? s.run.PNum / perSide : 0;

    const QString textLeft = writeNumber(double(spineX) - 1.0);
    const QString textRight = writeNumber(double(right) + 1.0);
    std::vector<CollationCall> calls;
    for (std::int64_t side = 1; side <= sides; side += 2) {
        calls.push_back({kBar,
                         {side, writeNumber(spineX), writeNumber(bar.y), writeNumber(double(bar.y) + h),
                          writeNumber(right), swatch}});
        calls.push_back({kText,
                         {side, textLeft, writeNumber(double(bar.y) + h + 2.0), writeNumber(double(bar.y) + h + 20.0),
                          textRight, QString::number(fold) + QStringLiteral("折"), swatch, sizeText, font},
                         !haveFont});
        calls.push_back({kText,
                         {side, textLeft, writeNumber(titleY), writeNumber(double(titleY) + double(titleHeight)),
                          textRight, title, swatch, sizeText, font},
                         !haveFont});
        stepOnce(bar, cycle);
        if (fold < std::numeric_limits<std::int64_t>::max())
            ++fold;
    }
    return calls;
}

std::int64_t sendCollationCalls(quillora::LayoutBridge& bridge, const std::vector<CollationCall>& calls,
                                QStringList* reasons)
{
    const QString stage = QStringLiteral("背丁の作成中");
    quillora::ReplySum sum;
    bool fontMissing = false;
    try {
        for (const CollationCall& call : calls) {
            if (call.noFont) {
                sum.addValue(1.0);
                fontMissing = true;
            } else {
                sum.add(bridge.ScriptCall(call.operation, call.values));
            }
        }
    } catch (...) {
        if (reasons)
            reasons->append(quillora::currentErrorReason(stage));
        // The drawing has failed whatever the replies so far said.
        const std::int64_t soFar = std::max<std::int64_t>(sum.value(), 0);
        return soFar < std::numeric_limits<std::int64_t>::max() ? soFar + 1 : soFar;
    }
    if (fontMissing && reasons)
        reasons->append(
            QStringLiteral("背丁の書体がインストールされた書体の中にありません。背丁設定で書体を選び直して下さい。"));
    return sum.value();
}

QString AddSetyou(const quillora::Session& s, quillora::LayoutBridge& bridge, QStringList* reasons)
{
    std::vector<CollationCall> calls;
    try {
        calls = collationCalls(s);
    } catch (...) {
        // A setting that cannot be read fails the marks like a failed call.
        if (reasons)
            reasons->append(quillora::currentErrorReason(QStringLiteral("背丁の作成中")));
        return QStringLiteral("1");
    }
    return QString::number(sendCollationCalls(bridge, calls, reasons));
}

}  // namespace quillora::MakeRuvuvora
