#pragma once
// The template list window 面付設定リスト: widgets only. It is built from its
// control table, its name field and buttons are bound to the behaviour's form
// model, and the list shows the behaviour's rows. Every decision is the
// behaviour's. Built once by its owner and only hidden between showings, so
// that its rows, selection and name stay.
//
// The window has no close box; should the window manager close it all the
// same, that counts as 閉じる (and fails like it, leaving the window open,
// when the file cannot be written). Return and Escape press no button.

#include "ui/forms/FormWindow.h"
#include "ui/templates/Window4Behaviour.h"

class QTableWidget;

namespace quillora::Window4 {

class Window : public FormWindow {
    Q_OBJECT
public:
    // A window over `parent` (the main window), hidden until the behaviour
    // shows it.
    Window(Session& session, QWidget* parent, Services services = {});
    ~Window() override;

    Behaviour& behaviour() { return behaviour_; }
    QTableWidget* listBox() const { return listBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tell(const QString& text);
    void showRows();
    void showSelection();
    void showShown();

    Behaviour behaviour_;
    QTableWidget* listBox_ = nullptr;
    bool showing_ = false;  // the window, not the operator, moves the list
};

}  // namespace quillora::Window4
