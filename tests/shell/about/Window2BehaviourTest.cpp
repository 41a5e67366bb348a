// The About window's behaviour, headless: the version at opening, the link
// colours, and every address opened through the one opener.

#include "shell/about/Window2Behaviour.h"
#include "shell/about/Window2Form.h"
#include "shell/update/UpdateCheck.h"

#include <gtest/gtest.h>

using namespace quillora;
using namespace quillora::Window2;
using namespace quillora::Window2::names;

namespace {

// The behaviour's opener appends each address to `opened`, so every test sees exactly what would
// have been opened. Declaration order matters: `behaviour` is built before `model` is bound to its
// form model. Swapping those two members would dereference an empty pointer. `opened` is declared
// first, so it outlives the behaviour whose lambda writes into it.
struct About {
    QStringList opened;
    std::unique_ptr<Behaviour> behaviour;
    FormModel& model;

    explicit About(const MakerAddresses& addresses)
        : behaviour(std::make_unique<Behaviour>(addresses, [this](const QString& a) { opened << a; })),
          model(behaviour->model())
    {
    }
};

// The mail address has no scheme here; the link label and the opener receive it with "mailto:"
// added.
MakerAddresses maker()
{
    MakerAddresses a;
    a.webSite = QStringLiteral("https://www.example.jp/");
    a.mailAddress = QStringLiteral("support@example.jp");
    return a;
}

}  // namespace

TEST(Window2Behaviour, OpeningShowsTheRunningVersion)
{
    About about(maker());
    // Before Event_Open the label keeps the text the form starts with. Event_Open replaces it with
    // the string passed in, taken as it is.
    EXPECT_EQ(about.model.text(StaticText3), QStringLiteral("PDFQuillora OS X Ver.2.0.3"));
    about.behaviour->Event_Open(QStringLiteral("PDFQuillora OS X 2.5.3"));
    EXPECT_EQ(about.model.text(StaticText3), QStringLiteral("PDFQuillora OS X 2.5.3"));
}

TEST(Window2Behaviour, LinksShowAndOpenTheirAddresses)
{
    About about(maker());
    EXPECT_EQ(about.model.text(StaticText1), QStringLiteral("https://www.example.jp/"));
    EXPECT_EQ(about.model.text(StaticText2), QStringLiteral("mailto:support@example.jp"));
    // A press takes the click; the release opens wherever it happens.
    for (const ControlName& link : {StaticText1, StaticText2}) {
        // mouseDown returns true to claim the press, so the later mouseUp on the same link opens
        // it.
        EXPECT_TRUE(about.behaviour->mouseDown(link));
        about.behaviour->mouseUp(link);
    }
    EXPECT_EQ(about.opened,
              (QStringList{QStringLiteral("https://www.example.jp/"), QStringLiteral("mailto:support@example.jp")}));
}

// With both addresses empty the labels stay empty, and a release on either link never calls the
// opener with an empty address.
TEST(Window2Behaviour, WithoutAddressesTheLinksAreEmptyAndOpenNothing)
{
    About about(MakerAddresses{});
    EXPECT_EQ(about.model.text(StaticText1), QString());
    EXPECT_EQ(about.model.text(StaticText2), QString());
    about.behaviour->mouseUp(StaticText1);
    about.behaviour->mouseUp(StaticText2);
    EXPECT_TRUE(about.opened.isEmpty());
}

// colourChanged reports only changes: the starting blue is never reported, and closing reports
// nothing. Colours belong to one Behaviour, so a fresh one starts blue whatever the last one ended
// on.
TEST(Window2Behaviour, LinkColoursFollowTheMouseAndANewWindowStartsBlue)
{
    QStringList changes;
    {
        About about(maker());
        about.behaviour->colourChanged = [&](const QString& link, unsigned c) {
            // Each change is formatted as six zero-padded hex digits, so a change to linkRed shows
            // up as "ff0000".
            changes << QStringLiteral("%1 %2").arg(link).arg(c, 6, 16, QLatin1Char('0'));
        };
        EXPECT_EQ(about.behaviour->colour(StaticText1), linkBlue);
        about.behaviour->mouseEnter(StaticText1);
        EXPECT_EQ(about.behaviour->colour(StaticText1), linkRed);
        EXPECT_EQ(about.behaviour->colour(StaticText2), linkBlue);
        about.behaviour->mouseExit(StaticText1);
        about.behaviour->mouseEnter(StaticText2);
        EXPECT_EQ(about.behaviour->colour(StaticText2), linkRed);
        int closed = 0;
        about.behaviour->close = [&] { ++closed; };
        // The Close button's action calls the `close` hook once.
        about.behaviour->PushButton1_Action();
        EXPECT_EQ(closed, 1);
    }
    EXPECT_EQ(changes, (QStringList{QStringLiteral("StaticText1 ff0000"), QStringLiteral("StaticText1 0000ff"),
                                    QStringLiteral("StaticText2 ff0000")}));
    About next(maker());
    EXPECT_EQ(next.behaviour->colour(StaticText1), linkBlue);
    EXPECT_EQ(next.behaviour->colour(StaticText2), linkBlue);
}
