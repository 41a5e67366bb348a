/*
 * Controls live in a vector in creation order, with a map from name to position beside it. Every
 * lookup goes through control(), which throws for an unknown name. Each setter returns quietly
 * when the value is unchanged; otherwise it stores the value and notifies listeners before
 * returning.
 */
#include "form_model/FormModel.h"

#include <stdexcept>

namespace quillora {

// Linear search over the rows that returns the first match, or nullptr when no row has that name.
const ControlSpec* findControl(const ControlTable& table, const QString& name)
{
    for (const auto& row : table)
        if (name == row.name)
            return &row;
    return nullptr;
}

void FormModel::addFromTable(const ControlTable& table)
{
    for (const auto& row : table) {
        // Canvases, and labels not marked bound, get no model entry, so has() is false for them
        // and control() throws.
        if (row.kind == ControlKind::Canvas || (row.kind == ControlKind::Label && !row.bound))
            continue;
        SettingControl c;
        c.name = row.name;
        c.kind = row.kind;
        c.text = QString::fromUtf8(row.text);
        c.checked = row.checked;
        c.index = row.index;
        c.items = row.items;
        c.enabled = row.enabled;
        c.visible = row.visible;
        c.radioPartner = row.radioPartner;
        c.parent = row.parent;
        add(std::move(c));
    }
}

void FormModel::add(SettingControl c)
{
    // The size is read before push_back, so it is the new control's position: the first control
    // gets 0. A duplicate name points the map at the newer control, while the older one stays
    // listed by controlNames.
    byName_[c.name] = controls_.size();
    controls_.push_back(std::move(c));
}

bool FormModel::has(const QString& name) const { return byName_.count(name) != 0; }

const SettingControl& FormModel::control(const QString& name) const
{
    const auto it = byName_.find(name);
    if (it == byName_.end())
        throw std::out_of_range("no form control named " + name.toStdString());
    return controls_[it->second];
}

SettingControl& FormModel::mut(const QString& name)
{
    return const_cast<SettingControl&>(static_cast<const FormModel*>(this)->control(name));
}

QStringList FormModel::controlNames() const
{
    QStringList names;
    for (const auto& c : controls_)
        names << c.name;
    return names;
}

QString FormModel::text(const QString& name) const { return control(name).text; }
bool FormModel::checked(const QString& name) const { return control(name).checked; }
int FormModel::index(const QString& name) const { return control(name).index; }
QStringList FormModel::items(const QString& name) const { return control(name).items; }
bool FormModel::enabled(const QString& name) const { return control(name).enabled; }
bool FormModel::visible(const QString& name) const { return control(name).visible; }

QString FormModel::menuText(const QString& name) const
{
    const auto& c = control(name);
    // An index of -1 or one past the rows gives "". With the rows {"A4","B5"} and index 1, the
    // result is "B5".
    return c.index >= 0 && c.index < c.items.size() ? c.items[c.index] : QString();
}

void FormModel::setText(const QString& name, const QString& text)
{
    auto& c = mut(name);
    if (c.text == text)
        return;
    c.text = text;
    notify(name, SettingChange::Text);
}

void FormModel::setChecked(const QString& name, bool on)
{
    auto& c = mut(name);
    if (c.checked == on)
        return;
    // The partner is cleared and notified first, so the partner's listeners still see this button
    // off.
    if (on && !c.radioPartner.isEmpty()) {
        auto& partner = mut(c.radioPartner);
        if (partner.checked) {
            partner.checked = false;
            notify(partner.name, SettingChange::Checked);
        }
    }
    mut(name).checked = on;  // a listener may not have re-entered, but re-read anyway
    notify(name, SettingChange::Checked);
}

void FormModel::setIndex(const QString& name, int index)
{
    auto& c = mut(name);
    // With three rows, both 3 and -5 store -1; if -1 is already stored, nobody is notified.
    if (index < 0 || index >= c.items.size())
        index = -1;
    if (c.index == index)
        return;
    c.index = index;
    notify(name, SettingChange::Index);
}

void FormModel::setItems(const QString& name, const QStringList& items)
{
    auto& c = mut(name);
    if (c.items == items)
        return;
    c.items = items;
    notify(name, SettingChange::Items);
    // With index 4 and two new rows, listeners first get Items while the index is still 4, then
    // Index with -1.
    if (c.index >= c.items.size()) {
        c.index = -1;
        notify(name, SettingChange::Index);
    }
}

void FormModel::setEnabled(const QString& name, bool on)
{
    auto& c = mut(name);
    if (c.enabled == on)
        return;
    c.enabled = on;
    notify(name, SettingChange::Enabled);
}

void FormModel::setVisible(const QString& name, bool on)
{
    auto& c = mut(name);
    if (c.visible == on)
        return;
    c.visible = on;
    notify(name, SettingChange::Visible);
}

}  // namespace quillora
