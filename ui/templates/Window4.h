#pragma once
// The template list window 面付設定リスト: widgets only. It is built from its
// control table, its name field and buttons are bound to the behaviour's form
// model, and the list shows the behaviour's rows. Every decision is the
// behaviour's (TemplateList).
//
// The window has no close box; should the window manager close it all the
// same, that counts as 閉じる (and fails like it, leaving the window open,
// when the file cannot be written). Return and Escape press no button.

#include "ui/forms/FormBinder.h"
#include "ui/forms/FormBuilder.h"
#include "ui/templates/TemplateList.h"

#include <QWidget>

#include <memory>

class QTableWidget;

namespace quillora {

class Window4 : public QWidget {
    Q_OBJECT
public:
    // A window over `parent` (the main window), hidden until the behaviour
    // shows it.
    Window4(TemplateList& list, QWidget* parent);
    ~Window4() override;

    QTableWidget* listBox() const { return listBox_; }
    const FormWidgets& controls() const { return controls_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showRows();
    void showSelection();
    void showShown();

    TemplateList& list_;
    QTableWidget* listBox_ = nullptr;
    FormWidgets controls_;
    std::unique_ptr<FormBinder> binder_;
    bool showing_ = false;  // the window, not the operator, moves the list
};

}  // namespace quillora
