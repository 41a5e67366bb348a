/*
 * Checks inddCountPage and inddversion against a RecordingBridge: how the page-count reply is read
 * and what the single inddPage call carries. It also checks that bridge errors reach the caller as
 * LayoutError, and that the running check follows the bridge's running state without sending an
 * operation.
 */
#include "bridge/LayoutQueries.h"
#include "bridge/RecordingBridge.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quillora;

TEST(LayoutQueries, PageCountReadsTheTextBeforeTheFirstColon)
{
    struct Case {
        const char* reply;
        std::int64_t count;
    };
    // The text before the first colon is read as a number and cut toward zero: "3.7" gives 3,
    // "-0.9" gives 0, "1e3" gives 1000, "5 pages" gives 5, and text with no leading number gives
    // 0.
    const Case cases[] = {
        {"12:anything", 12}, {"12", 12}, {"3.7", 3}, {"", 0},     {":12", 0}, {"0", 0},       {"abc", 0},
        {"12:3:4", 12},      {" 7 ", 7}, {"0.9", 0}, {"-0.9", 0}, {"-3", -3}, {"5 pages", 5}, {"1e3", 1000},
    };
    for (const auto& c : cases) {
        RecordingBridge bridge;
        bridge.queueReply("inddPage", QString::fromUtf8(c.reply));
        EXPECT_EQ(PDFAnalyze::inddCountPage(bridge, "/docs/book.indd"), c.count) << c.reply;
    }
}

TEST(LayoutQueries, PageCountSendsOneAbsolutePath)
{
    RecordingBridge bridge;
    bridge.queueReply("inddPage", "4");
    PDFAnalyze::inddCountPage(bridge, "relative/Book.INDD");
    ASSERT_EQ(bridge.calls().size(), 1u);
    const auto& call = bridge.calls()[0];
    EXPECT_EQ(call.operation, "inddPage");
    ASSERT_EQ(call.values.size(), 1u);
    EXPECT_FALSE(call.isInteger(0));
    // The relative path is made absolute against the current directory and sent as text, not as an
    // integer.
    EXPECT_EQ(call.text(0), QDir::current().absoluteFilePath("relative/Book.INDD"));
}

TEST(LayoutQueries, ErrorsPassToTheCaller)
{
    RecordingBridge bridge;
    bridge.queueError("inddPage", "cannot read");
    EXPECT_THROW(PDFAnalyze::inddCountPage(bridge, "/a.indd"), LayoutError);

    // A failing running check raises LayoutError too.
    bridge.setRunningError("no host");
    EXPECT_THROW(inddversion(bridge), LayoutError);
}

TEST(LayoutQueries, RunningCheckFollowsTheBackend)
{
    RecordingBridge bridge;
    EXPECT_TRUE(inddversion(bridge));
    bridge.setRunning(false);
    EXPECT_FALSE(inddversion(bridge));
    EXPECT_EQ(bridge.runningChecks(), 2);
    EXPECT_TRUE(bridge.calls().empty());  // the check runs no operation
}
