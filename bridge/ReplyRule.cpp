#include "bridge/ReplyRule.h"

#include "engine/NumberText.h"

#include <QRegularExpression>

namespace quillora {

double replyValue(const QString& reply)
{
    const QString t = reply.trimmed();
    if (t.isEmpty())
        return 0.0;
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE]([+-]?)\\d+)?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return 1.0;
    const double v = readNumber(t);
    // A number out of range reads as 0. One too small to hold ("1e-400") is
    // as good as 0; one too large ("1e400") is no success.
    if (v == 0.0 && m.captured(1).contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
        m.capturedLength(2) > 0 && m.captured(3) != QLatin1String("-"))
        return 1.0;
    return v;
}

void ReplySum::addValue(double value)
{
    sum_ = toInt64(static_cast<double>(sum_) + value);
}

}  // namespace quillora
