#pragma once
// What an imposition run does to the progress window, without widgets:
// which of its five controls show, the bar's value and the page counter.
// The labels' texts and visibility live in the model; the bar and the wheel
// are pictures the window draws, so their state is kept here.

#include "form_model/FormModel.h"
#include "run/RunUi.h"
#include "shell/dialogs/Window3Form.h"

#include <functional>

namespace quillora::Window3 {

class Behaviour {
public:
    struct Pictures {
        bool barVisible = false;
        int barValue = 0;  // of 100
        bool wheelVisible = true;
        bool operator==(const Pictures&) const = default;
    };

    Behaviour();

    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    void setVisible(ProgressControl control, bool visible);
    void setValue(int percent);
    void setCounter(const QString& text);

    const Pictures& pictures() const { return pictures_; }

    // What the window does for it: shows pictures() again.
    std::function<void()> picturesChanged;

private:
    void setPictures(const Pictures& pictures);

    FormModel model_;
    Pictures pictures_;
};

}  // namespace quillora::Window3
