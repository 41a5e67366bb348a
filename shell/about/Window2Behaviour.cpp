/*
 * Keeps the About window's state without widgets: the model holds the link and version texts, and
 * colours_ holds each link's current colour. Widget events arrive as calls that change this state
 * and report back through close and colourChanged.
 */
#include "shell/about/Window2Behaviour.h"

#include "shell/update/UpdateCheck.h"

namespace quillora::Window2 {

using namespace names;

Behaviour::Behaviour(const MakerAddresses& addresses, Opener open) : open_(std::move(open))
{
    model_.addFromTable(table());
    model_.setText(StaticText1, addresses.webSite);
    model_.setText(StaticText2, addresses.mailLink());
    colours_[StaticText1] = linkBlue;
    colours_[StaticText2] = linkBlue;
}

void Behaviour::Event_Open(const QString& myVersion) { model_.setText(StaticText3, myVersion); }

void Behaviour::PushButton1_Action()
{
    if (close)
        close();
}

void Behaviour::mouseEnter(const QString& link) { setColour(link, linkRed); }

void Behaviour::mouseExit(const QString& link) { setColour(link, linkBlue); }

bool Behaviour::mouseDown(const QString&) { return true; }

void Behaviour::mouseUp(const QString& link)
{
    const QString address = model_.text(link);
    // An empty address, as when the build names no site or mail, opens nothing.
    if (!address.isEmpty() && open_)
        open_(address);
}

unsigned Behaviour::colour(const QString& link) const { return colours_.at(link); }

void Behaviour::setColour(const QString& link, unsigned colour)
{
    // at() throws std::out_of_range for any name other than the two links the constructor
    // coloured.
    unsigned& held = colours_.at(link);
    if (held == colour)
        return;
    held = colour;
    if (colourChanged)
        colourChanged(link, colour);
}

}  // namespace quillora::Window2
