#pragma once
// The register-mark settings window "中綴じ鞍レジスターマーク": its widgets,
// built from its control table and bound to the window-free behaviour. One
// window at a time, a window-modal dialog over the main window like the
// other settings windows: centred over it, with close and minimise buttons
// and no maximise button. Return, Enter and Escape press no button.

#include "marks/register/Window8Logic.h"
#include "ui/forms/FormBinder.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Window8 {

class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent = nullptr);
    ~Dialog() override;

    // Shows the one window, building it when none is open; an open window
    // is only brought to the front.
    static Dialog* Show(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent = nullptr);
    // The open window, or nullptr.
    static Dialog* instance();

    Logic& logic() { return logic_; }
    const quillora::FormWidgets& widgets() const { return widgets_; }

    // Shows a message over the window and waits for it (a message box by
    // default; tests record it instead). A swatch list that fails while the
    // window opens is shown this way once the window is on screen.
    std::function<void(const QString& text)> showMessage;

    // Closing the window by its close box counts as キャンセル.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressOk();
    void pressCancel();
    void refillColours();

    Logic logic_;
    quillora::FormWidgets widgets_;
    // Destroyed before logic_, whose form it leaves on destruction.
    std::unique_ptr<quillora::FormBinder> binder_;
    bool handled_ = false;  // OK or キャンセル already decided the closing
};

// The register-mark box of the settings tab changed: the window opens while
// no bar colour has been chosen, whether the box was ticked or unticked.
void naktojiregi_Action(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent);
// Its 設定 button: the window opens every time.
void PushButton16_Action(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent);

}  // namespace Window8
