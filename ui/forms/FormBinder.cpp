/*
 * Links each widget of a built form that the model has a control of to that model and keeps the
 * two in step. Operator signals are connected in the constructor, and every handler goes through
 * run(). run() reports a failure through runGuarded and then re-shows the control from the model.
 * The model's change notices reach show(), which writes one aspect of one widget with its signals
 * blocked. The destructor removes the subscription only while the lifetime token says the model
 * still exists.
 */
#include "ui/forms/FormBinder.h"

#include "ui/forms/FormWindow.h"
#include "ui/forms/HandlerGuard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace quillora {

FormBinder::FormBinder(FormModel& model, const FormWidgets& widgets, QObject* parent)
    : QObject(parent), model_(model), modelAlive_(model.lifetime()), widgets_(widgets)
{
    // The widgets are filled from the model before any signal is connected, so this first fill
    // runs no handler.
    showAll();
    for (auto it = widgets_.all().cbegin(); it != widgets_.all().cend(); ++it) {
        const QString name = it.key();
        // Widgets the model has no control of stay unbound; push buttons fall through every branch
        // and are bound by onClicked instead.
        if (!model_.has(name))
            continue;
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            connect(e, &QLineEdit::textEdited, this,
                    [this, name](const QString& text) { run(name, [&] { model_.setText(name, text); }); });
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            connect(r, &QRadioButton::clicked, this, [this, name, r] {
                run(name, [&] {
                    model_.setChecked(name, true);
                    // Blocked because the button's state is set back to the model's value here,
                    // and that should emit nothing.
                    const QSignalBlocker block(r);
                    r->setChecked(model_.checked(name));  // clicking the button that is on keeps it on
                });
            });
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            connect(c, &QCheckBox::clicked, this,
                    [this, name](bool on) { run(name, [&] { model_.setChecked(name, on); }); });
        } else if (auto* m = qobject_cast<QComboBox*>(w)) {
            connect(m, &QComboBox::activated, this, [this, name](int row) {
                run(name, [&] {
                    // activated fires even when the row is unchanged; then the model is left alone
                    // and menuReselected, if set, is the only notice.
                    if (model_.index(name) == row) {
                        if (menuReselected)
                            menuReselected(name);
                        return;
                    }
                    model_.setIndex(name, row);
                });
            });
        }
    }
    // The id is kept so the destructor can remove this listener.
    subscription_ = model_.subscribe([this](const QString& name, SettingChange what) { show(name, what); });
}

FormBinder::~FormBinder()
{
    // A window's binder may be destroyed after the behaviour that owns the
    // model; a model that is gone has no listener to remove.
    if (!modelAlive_.expired())
        model_.unsubscribe(subscription_);
}

void FormBinder::onClicked(const QString& name, std::function<void()> action)
{
    connect(widgets_.get<QPushButton>(name), &QPushButton::clicked, this,
            [this, name, action = std::move(action)] { run(name, action); });
}

bool FormBinder::run(const QString& name, const std::function<void()>& handler)
{
    // The control's widget may be nullptr when run is given a name the form lacks.
    const MessageSink tell = failureMessages ? failureMessages : messagesOver(widgets_.find(name));
    if (runGuarded(tell, handler))
        return true;
    // A failed edit may have stopped before the model took the operator's
    // value: the control shows what the model holds, which is what counts.
    if (!modelAlive_.expired() && model_.has(name))
        showControl(name);
    return false;
}

void FormBinder::showAll()
{
    for (const QString& name : model_.controlNames())
        showControl(name);
}

void FormBinder::showControl(const QString& name)
{
    // A model control with no widget in this form has nothing to show.
    if (!widgets_.find(name))
        return;
    // Items comes before Index, so the index is applied to the refilled list.
    for (auto what : {SettingChange::Text, SettingChange::Checked, SettingChange::Items, SettingChange::Index,
                      SettingChange::Enabled, SettingChange::Visible})
        show(name, what);
}

void FormBinder::show(const QString& name, SettingChange what)
{
    QWidget* w = widgets_.find(name);
    if (!w)
        return;
    switch (what) {
    case SettingChange::Text:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Leave the text alone when it already agrees (the operator's own
            // keystroke), so the cursor stays where the operator is typing.
            if (e->text() != model_.text(name)) {
                const QSignalBlocker block(e);
                e->setText(model_.text(name));
            }
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(model_.text(name));
        }
        break;
    case SettingChange::Checked:
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            const QSignalBlocker block(b);
            b->setChecked(model_.checked(name));
        }
        break;
    case SettingChange::Index:
        if (auto* m = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker block(m);
            m->setCurrentIndex(model_.index(name));
        }
        break;
    case SettingChange::Items:
        if (auto* m = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker block(m);
            // Signals stay blocked while the list is emptied and refilled, so its passing index
            // changes reach no listener.
            m->clear();
            m->addItems(model_.items(name));
            m->setCurrentIndex(model_.index(name));
        }
        break;
    // Enabled and visible states change no value, so no blocker is needed.
    case SettingChange::Enabled: w->setEnabled(model_.enabled(name)); break;
    case SettingChange::Visible: w->setVisible(model_.visible(name)); break;
    }
}

}  // namespace quillora
