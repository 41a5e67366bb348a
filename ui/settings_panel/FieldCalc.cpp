#include "ui/settings_panel/FieldCalc.h"

#include "engine/NumberText.h"

#include <cmath>

namespace quillora::tani {

namespace {

bool isSeparator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u','; }

}  // namespace

QString fieldCalc(const QString& typed)
{
    // Full-width digits and signs from an input method count as typed in
    // ASCII; a text without an operator still comes back exactly as typed.
    const QString text = quillora::asciiNumberText(typed);
    // Cut the text at every separator; each separator is the operator
    // between the operand before it and the operand after it.
    QStringList operands;
    QList<QChar> operators;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSeparator(text[i])) {
            operands << text.mid(start, i - start);
            operators << text[i];
            start = i + 1;
        }
    }
    operands << text.mid(start);

    QString result;
    if (operators.isEmpty()) {
        result = typed;
    } else {
        float acc = static_cast<float>(quillora::readNumber(operands[0]));
        for (qsizetype k = 0; k < operators.size(); ++k) {
            const double v = quillora::readNumber(operands[k + 1]);
            const double a = acc;
            const QChar op = operators[k];
            if (op == u'+')
                acc = static_cast<float>(a + v);
            else if (op == u'-')
                acc = static_cast<float>(a - v);
            else if (op == u'*')
                acc = static_cast<float>(a * v);
            else if (op == u'/')
                acc = static_cast<float>(a / v);
            // a typed ',' leaves the accumulator as it is
        }
        // An infinite or undefined value would be written as a text that
        // reads back as something else ("inf" reads 0, an exponent splits at
        // its sign), so it becomes 0 here, where the operator can see it.
        if (!std::isfinite(acc))
            acc = 0.0f;
        result = quillora::writeNumber(acc);
    }
    if (quillora::readNumber(result) < 0.0)
        return QStringLiteral("0");
    return result;
}

}  // namespace quillora::tani
