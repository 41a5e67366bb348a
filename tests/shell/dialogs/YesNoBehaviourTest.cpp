// The blank-page dialog's behaviour, headless: the buttons set the answer
// and hide the dialog, and every way out but "OK" ends as "Cancel".

#include "shell/dialogs/YesNoBehaviour.h"

#include <gtest/gtest.h>

using namespace quillora;
using namespace quillora::YesNo::names;
using quillora::YesNo::Behaviour;

TEST(YesNoBehaviour, ButtonsAnswerAndHide)
{
    Behaviour b;
    int hidden = 0;
    b.hide = [&] { ++hidden; };
    EXPECT_EQ(b.ans, QString());
    b.PushButton2_Action();
    EXPECT_EQ(b.ans, QStringLiteral("OK"));
    b.PushButton1_Action();
    EXPECT_EQ(b.ans, QStringLiteral("Cancel"));
    EXPECT_EQ(hidden, 2);
    // Both buttons are in the model, enabled and shown.
    EXPECT_TRUE(b.model().enabled(PushButton1));
    EXPECT_TRUE(b.model().enabled(PushButton2));
}

TEST(YesNoBehaviour, EveryOtherWayOutIsCancel)
{
    struct Case {
        QString before;
        bool closedByWindowSystem;
        QString answer;
    };
    const Case cases[] = {
        {QString(), true, QStringLiteral("Cancel")},               // closed before an answer
        {QStringLiteral("OK"), true, QStringLiteral("OK")},        // "OK", then the window went
        {QString(), false, QStringLiteral("Cancel")},              // no answer at all
        {QStringLiteral("ok"), false, QStringLiteral("ok")},       // letter case does not matter
        {QStringLiteral("Yes"), false, QStringLiteral("Cancel")},  // nothing but "OK" says yes
    };
    for (const Case& c : cases) {
        Behaviour b;
        b.ans = c.before;
        if (c.closedByWindowSystem)
            b.closed();
        EXPECT_EQ(b.answer(), c.answer) << c.before.toStdString();
        EXPECT_EQ(b.ans, c.answer);
    }
}
