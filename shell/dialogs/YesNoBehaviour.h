#pragma once
// What the blank-page dialog does, without widgets: its answer `ans` and
// the two buttons, which set the answer and hide the dialog. Every way out
// but "OK" answers "Cancel".

#include "form_model/FormModel.h"
#include "shell/dialogs/YesNoForm.h"

#include <functional>

namespace quillora::YesNo {

class Behaviour {
public:
    Behaviour();

    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    // "OK", "Cancel", or empty before the dialog has been answered.
    QString ans;

    void PushButton1_Action();  // "Cancel"
    void PushButton2_Action();  // "OK"
    // Closed by the window system: no blank pages without an "OK".
    void closed();
    // The answer once the dialog is gone: "OK" when it was "OK" in any
    // letter case, else "Cancel"; kept in `ans` too.
    QString answer();

    // What the window does for it: hide itself.
    std::function<void()> hide;

private:
    FormModel model_;
};

}  // namespace quillora::YesNo
