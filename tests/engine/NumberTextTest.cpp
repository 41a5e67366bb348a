// The case tables below are laid out by hand, one case to a row; the
// formatter would put every value of a long row on a line of its own.
// clang-format off

#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace quillora;

TEST(NumberText, ReadsTheLongestLeadingNumber)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"", 0}, {"   ", 0}, {"abc", 0}, {"0", 0}, {"148", 148}, {"148.5", 148.5},
        {"  12", 12}, {"\t-3.5", -3.5}, {"+7", 7}, {".5", 0.5}, {"5.", 5}, {"-.25", -0.25},
        {"3+3", 3}, {"10*2", 10}, {"1,5", 1}, {"007", 7}, {"2e3", 2000}, {"2E-1", 0.2},
        {"3e", 3}, {"3e+", 3}, {"1.5.6", 1.5}, {"-", 0}, {".", 0}, {"-.", 0}, {"+-1", 0},
        {"inf", 0}, {"-inf", 0}, {"nan", 0}, {"NaN", 0}, {"infinity", 0}, {"0x10", 0},
        {"1e999", 0}, {"-1e999", 0},
        // full-width digits and signs from an input method read as ASCII
        {"１０", 10}, {"１４８．５", 148.5}, {"－３", -3}, {"＋７", 7}, {"２９７／２", 297}, {"1０.５", 10.5},
        {"１e2", 100}, {"　１２", 12}, {"，５", 0},
        {"12mm", 12}, {"\u3000 5", 5} /* full-width space before the number */, {"5\u3000", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readNumber(QString::fromUtf8(c.text)), c.value) << "text: " << c.text;
}

TEST(NumberText, WholeNumberTakesNothingButANumber)
{
    struct Case { const char* text; bool number; double value; NumberRange range; };
    constexpr auto fits = NumberRange::Fits;
    const Case cases[] = {
        {"0", true, 0, fits}, {" 12 ", true, 12, fits}, {"-1.5e3", true, -1500, fits}, {"+.5", true, 0.5, fits},
        {"5.", true, 5, fits}, {"1.e2", true, 100, fits}, {"0e999", true, 0, fits}, {"\u3000 7\n", true, 7, fits},
        {"", false, 0, fits}, {"  ", false, 0, fits}, {"12 pages", false, 0, fits}, {"3e", false, 0, fits},
        {"nan", false, 0, fits}, {"0x10", false, 0, fits}, {".", false, 0, fits}, {"1 2", false, 0, fits},
        {"１０", false, 0, fits},
        // beyond a double, either way; the size of the mantissa counts too
        {"1e999", true, 0, NumberRange::TooLarge}, {"-1e999", true, 0, NumberRange::TooLarge},
        {"1e-999", true, 0, NumberRange::TooSmall}, {"0.0001e-320", true, 0, NumberRange::TooSmall},
        {"0.001e312", true, 0, NumberRange::TooLarge}, {"1000e-330", true, 0, NumberRange::TooSmall},
    };
    for (const auto& c : cases) {
        const auto n = readWholeNumber(QString::fromUtf8(c.text));
        ASSERT_EQ(n.has_value(), c.number) << "text: " << c.text;
        if (n) {
            EXPECT_EQ(n->value, c.value) << "text: " << c.text;
            EXPECT_EQ(n->range, c.range) << "text: " << c.text;
        }
    }
}

TEST(NumberText, WritesTheShortestTextThatReadsBack)
{
    struct Case { double value; const char* text; };
    const Case doubles[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-1, "-1"}, {148.5, "148.5"}, {0.1, "0.1"},
        {1e21, "1000000000000000000000"}, {1e-7, "0.0000001"}, {210.1 * 2, "420.2"},
        {std::numeric_limits<double>::infinity(), "0"}, {std::nan(""), "0"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(writeNumber(c.value).toStdString(), c.text) << c.value;

    struct FCase { float value; const char* text; };
    const FCase floats[] = {
        {3.3f, "3.3"}, {210.1f, "210.1"}, {210.1f * 2.0f, "420.2"}, {0.2f, "0.2"},
        {446.2f, "446.2"}, {-1.5f, "-1.5"}, {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "0"},
    };
    for (const auto& c : floats)
        EXPECT_EQ(writeNumber(c.value).toStdString(), c.text) << c.value;
}

TEST(NumberText, WritesShortTextsForMessages)
{
    // Exponent form only where it is shorter; the exponent as one would type
    // it. Every text reads back to the very value.
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {-15, "-15"}, {-0.05, "-0.05"}, {148.5, "148.5"}, {-1234567, "-1234567"}, {0.1 + 0.2, "0.30000000000000004"},
        {-1e308, "-1e308"}, {1e21, "1e21"}, {-1.5e-9, "-1.5e-9"}, {1e-7, "1e-7"}, {-1e-300, "-1e-300"},
        {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e308"}, {1e100 / 3, "3.333333333333333e99"},
        {0, "0"}, {-0.0, "0"}, {std::numeric_limits<double>::infinity(), "0"}, {std::nan(""), "0"},
    };
    for (const auto& c : cases) {
        const QString t = writeShortNumber(c.value);
        EXPECT_EQ(t.toStdString(), c.text) << c.value;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(readNumber(t), c.value + 0.0) << t.toStdString();
        }
    }
}

