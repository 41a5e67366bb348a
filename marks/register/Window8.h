#pragma once
// The register-mark settings window "中綴じ鞍レジスターマーク": its widgets,
// built from its control table and bound to the window-free behaviour. One
// window at a time (its owner keeps it in a QPointer and opens it with
// FormWindow::showSingle; it is deleted when closed), a window-modal dialog
// over the main window like the other settings windows: centred over it,
// with close and minimise buttons and no maximise button. Return, Enter and
// Escape press no button.

#include "marks/register/Window8Behaviour.h"
#include "ui/forms/FormWindow.h"

namespace quillora::Window8 {

class Window : public FormWindow {
    Q_OBJECT
public:
    Window(Session& session, LayoutBridge& bridge, QWidget* parent = nullptr);

    Behaviour& behaviour() { return behaviour_; }

    // Closing the window by its close box counts as キャンセル.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tell(const QString& text);
    void inform(const QString& text);
    void pressOk();
    void pressCancel();

    Behaviour behaviour_;
    bool handled_ = false;  // OK or キャンセル already decided the closing
};

}  // namespace quillora::Window8
