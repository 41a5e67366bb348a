#include "bridge/ReplyRule.h"

#include <gtest/gtest.h>

using namespace quillora;

TEST(ReplyRule, ReplyValues)
{
    struct Case {
        const char* reply;
        double value;
    };
    const Case cases[] = {
        {"", 0},
        {"  ", 0},
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"0.5", 0.5},
        {"-1", -1},
        {" 0\n", 0},
        // garbled replies are failures, never successes
        {"error", 1},
        {"0 pages", 1},
        {"nan", 1},
        {"inf", 1},
        {"true", 1},
        {"1e999", 1},
        {"-1e999", 1},
        // a number too small to hold is 0, not a failure
        {"1e-999", 0},
        {"0e999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replyValue(QString::fromUtf8(c.reply)), c.value) << c.reply;
}

TEST(ReplyRule, FractionIsDroppedAfterEveryAddition)
{
    ReplySum s;
    for (const char* r : {"0.5", "0.5", "0.9"})
        s.add(r);
    EXPECT_EQ(s.value(), 0);  // never reaches 1: each addition truncates
    EXPECT_TRUE(s.okExactlyZero());
    s.add("1.5");
    EXPECT_EQ(s.value(), 1);
    EXPECT_FALSE(s.okAtMostZero());
    s.add("-2");
    EXPECT_EQ(s.value(), -1);
    EXPECT_TRUE(s.okAtMostZero());
    EXPECT_FALSE(s.okExactlyZero());
    s.add("-0.5");  // -1.5 truncates toward zero
    EXPECT_EQ(s.value(), -1);
}