TEST(NumberText, NumbersTooLargeForADoubleAreWrittenShort)
{
    // readNumber takes these for 0; a check that must not asks here and gets
    // the number as typed, short enough for a message.
    const std::string longDigits = "1" + std::string(400, '0');
    struct Case { std::string text; const char* written; };
    const Case cases[] = {
        {"1e309", "1e309"}, {"-1e999", "-1e999"}, {" +2.50E308mm", "2.5e308"}, {"0.001e312", "1e309"},
        {longDigits, "1e400"}, {"-" + longDigits + ".5", "-1e400"},
        {"123456789012345678901e300", "1.2345678901234567e320"}, {"１e309", "1e309"},
        // Numbers a double holds, numbers too small to matter, and no number.
        {"1e308", ""}, {"1.7976931348623157e308", ""}, {"-1e308", ""}, {"1e-400", ""}, {"0e999", ""},
        {"inf", ""}, {"nan", ""}, {"", ""}, {"abc", ""}, {"5080", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromStdString(c.text);
        EXPECT_EQ(tooLargeNumber(text).toStdString(), c.written) << c.text;
        if (*c.written) {
            EXPECT_EQ(readNumber(text), 0.0) << c.text;  // what the run would take it for
        }
    }
}

TEST(NumberText, SinglePrecisionValuesRoundTripExactly)
{
    // Every float written as text must read back (as a double rounded to
    // float) to the very same float.
    const float samples[] = {3.3f, 210.1f, 210.1f * 2.0f, 0.1f + 0.2f, 297.0f / 3.0f,
                             1e-3f, 123456.79f, 3.4028235e38f, 1.17549435e-38f};
    for (float f : samples) {
        const QString t = writeNumber(f);
        EXPECT_FALSE(t.contains(QLatin1Char('e'))) << t.toStdString();
        EXPECT_EQ(static_cast<float>(readNumber(t)), f) << t.toStdString();
    }
    for (double d : {0.1 + 0.2, 1.0 / 3.0, 5e-324, 1.7976931348623157e308}) {
        const QString t = writeNumber(d);
        EXPECT_EQ(readNumber(t), d) << t.toStdString();
    }
}

TEST(NumberText, IntegerConversionSaturates)
{
    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(toInt64(2.9), 2);
    EXPECT_EQ(toInt64(-2.9), -2);
    EXPECT_EQ(toInt64(std::nan("")), 0);
    EXPECT_EQ(toInt64(1e300), max64);
    EXPECT_EQ(toInt64(-1e300), min64);
    EXPECT_EQ(toInt64(std::numeric_limits<double>::infinity()), max64);
    EXPECT_EQ(toInt64(9223372036854775808.0), max64);
    EXPECT_EQ(toInt(3e10), std::numeric_limits<int>::max());
    EXPECT_EQ(toInt(-3e10), std::numeric_limits<int>::min());
    EXPECT_EQ(toInt(-7.5), -7);
}

TEST(NumberText, SinglePrecisionConversionSaturates)
{
    constexpr float maxF = std::numeric_limits<float>::max();
    EXPECT_EQ(toSingle(210.1), 210.1f);
    EXPECT_EQ(toSingle(1e300), maxF);
    EXPECT_EQ(toSingle(-1e300), -maxF);
    EXPECT_EQ(toSingle(std::numeric_limits<double>::infinity()), maxF);
    EXPECT_TRUE(std::isnan(toSingle(std::nan(""))));
}
// clang-format on
