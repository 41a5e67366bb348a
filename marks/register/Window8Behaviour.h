#pragma once
// The register-mark settings window "中綴じ鞍レジスターマーク" without its
// widgets: the window's controls as a form model, and what its handlers do.
// The window binds its widgets to `model()` and calls the handlers; tests and
// the headless run tool drive the same handlers without a display.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"
#include "form_model/FormModel.h"
#include "form_model/MessageSink.h"
#include "marks/register/Window8Form.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quillora::Window8 {

// What OK keeps of what was typed: whole start numbers and lengths within
// these bounds, far beyond any plate, so that no later conversion overflows.
constexpr std::int64_t kStartNumberBound = 1000000;
constexpr double kLengthBound = 10000.0;  // mm

class Behaviour {
public:
    // `tell` shows the operator a message (a refused OK, a failing swatch
    // list) and returns once it has been read.
    Behaviour(Session& session, LayoutBridge& bridge, MessageSink tell);
    ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // The window's controls. Ticking CheckBox1 enables TextField2 and
    // unticking disables it, however the box changes.
    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    // Opening: the stored settings shown, the colour menu filled from the
    // document's swatches and the stored colour selected in it. The settings
    // are shown whatever the swatch list does; when it fails, the menu stays
    // empty and the failure is told after the settings are in place.
    void open();

    // The colour menu's opening and スウォッチを取り込む: the swatch names of
    // the document, without "None" and "Paper", the first row selected. A
    // failing `swatch` operation is told, and leaves every row in place.
    void fillColours();

    // Whether the colour menu holds the document's swatches: false until a
    // fill has succeeded. OK keeps the stored colour while it is false.
    bool coloursLoaded() const { return coloursLoaded_; }

    // Selects the colour row of this name (letter case ignored); false when
    // the menu has no such row.
    bool selectColour(const QString& name);

    // OK: stores the six settings and answers true (the window closes); or,
    // when the bite-in is negative, tells why, stores nothing and answers
    // false (the window stays open). The colour is stored only from a menu
    // that holds the document's swatches.
    bool ok();

    // キャンセル, and closing the window any other way: while no colour has
    // been stored, the register-mark box of the settings tab is unticked.
    // No setting changes.
    void cancel();

    // The message OK shows for a negative bite-in.
    static QString negativeBiteInMessage();

private:
    // The fill itself; a failing `swatch` operation raises before any row
    // is removed.
    void loadColours();
    void tell(const QString& text) const;

    Session& session_;
    LayoutBridge& bridge_;
    MessageSink tell_;
    FormModel model_;
    int subscription_ = 0;
    bool coloursLoaded_ = false;
};

// The register-mark box of the settings tab changed: the window opens (by
// `open`) while no bar colour has been chosen, whether the box was ticked or
// unticked.
void naktojiregi_Action(const Session& session, const std::function<void()>& open);
// Its 設定 button: the window opens every time.
void PushButton16_Action(const std::function<void()>& open);

}  // namespace quillora::Window8
