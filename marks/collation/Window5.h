#pragma once
// The collation-mark settings window "背丁設定" as widgets: built from its
// control table and bound to the window-free behaviour, which decides
// everything. A sheet over the main window, 400 × 210, with no close button
// and no default or cancel button: only 設定 and キャンセル leave it. Built
// once by its owner and only hidden between showings, so that what was typed
// stays.

#include "marks/collation/Window5Behaviour.h"
#include "ui/forms/FormWindow.h"

namespace quillora::Window5 {

class Window : public FormWindow {
    Q_OBJECT
public:
    Window(Session& session, LayoutBridge& bridge, QWidget* parent = nullptr);

    // The window's handlers; the settings tab's box and button reach the
    // window through it (setyou_Action, PushButton12_Action).
    Behaviour& behaviour() { return behaviour_; }

    // Closing by the window manager counts as キャンセル.
    void reject() override;

private:
    Behaviour behaviour_;
};

}  // namespace quillora::Window5
