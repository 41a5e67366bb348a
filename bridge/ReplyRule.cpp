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
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        return 1.0;
    const double v = readNumber(t);
    // An overflowing exponent reads as 0 but is no success either.
    if (v == 0.0 && t.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
        t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return 1.0;
    return v;
}

void ReplySum::addValue(double value)
{
    sum_ = toInt64(static_cast<double>(sum_) + value);
}

}  // namespace quillora
