#pragma once
// Numbers held as text: every settings field stores what the operator typed,
// and every value sent to the layout application travels as text. These are
// the only conversions the program uses, so all readers agree.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace quillora {

// The text with the full-width digits and signs an input method types
// ("２９７／２", "－", "．", "＋", "＊") in their ASCII forms; every other
// character unchanged. Fields keep what was typed; this is how it is read.
QString asciiNumberText(QStringView text);

// The value of a field's text: C locale, leading white space skipped (a
// full-width space typed through the input method counts as white space
// too), the longest leading decimal number (sign, digits, ".", optional
// exponent); full-width digits and signs read as their ASCII forms.
// Empty text, text without a leading number, and anything that is not finite
// ("inf", "nan", an overflowing exponent) give 0. Hex and locale commas are
// not numbers: "3+3" reads 3, "abc" reads 0, "1,5" reads 1.
double readNumber(QStringView text);

// True when readNumber finds a leading number at all (so "0" and "abc" can
// be told apart where that matters).
bool hasLeadingNumber(QStringView text);

// The shortest decimal text that reads back to exactly the same value, with
// "." and never in exponent form. The float overload works from the float
// itself, so 3.3f gives "3.3" and not the widened double's digits. Values
// that are not finite give "0"; negative zero gives "0".
QString writeNumber(double value);
QString writeNumber(float value);

// A number for a message to the operator: the shortest text that reads back
// to exactly the same value, in exponent form where that is shorter
// ("-1e308", "1e-7"; "-15" and "0.05" stay as they are), so that an absurd
// value cannot run a message to hundreds of digits. Values that are not
// finite give "0"; negative zero gives "0".
QString writeShortNumber(double value);

// The leading number of a field's text when it is too large for a double
// ("1e309", "-1e999", 400 digits typed out), which readNumber reads as 0,
// written short for a message: the sign, at most 17 significant digits as
// typed and the power of ten ("1e309", "-2.5e400"). Empty for every other
// text, numbers too small to hold ("1e-400") included: those read 0 and are
// 0 for every purpose.
QString tooLargeNumber(QStringView text);

// A text that is one decimal number and nothing else, white space around
// it allowed: sign, digits with an optional point, an optional exponent
// with digits. Used where a stray word must not pass for a number (the
// replies of the layout operations, the values they are sent), so only
// ASCII counts here. Nothing for any other text ("12 pages", "nan", "0x10", ""). A number beyond what a
// double holds is reported as such, its value 0.
enum class NumberRange { Fits, TooLarge, TooSmall };
struct WholeNumber {
    double value = 0.0;
    NumberRange range = NumberRange::Fits;
};
std::optional<WholeNumber> readWholeNumber(QStringView text);

// Double to integer without undefined behaviour: truncates toward zero,
// saturates at the type's limits, NaN gives 0.
std::int64_t toInt64(double value);
int toInt(double value);

// Double to single precision, rounding once. A value beyond the float range
// (only an absurd typed length gets there) saturates instead of overflowing,
// so the conversion is always defined and the result stays finite. NaN stays
// NaN.
float toSingle(double value);

}  // namespace quillora
