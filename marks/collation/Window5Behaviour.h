#pragma once
// The collation-mark settings window "背丁設定" without its widgets: the
// values of its controls (a FormModel built from its table), whether it is
// shown, and what its handlers and the two controls of the settings tab that
// open it do. The window binds its widgets to the model and calls the
// handlers; tests and the headless run tool drive the same handlers.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"
#include "form_model/FormModel.h"
#include "form_model/MessageSink.h"
#include "marks/collation/Window5Form.h"

#include <QString>

#include <functional>

namespace quillora::Window5 {

class Behaviour {
public:
    // `tell` shows the operator a message and returns once it has been read.
    Behaviour(Session& session, LayoutBridge& bridge, MessageSink tell);

    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    // Called with true when the window is to be shown, false when hidden.
    void setShowHandler(std::function<void(bool shown)> handler) { onShown_ = std::move(handler); }

    // Opening: the window is created on first use (controls at their start
    // values, both menus filled) and shown. Opening a shown window does
    // nothing. A swatch list that fails at creation throws once the window
    // is shown.
    void open();
    bool created() const { return created_; }
    bool shown() const { return shown_; }
    // Whether settings were ever stored (the height is never stored empty).
    bool stored() const;

    // Loads the controls from the stored settings (nothing when none are
    // stored): the size, title and count fields, the font row, the colour
    // row of the stored swatch (none when the menu has no such row).
    void load();

    // 取り込む (and the colour menu at creation): the swatches of the
    // document, by the swatch-list rule, the first row selected. A failing
    // swatch list throws and leaves the menu as it was.
    void fillColours();

    // Selects the font-list row whose family (and style, after a tab) this
    // is; a family alone selects its first row. False when the list has no
    // such row.
    bool selectFont(const QString& font);
    // Selects the first colour row of this name. False when there is none.
    bool selectColour(const QString& name);

    // 設定: checks the fields and stores every setting at once, then hides
    // the window (true); or shows the one message and changes nothing
    // (false).
    bool store();

    // キャンセル, and closing the window any other way: while nothing is
    // stored, the box 背丁を付ける is unticked; the window hides.
    void cancel();

    // The message 設定 shows for incomplete input.
    static QString incompleteMessage();

private:
    void setShown(bool on);

    Session& session_;
    LayoutBridge& bridge_;
    MessageSink tell_;
    std::function<void(bool)> onShown_;
    FormModel model_;
    bool created_ = false;
    bool shown_ = false;
};

// The settings tab's box 背丁を付ける changed (by the operator or by code):
// while nothing is stored, the window opens; otherwise the box only switches
// the marks on or off.
void setyou_Action(Behaviour& window);

// The settings tab's 設定 beside it: the window shows the stored settings
// when there are any, and opens.
void PushButton12_Action(Behaviour& window);

}  // namespace quillora::Window5
