#pragma once
// How every window of the program is made. The plain-data half (control
// tables, the form model, the message sink) lives here in form_model/, below
// the engine; the widget half (builder, binder, window base) in ui/forms/.
//
// A window is three things:
//   1. a control table: one ControlSpec row per control (name, kind, parent,
//      box, caption, font size, tooltip, start state), with the control names
//      as ControlName constants next to it, each with a short English gloss.
//      The table is the one place a control is written down; it is plain
//      data and needs no display.
//   2. a window-free behaviour class: the window's logic, reading and writing
//      a FormModel (named values and change notices) built from the table.
//      It never touches a widget, so tests drive it headless.
//   3. the widgets: buildForm() makes them from the table (object names,
//      boxes, fonts, tooltips, focus chain) and a FormBinder keeps them and
//      the model in step both ways.
//
// How a window X puts these together (XForm.h, XBehaviour.h, X.h in the
// namespace quillora::X) is written in FormWindow.h and in the README's "How
// to add a new window". Its offscreen test checks a few of the window's own
// values written out (size, title, the boxes and captions an operator would
// miss), not the table it was built from: the builder's test covers that.

#include <QLatin1String>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillora {

// Kinds of control. Canvas is a control the window makes itself (a picture,
// a list view, a progress wheel): the builder places and names it only.
enum class ControlKind { TextField, Label, CheckBox, RadioButton, PopupMenu, PushButton, GroupBox, Canvas };

// A control's name as the compiler checks it: the window's own name (the
// romanised Japanese the code and stored files use) and what it means in a
// few English words. Converts to QString where a name is expected.
struct ControlName {
    const char* id = "";
    const char* gloss = "";

    bool isEmpty() const { return *id == '\0'; }
    QLatin1String view() const { return QLatin1String(id); }
    operator QString() const { return QString::fromLatin1(id); }
    friend bool operator==(const QString& a, const ControlName& b) { return a == QLatin1String(b.id); }
};

// The face of a control's text. Sizes are pixels: the windows were laid out
// on a 72-dpi screen where a point is a pixel, and the captions must keep to
// their boxes at any resolution.
enum class FontFace {
    Ui,      // the Japanese user-interface face (Noto Sans CJK JP)
    System,  // the platform's default face
    Dialog,  // "Osaka" where it is installed, else the CJK sans
};

// What the builder does with a label whose caption does not fit its box.
enum class CaptionFit {
    None,
    Shrink,  // a smaller font, down to 9 pixels
    Widen,   // a wider box, up to 4 pixels before the window's right edge
};

struct ControlSpec {
    ControlName name{};
    ControlKind kind = ControlKind::Label;
    ControlName parent{};   // the group box holding it; empty: the window itself
    QRect box{};            // in window coordinates
    const char* text = "";  // caption, title or start text
    int focus = 0;          // place in the focus order among its parent's members
    int font = 12;          // pixels
    const char* tooltip = "";

    // Start state.
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    QStringList items{};         // pop-up menu rows
    int index = -1;              // pop-up menu: selected row, -1 none
    ControlName radioPartner{};  // the other button of a radio pair

    // Labels only: true when the program writes the text, so the form model
    // keeps it. Every other kind but Canvas is always in the model.
    bool bound = false;

    // Look.
    FontFace face = FontFace::Ui;
    bool alignRight = false;     // labels
    bool alignTop = false;       // labels: top instead of centred
    unsigned colour = 0;         // labels: text colour 0xRRGGBB (0 black)
    bool wideButton = false;     // the rounded wide push button
    bool defaultButton = false;  // the dialog's default push button
    CaptionFit fit = CaptionFit::None;
};

using ControlTable = std::vector<ControlSpec>;

// The row named `name`, or nullptr.
const ControlSpec* findControl(const ControlTable& table, const QString& name);

}  // namespace quillora
