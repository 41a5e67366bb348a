#pragma once
// What the About window does, without widgets: the version text at opening,
// the link colours under the mouse, opening an address through the one
// opener, and "Close".

#include "form_model/FormModel.h"
#include "shell/about/Window2Form.h"

#include <functional>
#include <map>

namespace quillora {
struct MakerAddresses;
}

namespace quillora::Window2 {

class Behaviour {
public:
    using Opener = std::function<void(const QString& address)>;

    // Fills the link labels with the maker's addresses (empty when the build
    // names none).
    Behaviour(const MakerAddresses& addresses, Opener open);

    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    void Event_Open(const QString& myVersion);
    void PushButton1_Action();

    // The link labels StaticText1 and StaticText2.
    void mouseEnter(const QString& link);
    void mouseExit(const QString& link);
    bool mouseDown(const QString& link);  // takes the press, so its release comes here
    void mouseUp(const QString& link);    // opens the label's address, wherever released

    unsigned colour(const QString& link) const;  // 0xRRGGBB

    // What the window does for it: close itself, and colour a link label.
    std::function<void()> close;
    std::function<void(const QString& link, unsigned colour)> colourChanged;

private:
    void setColour(const QString& link, unsigned colour);

    FormModel model_;
    Opener open_;
    std::map<QString, unsigned> colours_;
};

}  // namespace quillora::Window2
