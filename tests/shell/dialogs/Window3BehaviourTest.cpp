// What a run does to the progress window, headless: the labels through the
// model, the bar and the wheel through the pictures the window draws.

#include "shell/dialogs/Window3Behaviour.h"

#include <gtest/gtest.h>

using namespace quillora;
using namespace quillora::Window3::names;
using quillora::Window3::Behaviour;
using Pictures = Behaviour::Pictures;

TEST(Window3Behaviour, StartsInTheFirstPhase)
{
    Behaviour b;
    EXPECT_EQ(b.pictures(), (Pictures{.barVisible = false, .barValue = 0, .wheelVisible = true}));
    EXPECT_FALSE(b.model().visible(PageNum));
    EXPECT_TRUE(b.model().visible(StaticText1));
    EXPECT_TRUE(b.model().visible(StaticText2));
    EXPECT_EQ(b.model().text(PageNum), QString());
    EXPECT_EQ(b.model().text(StaticText2), QStringLiteral("面付け作業中..."));
}

TEST(Window3Behaviour, EachControlIsSwitchedWhereItLives)
{
    Behaviour b;
    int redrawn = 0;
    b.picturesChanged = [&] { ++redrawn; };

    // The placing phase, as the run switches it.
    b.setVisible(ProgressControl::ChasingArrows1, false);
    b.setVisible(ProgressControl::StaticText2, false);
    b.setVisible(ProgressControl::ProgressBar1, true);
    b.setVisible(ProgressControl::PageNum, true);
    b.setVisible(ProgressControl::StaticText1, true);
    b.setValue(38);
    b.setCounter(QStringLiteral("6/16"));

    EXPECT_EQ(b.pictures(), (Pictures{.barVisible = true, .barValue = 38, .wheelVisible = false}));
    EXPECT_EQ(redrawn, 3);  // the wheel, the bar shown, its value
    EXPECT_FALSE(b.model().visible(StaticText2));
    EXPECT_TRUE(b.model().visible(PageNum));
    EXPECT_EQ(b.model().text(PageNum), QStringLiteral("6/16"));

    // The same value again draws nothing new.
    b.setValue(38);
    b.setVisible(ProgressControl::ProgressBar1, true);
    EXPECT_EQ(redrawn, 3);
}
