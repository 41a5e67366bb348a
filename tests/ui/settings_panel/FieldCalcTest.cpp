#include "ui/settings_panel/FieldCalc.h"

#include "engine/NumberText.h"

#include <gtest/gtest.h>

using quillora::tani::fieldCalc;

namespace {

struct Case {
    const char* typed;
    const char* result;
};

}  // namespace

TEST(FieldCalc, EvaluatesLeftToRightWithoutPrecedence)
{
    const Case cases[] = {
        {"210", "210"},
        {"007", "007"},  // no operator: the text as typed
        {"7.50", "7.50"},
        {"", ""},
        {"abc", "abc"},
        // what an input method types counts as ASCII; without an operator the
        // text stays as typed
        {"２９７／２", "148.5"},
        {"１０＋５－３", "12"},
        {"１．５＊２", "3"},
        {"２９７", "２９７"},
        {"－５", "0"},
        {"10／4", "2.5"},
        {"10+5-3", "12"},
        {"2+3*4", "20"},  // (2 + 3) × 4
        {"100/4*3", "75"},
        {"297/2", "148.5"},
        {"0.5+0.25", "0.75"},
        {"+5", "5"},
        {"-5", "0"},  // negative results become 0
        {"5-8", "0"},
        {"3*-2", "0"},  // 3 × 0 − 2
        {"10+-3", "7"},
        {"10+", "10"},
        {"10*", "0"},
        {"1,5", "1"},                // the comma separates but does nothing
        {"1,000+5", "6"},            // so the operand after it is lost
        {"16777217+0", "16777216"},  // single precision
        {"0.1+0.2", "0.3"},          // written from the float, not the widened double
        {"abc+2", "2"},
        {" 5 + 3 ", "8"},
        {"-5*0", "0"},  // negative zero is written as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldCalc(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result)) << c.typed;
}

TEST(FieldCalc, NeverWritesInfinityNotANumberOrAnExponent)
{
    // A division by zero or an overflow would otherwise be written as a text
    // that reads back as something else: "inf" reads 0, and an exponent's
    // sign splits the text at the next evaluation.
    for (const char* typed : {"10/0", "0/0", "-10/0", "1e30*1e30", "10/0-5"})
        EXPECT_EQ(fieldCalc(QString::fromLatin1(typed)), QStringLiteral("0")) << typed;

    // Very large and very small finite values come out in plain digits and
    // read back to the same single-precision value.
    for (const char* typed : {"3e38+0", "1/3000000", "1e-30+0"}) {
        const QString r = fieldCalc(QString::fromLatin1(typed));
        EXPECT_FALSE(r.contains(u'e') || r.contains(u'E')) << typed << " -> " << r.toStdString();
        EXPECT_EQ(fieldCalc(r), r) << "evaluating the result again changes nothing";
    }
    const QString big = fieldCalc(QStringLiteral("3e38+0"));
    EXPECT_EQ(static_cast<float>(quillora::readNumber(big)), 3e38f);
}
