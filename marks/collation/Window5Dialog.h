#pragma once
// The collation-mark settings window "背丁設定" as widgets: built from its
// control table and bound to the window-free logic, which decides
// everything. A sheet over the main window, 400 × 210, with no close button
// and no default or cancel button: only 設定 and キャンセル leave it.

#include "marks/collation/Window5Logic.h"
#include "ui/forms/FormBuilder.h"

#include <QDialog>

namespace quillora {
class FormBinder;
}

namespace Window5 {

class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(Logic& logic, QWidget* parent = nullptr);

    const quillora::FormWidgets& controls() const { return widgets_; }

    // Closing by the window manager counts as キャンセル.
    void reject() override;

protected:
    // Return, Enter and Escape press nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Logic& logic_;
    quillora::FormWidgets widgets_;
    quillora::FormBinder* binder_ = nullptr;
};

}  // namespace Window5
