#include "shell/about/Window2Behaviour.h"

#include "shell/about/Window2Form.h"
#include "shell/update/UpdateCheck.h"

namespace quillora {

using namespace Window2Form;

Window2Behaviour::Window2Behaviour(FormModel& model, const MakerAddresses& addresses, Opener open)
    : model_(model), open_(std::move(open))
{
    model_.setText(StaticText1, addresses.webSite);
    model_.setText(StaticText2, addresses.mailLink());
    colours_[StaticText1] = linkBlue;
    colours_[StaticText2] = linkBlue;
}

void Window2Behaviour::Event_Open(const QString& myVersion) { model_.setText(StaticText3, myVersion); }

void Window2Behaviour::PushButton1_Action()
{
    if (close)
        close();
}

void Window2Behaviour::mouseEnter(const QString& link) { setColour(link, linkRed); }

void Window2Behaviour::mouseExit(const QString& link) { setColour(link, linkBlue); }

bool Window2Behaviour::mouseDown(const QString&) { return true; }

void Window2Behaviour::mouseUp(const QString& link)
{
    const QString address = model_.text(link);
    if (!address.isEmpty() && open_)
        open_(address);
}

unsigned Window2Behaviour::colour(const QString& link) const { return colours_.at(link); }

void Window2Behaviour::setColour(const QString& link, unsigned colour)
{
    unsigned& held = colours_.at(link);
    if (held == colour)
        return;
    held = colour;
    if (colourChanged)
        colourChanged(link, colour);
}

}  // namespace quillora
