#pragma once
// The register-mark settings window "中綴じ鞍レジスターマーク" without its
// widgets: what each of its controls holds, and what its handlers do. The
// dialog binds its widgets to `controls` and calls the handlers; tests and
// the headless run tool drive the same handlers without a display.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Window8 {

// The editable controls, with the values the window's form gives them.
struct Controls {
    QString startNumber = QStringLiteral("1");   // TextField1, "折から開始"
    bool normalPlacement = true;                 // RadioButton1 "通常" on, RadioButton2 "逆配置" off
    bool margin = false;                         // CheckBox1 "マージンを取る"
    QString marginWidth = QStringLiteral("2");   // TextField2, mm
    bool marginWidthEnabled = false;             // TextField2 is editable only with a margin
    QString biteIn = QStringLiteral("0.5");      // TextField3, mm into the outer crop mark
    QStringList colours;                         // PopupMenu1 rows
    int colour = -1;                             // selected row, -1 none
};

// What OK keeps of what was typed: whole start numbers and lengths within
// these bounds, far beyond any plate, so that no later conversion overflows.
constexpr std::int64_t kStartNumberBound = 1000000;
constexpr double kLengthBound = 10000.0;  // mm

class Logic {
public:
    Logic(quillora::Session& session, quillora::LayoutBridge& bridge);

    Controls controls;

    // Opening: the colour menu filled from the document's swatches, then the
    // stored settings shown.
    void open();

    // PopupMenu1_Open and スウォッチを取り込む: the swatch names of the
    // document, without "None" and "Paper", the first row selected. A
    // failing `swatch` operation raises before any row is removed.
    void fillColours();

    // CheckBox1_Action: the width field follows the box.
    void setMargin(bool on);

    // Selects the colour row of this name (letter case ignored); false when
    // the menu has no such row.
    bool selectColour(const QString& name);

    // OK: stores the six settings and answers std::nullopt (the window
    // closes), or answers the message to show when the bite-in is negative
    // (nothing stored, the window stays open).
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
};

}  // namespace Window8
