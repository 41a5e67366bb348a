#pragma once
// Arithmetic typed into a numeric field of the settings tab ("297/2").

#include <QList>
#include <QString>
#include <QStringList>

namespace quillora::tani {  // 単位 (tani, "units"): the number handling of the settings fields

// Evaluates a chain of + - * / strictly from left to right (no precedence,
// no parentheses, no unary signs; an empty operand is 0) in a single-precision
// accumulator and returns the value as text. A text without any operator (or
// comma) comes back exactly as typed. A ',' separates like an operator but
// does nothing, so the operand after it is dropped. A negative result, and a
// result that is not a finite number (a division by zero), give "0"; the text
// written never holds an exponent, so the next evaluation reads it back as
// the same value. Full-width digits and signs ("２９７／２") count as their
// ASCII forms.
QString fieldCalc(const QString& text);

}  // namespace quillora::tani
