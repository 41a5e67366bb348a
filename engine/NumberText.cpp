#include "engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quillora {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Finds the longest leading decimal number after white space and copies it
// as ASCII (without a leading '+', which from_chars does not take).
bool leadingNumber(QStringView text, std::string& out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    std::string s;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        s += char(text[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        std::string frac = ".";
        qsizetype fracDigits = 0;
        while (j < n && isAsciiDigit(text[j])) {
            frac += char(text[j].unicode());
            ++j;
            ++fracDigits;
        }
        if (digits > 0 || fracDigits > 0) {
            s += frac;
            digits += fracDigits;
            i = j;
        }
    }
    if (digits == 0)
        return false;
    // An exponent counts only when digits follow it: "3e" reads 3.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exp += char(text[j].unicode());
            ++j;
        }
        qsizetype expDigits = 0;
        while (j < n && isAsciiDigit(text[j])) {
            exp += char(text[j].unicode());
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            s += exp;
    }
    out = std::move(s);
    return true;
}

template <typename T>
QString writeShortest(T value)
{
    if (!std::isfinite(value) || value == T(0))
        return QStringLiteral("0");
    // Shortest round-trip text in fixed notation; large enough for any
    // double written without an exponent.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, res.ptr - buf);
}

}  // namespace

bool hasLeadingNumber(QStringView text)
{
    std::string s;
    return leadingNumber(text, s);
}

double readNumber(QStringView text)
{
    std::string s;
    if (!leadingNumber(text, s))
        return 0.0;
    double value = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || !std::isfinite(value))
        return 0.0;  // out of range: "1e999" is no number
    return value;
}

QString writeNumber(double value) { return writeShortest(value); }
QString writeNumber(float value) { return writeShortest(value); }

std::int64_t toInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float toSingle(double value)
{
    if (value > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::max();
    if (value < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

}  // namespace quillora
