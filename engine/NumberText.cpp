#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quillora {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Finds the longest leading decimal number after white space and copies it
// as ASCII (without a leading '+', which from_chars does not take). `end`
// receives where the number stopped.
bool leadingNumber(QStringView text, std::string& out, qsizetype* end = nullptr)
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
        if (expDigits > 0) {
            s += exp;
            i = j;
        }
    }
    out = std::move(s);
    if (end)
        *end = i;
    return true;
}

// The power of ten of a number's leading digit as written (the ASCII form
// leadingNumber gives), so an out-of-range number can be told too large or
// too small. Only called for numbers with a non-zero digit.
long long leadingPower(const std::string& s)
{
    const std::size_t e = s.find_first_of("eE");
    const std::string mantissa = s.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        // Saturating: the sign is all that matters beyond a few thousand.
        const bool negative = s[e + 1] == '-';
        for (std::size_t i = e + 1; i < s.size(); ++i)
            if (s[i] >= '0' && s[i] <= '9')
                exponent = std::min<long long>(exponent * 10 + (s[i] - '0'), 1000000000);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    const long long position = first < point ? (long long)(point - first - 1) : -(long long)(first - point);
    return exponent + position;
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

// The full-width forms sit at a fixed distance from ASCII, but only these
// are part of a number or a sum.
QChar asciiNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'０' && u <= u'９') || u == u'．' || u == u'＋' || u == u'－' || u == u'＊' || u == u'／')
        return QChar(char16_t(u - 0xFEE0));
    return c;
}

// leadingNumber on the ASCII form of a field's text; copies only a text
// that holds a full-width character.
bool leadingFieldNumber(QStringView text, std::string& out)
{
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return asciiNumberChar(c) != c; });
    return wide ? leadingNumber(asciiNumberText(text), out) : leadingNumber(text, out);
}

}  // namespace

QString asciiNumberText(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        c = asciiNumberChar(c);
    return out;
}

bool hasLeadingNumber(QStringView text)
{
    std::string s;
    return leadingFieldNumber(text, s);
}

double readNumber(QStringView text)
{
    std::string s;
    if (!leadingFieldNumber(text, s))
        return 0.0;
    double value = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || !std::isfinite(value))
        return 0.0;  // out of range: "1e999" is no number
    return value;
}

std::optional<WholeNumber> readWholeNumber(QStringView text)
{
    std::string s;
    qsizetype end = 0;
    if (!leadingNumber(text, s, &end))
        return std::nullopt;
    while (end < text.size() && text[end].isSpace())
        ++end;
    if (end != text.size())
        return std::nullopt;
    WholeNumber n;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), n.value);
    if (res.ec == std::errc::result_out_of_range || !std::isfinite(n.value)) {
        n.value = 0.0;
        n.range = leadingPower(s) > 0 ? NumberRange::TooLarge : NumberRange::TooSmall;
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    return n;
}

QString writeNumber(double value) { return writeShortest(value); }
QString writeNumber(float value) { return writeShortest(value); }

QString writeShortNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    // The shortest round-trip text, fixed or exponent, whichever is shorter.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    // The exponent as a field would be typed: no "+", no leading zeros.
    std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        std::size_t digits = e + 1;
        if (text[digits] == '+')
            text.erase(digits, 1);
        else if (text[digits] == '-')
            ++digits;
        while (digits + 1 < text.size() && text[digits] == '0')
            text.erase(digits, 1);
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString tooLargeNumber(QStringView text)
{
    std::string s;
    if (!leadingFieldNumber(text, s))
        return {};
    double value = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc::result_out_of_range && std::isfinite(value))
        return {};
    const long long power = leadingPower(s);
    if (power <= 0)
        return {};  // too small: 0
    // The significant digits of the mantissa as typed, one before the point.
    std::string digits;
    for (char c : s.substr(0, s.find_first_of("eE")))
        if (c >= '0' && c <= '9' && (c != '0' || !digits.empty()))
            digits += c;
    digits.resize(std::min<std::size_t>(digits.size(), 17));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = s[0] == '-' ? "-" : "";
    out += digits.substr(0, 1);
    if (digits.size() > 1)
        out += "." + digits.substr(1);
    out += "e" + std::to_string(power);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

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
