#pragma once
// The window-free side of a form: one value per control (text, ticked,
// selected row, enabled, shown) and change notices. The widgets bind to it
// (FormBinder) and the window's behaviour class listens to it, so a change
// made by code moves the widgets and an operator's edit runs the same
// handlers as code would. See FormTable.h for how a window is put together.

#include "form_model/FormTable.h"
#include "form_model/Listeners.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quillora {

// What changed about a control, as handed to listeners.
enum class SettingChange { Text, Checked, Index, Enabled, Visible, Items };

// One control's value.
struct SettingControl {
    QString name;
    ControlKind kind = ControlKind::TextField;
    QString text;          // text field, label, caption of a button or box
    bool checked = false;  // check box, radio button
    int index = -1;        // pop-up menu: selected row, -1 none
    QStringList items;     // pop-up menu rows
    bool enabled = true;
    bool visible = true;
    QString radioPartner;  // the other button of a radio pair
    QString parent;        // group box holding it (empty: the window itself)
};

class FormModel {
public:
    // Adds the table's controls that hold a value (see ControlSpec::bound),
    // in table order, with their start state.
    void addFromTable(const ControlTable& table);

    // --- raw access, by control name. Unknown names throw std::out_of_range:
    // a missing control is a programming error, as a missing window control
    // would be.
    bool has(const QString& name) const;
    const SettingControl& control(const QString& name) const;
    QStringList controlNames() const;  // in creation order

    QString text(const QString& name) const;
    bool checked(const QString& name) const;
    int index(const QString& name) const;
    QString menuText(const QString& name) const;  // text of the selected row, "" if none
    QStringList items(const QString& name) const;
    bool enabled(const QString& name) const;
    bool visible(const QString& name) const;

    // Each setter changes the value and then notifies every listener
    // synchronously, so handlers run nested inside the set exactly where an
    // operator's edit or a template's set runs them. Setting a value equal to
    // the current one changes nothing and notifies nobody. Turning a radio
    // button on turns its partner off (partner notified first, then the
    // button); turning a radio button off directly only affects that button.
    void setText(const QString& name, const QString& text);
    void setChecked(const QString& name, bool on);
    void setIndex(const QString& name, int index);  // out-of-range: -1
    // New rows for a pop-up menu whose rows come from elsewhere (the layout
    // document's swatches). A selection the new rows no longer have becomes
    // -1, notified after the rows.
    void setItems(const QString& name, const QStringList& items);
    void setEnabled(const QString& name, bool on);
    void setVisible(const QString& name, bool on);

    // Listening as Listeners.h describes: a handler may subscribe or
    // unsubscribe while it runs.
    using Listener = Listeners<const QString&, SettingChange>::Listener;
    int subscribe(Listener listener) { return listeners_.add(std::move(listener)); }
    void unsubscribe(int id) { listeners_.remove(id); }

    // Expires when this model is destroyed. A listener that may outlive the
    // model (a window's binder, destroyed after the behaviour that owns the
    // model) unsubscribes only while it has not expired. A copy of a model
    // has a lifetime of its own.
    std::weak_ptr<const void> lifetime() const { return lifetime_.token; }

protected:
    void add(SettingControl c);

private:
    SettingControl& mut(const QString& name);
    void notify(const QString& name, SettingChange what) { listeners_.notify(name, what); }

    std::vector<SettingControl> controls_;
    std::map<QString, std::size_t> byName_;
    Listeners<const QString&, SettingChange> listeners_;

    struct Lifetime {
        std::shared_ptr<const int> token = std::make_shared<const int>(0);
        Lifetime() = default;
        Lifetime(const Lifetime&) : Lifetime() {}
        Lifetime& operator=(const Lifetime&) { return *this; }
    };
    Lifetime lifetime_;
};

}  // namespace quillora
