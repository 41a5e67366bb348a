#include "marks/collation/AddFontList.h"

#include <QRegularExpression>

#include <algorithm>

namespace quillora::FontList {

namespace {

// The text with the first occurrence of `label` taken out, trimmed.
QString withoutLabel(QString line, QLatin1String label)
{
    const qsizetype at = line.indexOf(label);
    if (at >= 0)
        line.remove(at, label.size());
    return line.trimmed();
}

}  // namespace

std::vector<FontRow> readFontReport(const QString& output)
{
    // A line ending at the very end leaves an empty last field, which pairs
    // with an odd last line.
    const QStringList fields = output.split(QLatin1Char('\n'));
    const qsizetype pairs = fields.size() / 2;
    static const QRegularExpression notAscii(QStringLiteral("[^\\x01-\\x7E]"));
    std::vector<FontRow> rows;
    for (qsizetype k = 0; k < pairs; ++k) {
        const QString family = withoutLabel(fields[2 * k], QLatin1String("Family:"));
        const QString style = withoutLabel(fields[2 * k + 1], QLatin1String("Style:"));
        if (!notAscii.match(family).hasMatch() || family.startsWith(QLatin1Char('.')) ||
            family.contains(QStringLiteral("システム")))
            continue;
        rows.push_back({family, style});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FontRow& a, const FontRow& b) { return a.family < b.family; });
    return rows;
}

void AddFontList(Session& s, int status, const QString& output, const MessageSink& message)
{
    if (status != 0) {
        if (message)
            message(QStringLiteral("Error code: ") + QString::number(status));
        return;
    }
    s.fontList = readFontReport(output);
}

}  // namespace quillora::FontList
