/*
 * Checks RecordingBridge. Queued replies and errors for an operation are used in order, then its
 * default. Every call is recorded with its values and whether it raised. A responder, or a
 * per-operation default reply, can answer instead.
 */
#include "bridge/RecordingBridge.h"

#include <gtest/gtest.h>

using namespace quillora;

TEST(RecordingBridge, RecordsValuesAndAnswersInOrder)
{
    RecordingBridge bridge;
    bridge.queueReply("makeline", "1");
    bridge.queueReply("makeline", "2.5");
    bridge.queueError("makeline", "script failed");

    // makedocu has no queued reply and answers "true"; makeline answers "0" once its queue is used
    // up; activate answers empty.
    EXPECT_EQ(bridge.ScriptCall("makedocu", {QString("420"), QString("297"), QString("2"),
                                             QString("10"), QString("10"), QString("10")}),
              "true");
    EXPECT_EQ(bridge.ScriptCall("makeline", {QString("1"), std::int64_t{2}}), "1");
    EXPECT_EQ(bridge.ScriptCall("makeline", {}), "2.5");
    EXPECT_THROW(bridge.ScriptCall("makeline", {}), LayoutError);
    EXPECT_EQ(bridge.ScriptCall("makeline", {}), "0");  // queue used up: default
    EXPECT_EQ(bridge.ScriptCall("activate", {}), "");

    // The call that threw is recorded as well, so makeline appears four times.
    EXPECT_EQ(bridge.operations(),
              QStringList({"makedocu", "makeline", "makeline", "makeline", "makeline", "activate"}));
    const auto lines = bridge.callsOf("makeline");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].texts(), QStringList({"1", "2"}));
    EXPECT_FALSE(lines[0].isInteger(0));
    EXPECT_TRUE(lines[0].isInteger(1));
    // The third makeline call met the queued error and is marked as raised.
    EXPECT_TRUE(lines[2].raised);
    EXPECT_EQ(bridge.count("makeline"), 4);
}

TEST(RecordingBridge, ResponderAndDefaults)
{
    RecordingBridge bridge;
    bridge.setResponder([](const QString& op, const ScriptValues& values) -> std::optional<QString> {
        if (op == "makerectangle" && !values.empty() && std::get<QString>(values[0]) == "2")
            return QString("1");
        return std::nullopt;
    });
    bridge.setDefaultReply("makedocu", "false");
    // The responder answers only makerectangle with a first value of "2". Here it returns
    // std::nullopt, so the call falls back to makerectangle's default "0".
    EXPECT_EQ(bridge.ScriptCall("makerectangle", {QString("1")}), "0");
    EXPECT_EQ(bridge.ScriptCall("makerectangle", {QString("2")}), "1");
    EXPECT_EQ(bridge.ScriptCall("makedocu", {}), "false");
    EXPECT_EQ(bridge.ScriptCall("swatch", {}), RecordingBridge::defaultSwatchReply());
}
