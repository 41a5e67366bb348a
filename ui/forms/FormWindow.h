#pragma once
// The one shape of a window built from a control table. A window X is made
// of three parts (see "How to add a new window" in the README):
//
//   XForm.h       namespace X::names (the controls' ControlName constants),
//                 X::table() (the control table), the title and size;
//   XBehaviour.h  class X::Behaviour, window-free, on a FormModel filled from
//                 X::table(), reached by model(); it tells the operator
//                 things through the MessageSink it is given;
//   X.h           class X::Window, a FormWindow: it builds the widgets with
//                 build(), binds the buttons to the behaviour and places
//                 itself; nothing else.
//
// FormWindow owns the built widgets and the binder between them and the
// model, and destroys the binder first. It shows messages one way
// (showMessage), tells a handler that fails there (the binder's, and the
// window's own connections made with guard()), and keeps one window at a
// time where the window asks for it (showSingle).

#include "form_model/FormModel.h"
#include "form_model/MessageSink.h"
#include "ui/forms/FormBinder.h"
#include "ui/forms/FormBuilder.h"
#include "ui/forms/HandlerGuard.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

namespace quillora {

// A modal message box with one OK button and `icon` over `over` (or, without
// one, over no window); returns when the operator has closed it.
void showMessageBox(QWidget* over, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);

// Where a message about `widget` shows: the message of the window it stands
// in when that is a FormWindow, else a message box over that window.
MessageSink messagesOver(QWidget* widget);

class FormWindow : public QDialog {
    Q_OBJECT
public:
    ~FormWindow() override;

    // The controls by their names: controls().get<QPushButton>(X::names::PushButton1).
    const FormWidgets& controls() const { return controls_; }

    // Shows `text` over this window and waits for it: a message box with
    // `icon`, unless `messages` is set (tests record the text instead).
    void showMessage(const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);
    MessageSink messages;

    // The window in `slot` brought to the front, or, when the slot is empty
    // (never opened, or closed and deleted), a new one made by `make` and
    // shown. The slot is a QPointer, so a window that deletes itself on
    // closing empties it.
    template <class W, class Make>
    static W* showSingle(QPointer<W>& slot, Make&& make)
    {
        if (!slot)
            slot = make();
        slot->show();
        slot->raise();
        slot->activateWindow();
        return slot.data();
    }

protected:
    FormWindow(QWidget* parent, Qt::WindowFlags flags);

    // Builds the widgets of `table` into this window and binds them to
    // `model`, which must live as long as the window shows. Called once,
    // from the constructor of the window class.
    void build(const ControlTable& table, FormModel& model, const FormBuildOptions& options = {});

    // The binder of build(): push-button actions are given here.
    FormBinder& binder() { return *binder_; }

    // A handler of the window's own connect() calls (lists, links), run
    // guarded: a failure shows as this window's message.
    template <class Handler>
    auto guard(Handler handler)
    {
        return guardedSlot([this](const QString& text) { showMessage(text); }, std::move(handler));
    }

    // What Return, Enter and Escape do in the window, set once from its
    // constructor.
    enum class Keys {
        // A dialog's: Return and Enter press the default button, Escape
        // closes the window as its cancel button would (reject()).
        Dialog,
        // Return and Enter press the default button; Escape does nothing,
        // for a window none of whose buttons is the cancel button.
        NoCancel,
        // Return, Enter and Escape do nothing, for a window with neither a
        // default nor a cancel button.
        NoButton,
    };
    void setKeys(Keys keys) { keys_ = keys; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    FormWidgets controls_;
    std::unique_ptr<FormBinder> binder_;
    Keys keys_ = Keys::Dialog;
};

}  // namespace quillora
