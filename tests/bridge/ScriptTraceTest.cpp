/*
 * Checks the JSON trace lines. traceLine writes op, values and reply: reply is null when absent,
 * error appears only when given, texts are quoted and integers bare. TracingBridge wraps another
 * bridge and appends one such line per call to a file, including calls that throw. Given an empty
 * path, it writes nothing.
 */
#include "bridge/ScriptTrace.h"
#include "bridge/RecordingBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora;

TEST(ScriptTrace, LineFormat)
{
    EXPECT_EQ(traceLine("makerectangle", {QString("1"), QString("/abs/a.pdf"), std::int64_t{3}}, QString("0")),
              R"({"op": "makerectangle", "values": ["1", "/abs/a.pdf", 3], "reply": "0"})");
    EXPECT_EQ(traceLine("activate", {}, std::nullopt), R"({"op": "activate", "values": [], "reply": null})");
    // texts that need escaping stay valid JSON and read back unchanged
    const QString odd = QString::fromUtf8("Hei\tKaku\n\"q\" \\ 折\x01");
    const QString line = traceLine("AddText", {odd, std::int64_t{-7}}, QString(""), QString("boom"));
    QJsonParseError err;
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &err).object();
    ASSERT_EQ(err.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_EQ(o["op"].toString(), "AddText");
    EXPECT_EQ(o["values"].toArray()[0].toString(), odd);
    // The integer value stays a JSON number rather than a string.
    EXPECT_TRUE(o["values"].toArray()[1].isDouble());
    EXPECT_EQ(o["values"].toArray()[1].toInteger(), -7);
    EXPECT_EQ(o["reply"].toString(), "");
    EXPECT_EQ(o["error"].toString(), "boom");
}

TEST(ScriptTrace, TracingBridgeAppendsOneLinePerCall)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.jsonl");

    RecordingBridge inner;
    inner.queueError("swatch", "gone");
    TracingBridge bridge(inner, path);
    // The inner bridge has nothing queued for makeline34, so its default "0" is traced as the
    // reply.
    bridge.ScriptCall("makeline34",
                      {QString("1.5"), QString("2"), QString("3"), QString("4"), QString("0.2"), std::int64_t{2}});
    EXPECT_THROW(bridge.ScriptCall("swatch", {}), LayoutError);
    bridge.ScriptCall("activate", {});
    // The second wrapper shares the inner bridge but has an empty path.
    TracingBridge untraced(inner, QString());
    untraced.ScriptCall("makeline", {});  // no trace file: nothing written

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines and the empty rest after the last newline
    EXPECT_EQ(lines[0], R"({"op": "makeline34", "values": ["1.5", "2", "3", "4", "0.2", 2], "reply": "0"})");
    EXPECT_EQ(lines[1], R"({"op": "swatch", "values": [], "reply": null, "error": "gone"})");
    EXPECT_EQ(lines[2], R"({"op": "activate", "values": [], "reply": null})");
    EXPECT_TRUE(lines[3].isEmpty());
}
