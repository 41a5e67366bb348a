#pragma once
// The register-mark settings window "中綴じ鞍レジスターマーク" without its
// widgets: the window's controls as a form model, and what its handlers do.
// The dialog binds its widgets to `form()` and calls the handlers; tests and
// the headless run tool drive the same handlers without a display.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"
#include "marks/register/Window8Form.h"
#include "ui/forms/FormModel.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace Window8 {

// What OK keeps of what was typed: whole start numbers and lengths within
// these bounds, far beyond any plate, so that no later conversion overflows.
constexpr std::int64_t kStartNumberBound = 1000000;
constexpr double kLengthBound = 10000.0;  // mm

class Logic {
public:
    Logic(quillora::Session& session, quillora::LayoutBridge& bridge);
    ~Logic();
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

    // The window's controls. Ticking CheckBox1 enables TextField2 and
    // unticking disables it, however the box changes.
    quillora::FormModel& form() { return form_; }
    const quillora::FormModel& form() const { return form_; }

    // Opening: the stored settings shown, the colour menu filled from the
    // document's swatches and the stored colour selected in it. The settings
    // are shown whatever the swatch list does; when it fails, the menu stays
    // empty and the failure is raised after the settings are in place.
    void open();

    // The colour menu's opening and スウォッチを取り込む: the swatch names of
    // the document, without "None" and "Paper", the first row selected. A
    // failing `swatch` operation raises before any row is removed.
    void fillColours();

    // Whether the colour menu holds the document's swatches: false until a
    // fill has succeeded. OK keeps the stored colour while it is false.
    bool coloursLoaded() const { return coloursLoaded_; }

    // Selects the colour row of this name (letter case ignored); false when
    // the menu has no such row.
    bool selectColour(const QString& name);

    // OK: stores the six settings and answers std::nullopt (the window
    // closes), or answers the message to show when the bite-in is negative
    // (nothing stored, the window stays open). The colour is stored only
    // from a menu that holds the document's swatches.
    std::optional<QString> ok();

    // キャンセル, and closing the window any other way: while no colour has
    // been stored, the register-mark box of the settings tab is unticked.
    // No setting changes.
    void cancel();

    // The message OK shows for a negative bite-in.
    static QString negativeBiteInMessage();

private:
    quillora::Session& session_;
    quillora::LayoutBridge& bridge_;
    quillora::FormModel form_;
    int subscription_ = 0;
    bool coloursLoaded_ = false;
};

}  // namespace Window8
