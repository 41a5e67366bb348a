#include "marks/register/NakatojiRegi.h"

#include "engine/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace quillora::MakeRuvuvora {

namespace {

struct Gap {
    double top;
    double bottom;
};

// Units are narrow gaps climbing from near the foot of the strip at a pitch
// of 1 mm; fives are wide gaps climbing from 8.5 mm at a pitch of 2.2 mm.
// Each list is in the order its gaps are taken.
constexpr Gap kNarrow[4] = {{13.7, 14}, {12.7, 13}, {11.7, 12}, {10.7, 11}};
constexpr Gap kWide[4] = {{8.5, 10}, {6.3, 7.8}, {4.1, 5.6}, {1.9, 3.4}};

// Mark n cuts its first n mod 5 narrow gaps and its first n div 5 wide gaps
// out of the full strip; the bars are what remains, from the top down.
QString patternOf(int n)
{
    std::vector<Gap> gaps(kNarrow, kNarrow + n % 5);
    gaps.insert(gaps.end(), kWide, kWide + n / 5);
    std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.top < b.top; });

    QStringList bars;
    auto bar = [&bars](double top, double bottom) {
        bars << QStringLiteral("[0,%1,2,%2]").arg(quillora::writeNumber(top), quillora::writeNumber(bottom));
    };
    double top = 0;
    for (const Gap& g : gaps) {
        bar(top, g.top);
        top = g.bottom;
    }
    bar(top, 16);
    return bars.join(QLatin1Char('/'));
}

}  // namespace

QString NakatojiRegi(std::int64_t n)
{
    static const std::array<QString, 20> patterns = [] {
        std::array<QString, 20> all;
        for (int i = 1; i <= 20; ++i)
            all[std::size_t(i - 1)] = patternOf(i);
        return all;
    }();
    if (n < 1 || n > 20)
        return QString();
    return patterns[std::size_t(n - 1)];
}

}  // namespace quillora::MakeRuvuvora
