// The guard every operator's handler runs in: what the operator is told for
// each kind of failure, and that nothing goes further.

#include "ui/forms/HandlerGuard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace quillora;

namespace {

// Not derived from std::exception, so the guard has to catch more than standard errors and still
// report the fallback cause for this case.
struct NotAStandardError {};

}  // namespace

TEST(HandlerGuard, TellsTheCauseUnderOneFirstLine)
{
    // Each case pairs a handler that throws with the cause that should appear on the second line
    // of the single message.
    const struct {
        const char* what;
        std::function<void()> fail;
        QString cause;
    } cases[] = {
        {"own text", [] { throw std::runtime_error("スウォッチを取得できません。"); }, "スウォッチを取得できません。"},
        {"text with a line end", [] { throw std::runtime_error("書けません。\n"); }, "書けません。"},
        {"out of memory", [] { throw std::bad_alloc(); }, "メモリが足りなくなりました。"},
        {"no text", [] { throw std::runtime_error(" "); }, "原因のわからないエラーが起きました。"},
        {"no standard error", [] { throw NotAStandardError(); }, "原因のわからないエラーが起きました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList told;
        // The sink records each message it receives, so one failed handler has to give exactly one
        // entry, and runGuarded returns false instead of letting the exception out.
        EXPECT_FALSE(runGuarded([&](const QString& text) { told << text; }, c.fail));
        // The cause follows the fixed first line. A trailing line end is dropped ("書けません。\n" gives
        // "書けません。"), and text that is only a space falls back to the unknown-error cause.
        EXPECT_EQ(told, QStringList{QStringLiteral("操作を完了できませんでした。\n") + c.cause});
    }
}

TEST(HandlerGuard, AHandlerThatEndsWellTellsNothing)
{
    QStringList told;
    int runs = 0;
    // A handler that finishes runs once, makes runGuarded return true and sends nothing to the
    // sink.
    EXPECT_TRUE(runGuarded([&](const QString& text) { told << text; }, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(told.isEmpty());
    // Nobody to tell: the failure still goes no further.
    EXPECT_FALSE(runGuarded({}, [] { throw std::runtime_error("x"); }));
}

TEST(HandlerGuard, ASlotTakesTheSignalsArgumentsOrNone)
{
    QStringList told;
    const MessageSink tell = [&](const QString& text) { told << text; };
    QString dropped;
    int pressed = 0;
    auto drop = guardedSlot(tell, [&](const QStringList& files) { dropped = files.join(','); });
    // A callable that takes no arguments still fits a signal that sends some: press(true) below
    // drops the bool.
    auto press = guardedSlot(tell, [&] { ++pressed; });
    auto fail = guardedSlot(tell, [](int) { throw std::runtime_error("止まりました。"); });
    drop(QStringList{"a.pdf", "b.pdf"});
    press(true);  // a button's clicked(bool)
    // The exception stays inside the slot. The test goes on, and the only message is the one that
    // names this failure.
    fail(3);
    EXPECT_EQ(dropped, "a.pdf,b.pdf");
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(told, QStringList{QStringLiteral("操作を完了できませんでした。\n止まりました。")});
}
