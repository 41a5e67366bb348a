#pragma once
// The settings form: one entry per control of the settings tab that a reader
// uses. It is the one store of the imposition settings; the widgets of the
// main window bind to it and the settings panel's handlers listen to it.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace quillora {

enum class ImpositionLayout { NoLayout = 0, TwoPage, FourPage, EightPage, ThreePanel, FourPanel };

// Texts of the layout menu, in menu order (index = ImpositionLayout).
const QStringList& layoutMenuTexts();
// Columns × rows of one sheet side; 0 × 0 for NoLayout or an unknown index.
int layoutColumns(int layoutIndex);
int layoutRows(int layoutIndex);

enum class ControlKind { TextField, Label, CheckBox, RadioButton, PopupMenu, PushButton, GroupBox };

// What changed about a control, as handed to listeners.
enum class SettingChange { Text, Checked, Index, Enabled, Visible };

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
    QString parent;        // group box holding it (empty: the tab itself)
};

class ImpositionSettings {
public:
    // The design state of the settings tab, as the main window's form
    // creates it (before any handler runs): alignment menus on row 0.
    ImpositionSettings();

    // The state once the window has opened: the alignment menus PS1..PS4
    // select "中". Call after the listeners are attached when their handlers
    // should see it; the run tool and tests call it on a fresh form.
    void openWindow();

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
    double number(const QString& name) const;  // readNumber(text(name))

    // Each setter changes the value and then notifies every listener
    // synchronously, so handlers run nested inside the set exactly where an
    // operator's edit or a template's set runs them. Setting a value equal to
    // the current one changes nothing and notifies nobody. Turning a radio
    // button on turns its partner off (partner notified first, then the
    // button); turning a radio button off directly only affects that button.
    void setText(const QString& name, const QString& text);
    void setChecked(const QString& name, bool on);
    void setIndex(const QString& name, int index);  // out-of-range: -1
    void setEnabled(const QString& name, bool on);
    void setVisible(const QString& name, bool on);

    using Listener = std::function<void(const QString& name, SettingChange what)>;
    int subscribe(Listener listener);
    void unsubscribe(int id);

    // --- the reading rules: named accessors so no reader re-implements them.
    double pageX() const { return number(QStringLiteral("PageX")); }
    double pageY() const { return number(QStringLiteral("PageY")); }
    double seihanTen() const { return number(QStringLiteral("SeihanTen")); }
    double seihanKuwae() const { return number(QStringLiteral("SeihanKuwae")); }
    double seihanSayuu() const { return number(QStringLiteral("SeihanSayuu")); }
    double nuritashi() const { return number(QStringLiteral("Nuritashi")); }
    double tateAki() const { return number(QStringLiteral("TateAki")); }
    double tonboTyou() const { return number(QStringLiteral("TonboTyou")); }
    QString tonboHabaText() const { return text(QStringLiteral("TonboHaba")); }
    double tune(int panel) const;        // panel 1..4
    int panelAlignment(int panel) const; // PS1..PS4 index: 0 left, 1 centre, 2 right

    // The horizontal gap as the content offsets and collation marks read it
    // (whatever its Enabled state) ...
    double yokoaki() const { return number(QStringLiteral("Yokoaki")); }
    // ... and as the grid placement, grid crop marks and diagram read it:
    // 0 while the field is disabled.
    double yokoakiIfEnabled() const;
    // The gutter as the start checks and the register marks read it.
    double dobuTate() const { return number(QStringLiteral("DobuTate")); }
    // The gutter as the geometry, grid placement and grid crop marks read it:
    // 0 while disabled, and a negative gutter counts as 0 so that plate,
    // frames and marks agree.
    double dobuTateIfEnabled() const;
    // The paper thickness for creep: only while enabled and above 0, else 0.
    double creepThickness() const;
    // Collation / register marks as the grid placement draws them: ticked
    // and enabled.
    bool collationMarksWanted() const;
    bool registerMarksWanted() const;
    // The register-mark box as the start checks read it: ticked alone.
    bool registerMarksTicked() const { return checked(QStringLiteral("naktojiregi")); }

    int layoutIndex() const { return index(QStringLiteral("ruvuvora")); }
    QString layoutText() const { return menuText(QStringLiteral("ruvuvora")); }
    ImpositionLayout layout() const;  // by index; NoLayout when out of range
    bool isFoldedLayout() const { return layoutIndex() > 3; }

    bool saddleStitch() const { return checked(QStringLiteral("Nakatoji")); }
    bool leftBinding() const { return checked(QStringLiteral("Hidaritoji")); }
    bool footClosed() const { return checked(QStringLiteral("Chibukuro")); }
    bool headClosed() const { return checked(QStringLiteral("Tenbukuro")); }
    bool rotaryFold() const { return checked(QStringLiteral("RintenOri")); }
    bool pagesTurned() const { return checked(QStringLiteral("Pagekaiten")); }
    QString omotePage() const { return text(QStringLiteral("omotePage")); }
    QString uraPage() const { return text(QStringLiteral("uraPage")); }

    // The four size labels (SheetGeometry), written only by the geometry.
    QString hanYokoText() const { return text(QStringLiteral("HanYoko")); }
    QString hanTateText() const { return text(QStringLiteral("HanTate")); }
    QString shiagariYokoText() const { return text(QStringLiteral("ShiagariYoko")); }
    QString shiagariTateText() const { return text(QStringLiteral("ShiagariTate")); }
    double hanYoko() const { return number(QStringLiteral("HanYoko")); }
    double hanTate() const { return number(QStringLiteral("HanTate")); }
    double shiagariYoko() const { return number(QStringLiteral("ShiagariYoko")); }

private:
    SettingControl& mut(const QString& name);
    void add(SettingControl c);
    void notify(const QString& name, SettingChange what);

    std::vector<SettingControl> controls_;
    std::map<QString, std::size_t> byName_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace quillora
