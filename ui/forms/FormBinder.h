#pragma once
// Keeps a form's widgets and its FormModel in step, both ways: an operator's
// edit goes into the model (which notifies the window's behaviour class) and
// every change of the model, by code or by the operator, shows in the
// widgets. Only operator signals are connected (textEdited, clicked,
// activated), never the ones a programmatic change emits, so the model's own
// changes cannot echo back. Every one of them runs guarded (HandlerGuard.h):
// a handler that fails, a button's action or a listener of the model, is
// told and the control shows the model's value again.

#include "form_model/FormModel.h"
#include "form_model/MessageSink.h"
#include "ui/forms/FormBuilder.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quillora {

class FormBinder : public QObject {
    Q_OBJECT
public:
    // Binds every widget of `widgets` that the model has a control of, and
    // shows the model's present values. Runs no handler.
    FormBinder(FormModel& model, const FormWidgets& widgets, QObject* parent = nullptr);
    ~FormBinder() override;

    // A push button's action.
    void onClicked(const QString& name, std::function<void()> action);

    // Called when the operator chooses the row a pop-up menu already shows
    // (the model does not change, so no listener hears of it).
    std::function<void(const QString& name)> menuReselected;

    // Where a failing handler is told. Left empty: the message of the window
    // the control stands in (messagesOver, FormWindow.h).
    MessageSink failureMessages;

    // Shows the model's values in every bound widget; runs no handler.
    void showAll();

    // Runs the operator's use of control `name` guarded; for uses the
    // binder does not connect itself (a key, the focus leaving a field).
    // Returns false when the handler failed: it was told, and the control
    // shows the model's value again.
    bool run(const QString& name, const std::function<void()>& handler);

private:
    void show(const QString& name, SettingChange what);
    void showControl(const QString& name);

    FormModel& model_;
    std::weak_ptr<const void> modelAlive_;
    FormWidgets widgets_;
    int subscription_ = 0;
};

}  // namespace quillora
