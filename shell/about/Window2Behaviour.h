#pragma once
// What the About window does, without widgets: the version text at opening,
// the link colours under the mouse, opening an address through the one
// opener, and "Close".

#include "ui/forms/FormModel.h"

#include <functional>
#include <map>

namespace quillora {

struct MakerAddresses;

class Window2Behaviour {
public:
    using Opener = std::function<void(const QString& address)>;

    // Fills the link labels with the maker's addresses (empty when the build
    // names none).
    Window2Behaviour(FormModel& model, const MakerAddresses& addresses, Opener open);

    void Event_Open(const QString& myVersion);
    void PushButton1_Action();

    // The link labels StaticText1 and StaticText2.
    void mouseEnter(const QString& link);
    void mouseExit(const QString& link);
    bool mouseDown(const QString& link);  // takes the press, so its release comes here
    void mouseUp(const QString& link);    // opens the label's address, wherever released

    unsigned colour(const QString& link) const;  // 0xRRGGBB

    std::function<void()> close;
    std::function<void(const QString& link, unsigned colour)> colourChanged;

private:
    void setColour(const QString& link, unsigned colour);

    FormModel& model_;
    Opener open_;
    std::map<QString, unsigned> colours_;
};

}  // namespace quillora
