/*
 * Names every control of the imposition settings tab and declares the tab's control table and the
 * texts of its two pop-up menus. Each ControlName pairs the identifier other code looks the
 * control up by with an English gloss of what it holds. The glosses mark each entry as a box, a
 * caption, a unit label, a button or a value field. Code that reads or writes a setting passes one
 * of these constants rather than spelling the identifier itself.
 */
#pragma once
// The settings tab "面付設定": its control names and its control table, the
// one place each control is written down (see form_model/FormTable.h). The
// settings form (ImpositionSettings) holds the values of these controls, the
// tab's behaviour (SettingsTab::Behaviour) reads them by these names, and
// the main window builds the tab's widgets (SettingsTab::Tab) from the
// table. It lives beside the settings form because the engine reads the
// settings through these names.
//
// The names are the glossary of the settings: the window's romanised
// Japanese name, then what it means.

#include "form_model/FormTable.h"

#include <QStringList>

namespace quillora::SettingsTab {

// Texts of the layout menu, in menu order (index = ImpositionLayout).
const QStringList& layoutMenuTexts();
// Texts of the standard page size menu, in menu order ("…" first).
const QStringList& presetMenuTexts();

// The controls of the settings tab, in the order the tab creates them; a
// group box comes before its members.
const ControlTable& table();

namespace names {

inline constexpr ControlName GroupBox3{"GroupBox3", "finished page size (box)"};
// The gloss matches the standard page size menu whose rows presetMenuTexts gives, so its first row
// is the "…" entry rather than a size.
inline constexpr ControlName PopupMenu2{"PopupMenu2", "standard page sizes"};
inline constexpr ControlName StaticText3{"StaticText3", "caption 'standard size'"};
// The finished page size is a width and height pair typed in millimetres. The plate and finished
// sheet sizes further down are results the geometry writes, not typed values.
inline constexpr ControlName PageX{"PageX", "finished page width, mm"};
inline constexpr ControlName PageY{"PageY", "finished page height, mm"};
inline constexpr ControlName StaticText2{"StaticText2", "caption 'width'"};
inline constexpr ControlName StaticText4{"StaticText4", "unit mm"};
inline constexpr ControlName StaticText5{"StaticText5", "caption 'height'"};
inline constexpr ControlName StaticText6{"StaticText6", "unit mm"};
inline constexpr ControlName PushButton9{"PushButton9", "swap width and height"};
inline constexpr ControlName Pagekaiten{"Pagekaiten", "turn the pages 90° right"};
inline constexpr ControlName GroupBox4{"GroupBox4", "page layout (box)"};
// ruvuvora is the layout menu: its selected row is the ImpositionLayout value, because
// layoutMenuTexts lists its texts in that enum's order, so row 0 is the enum's first value.
inline constexpr ControlName ruvuvora{"ruvuvora", "layout: 2, 4, 8 pages, 3 or 4 panels"};
inline constexpr ControlName StaticText7{"StaticText7", "caption 'one side'"};
inline constexpr ControlName GroupBox5{"GroupBox5", "binding style (box)"};
inline constexpr ControlName Nakatoji{"Nakatoji", "saddle stitched"};
inline constexpr ControlName Musentoji{"Musentoji", "perfect bound"};
inline constexpr ControlName RintenOri{"RintenOri", "rotary-press fold"};
inline constexpr ControlName Canvas1{"Canvas1", "sheet diagram"};
inline constexpr ControlName GroupBox8{"GroupBox8", "plate design (box)"};
inline constexpr ControlName StaticText11{"StaticText11", "caption 'plate margins'"};
inline constexpr ControlName StaticText14{"StaticText14", "caption 'head'"};
// The plate margins follow the pattern most numeric fields here keep: a caption before the field
// and its unit label after it, for example StaticText14, then SeihanTen, then StaticText18.
inline constexpr ControlName SeihanTen{"SeihanTen", "plate margin at the head, mm"};
inline constexpr ControlName StaticText18{"StaticText18", "unit mm"};
inline constexpr ControlName StaticText15{"StaticText15", "caption 'gripper'"};
inline constexpr ControlName SeihanKuwae{"SeihanKuwae", "plate margin at the gripper, mm"};
inline constexpr ControlName StaticText19{"StaticText19", "unit mm"};
inline constexpr ControlName StaticText16{"StaticText16", "caption 'left and right'"};
inline constexpr ControlName SeihanSayuu{"SeihanSayuu", "plate margin left and right, mm"};
inline constexpr ControlName StaticText17{"StaticText17", "unit mm"};
inline constexpr ControlName StaticText12{"StaticText12", "caption 'bleed'"};
inline constexpr ControlName Nuritashi{"Nuritashi", "bleed around the finished size, mm"};
inline constexpr ControlName StaticText24{"StaticText24", "unit mm"};
inline constexpr ControlName StaticText21{"StaticText21", "caption 'horizontal gap'"};
inline constexpr ControlName Yokoaki{"Yokoaki", "gap between pages side by side, mm"};
inline constexpr ControlName StaticText25{"StaticText25", "unit mm"};
inline constexpr ControlName StaticText22{"StaticText22", "caption 'vertical gap'"};
inline constexpr ControlName TateAki{"TateAki", "gap between pages one above the other, mm"};
inline constexpr ControlName StaticText23{"StaticText23", "unit mm"};
inline constexpr ControlName StaticText30{"StaticText30", "caption 'mark length'"};
inline constexpr ControlName TonboTyou{"TonboTyou", "crop mark length, mm"};
inline constexpr ControlName StaticText32{"StaticText32", "unit mm"};
inline constexpr ControlName StaticText33{"StaticText33", "caption 'line width'"};
// TonboHaba is the one value in this list measured in points; every other length here is in
// millimetres.
inline constexpr ControlName TonboHaba{"TonboHaba", "crop mark line width, pt"};
inline constexpr ControlName StaticText34{"StaticText34", "unit pt"};
inline constexpr ControlName StaticText13{"StaticText13", "caption 'gutter'"};
inline constexpr ControlName DobuTate{"DobuTate", "gutter between the pages of a spread, mm"};
inline constexpr ControlName StaticText27{"StaticText27", "unit mm"};
inline constexpr ControlName StaticText8{"StaticText8", "caption 'paper thickness'"};
inline constexpr ControlName kamiatsu{"kamiatsu", "paper thickness for creep, mm"};
inline constexpr ControlName StaticText9{"StaticText9", "unit mm"};
inline constexpr ControlName StaticText10{"StaticText10", "caption 'panel trim'"};
// Tune1 to Tune4 and PS1 to PS4 use the same panel numbering, counted from the left of the sheet,
// so entry n of each set belongs to the nth panel. The four trims share a single mm label,
// StaticText20, rather than having one each.
inline constexpr ControlName Tune1{"Tune1", "trim of the 1st panel from the left, mm"};
inline constexpr ControlName Tune2{"Tune2", "trim of the 2nd panel from the left, mm"};
inline constexpr ControlName Tune3{"Tune3", "trim of the 3rd panel from the left, mm"};
inline constexpr ControlName Tune4{"Tune4", "trim of the 4th panel from the left, mm"};
inline constexpr ControlName StaticText20{"StaticText20", "unit mm"};
inline constexpr ControlName StaticText31{"StaticText31", "caption 'panel alignment'"};
inline constexpr ControlName PS1{"PS1", "alignment of the 1st panel: left, centre, right"};
inline constexpr ControlName PS2{"PS2", "alignment of the 2nd panel"};
inline constexpr ControlName PS3{"PS3", "alignment of the 3rd panel"};
inline constexpr ControlName PS4{"PS4", "alignment of the 4th panel"};
inline constexpr ControlName StaticText26{"StaticText26", "caption 'page order, front'"};
// The page order of each side is free text, a comma separated list such as 8,1,4,5; uraPage holds
// the back side in the same form.
inline constexpr ControlName omotePage{"omotePage", "page order of the front side, comma separated"};
inline constexpr ControlName StaticText28{"StaticText28", "caption 'page order, back'"};
inline constexpr ControlName uraPage{"uraPage", "page order of the back side, comma separated"};
inline constexpr ControlName PushButton10{"PushButton10", "save or load a settings template"};
inline constexpr ControlName GroupBox6{"GroupBox6", "binding edge (box)"};
// The binding edge box and the closed edge box each hold two opposite choices: left or right, and
// foot or head.
inline constexpr ControlName Hidaritoji{"Hidaritoji", "bound on the left"};
inline constexpr ControlName Migitoji{"Migitoji", "bound on the right"};
inline constexpr ControlName GroupBox7{"GroupBox7", "closed edge of the folded sheet (box)"};
inline constexpr ControlName Chibukuro{"Chibukuro", "closed at the foot"};
inline constexpr ControlName Tenbukuro{"Tenbukuro", "closed at the head"};
inline constexpr ControlName StaticText35{"StaticText35", "caption 'plate size'"};
inline constexpr ControlName StaticText38{"StaticText38", "caption 'width'"};
// HanYoko, HanTate, ShiagariYoko and ShiagariTate are results written by the geometry, each with
// its own width or height caption and mm label.
inline constexpr ControlName HanYoko{"HanYoko", "plate width, mm (written by the geometry)"};
inline constexpr ControlName StaticText36{"StaticText36", "unit mm"};
inline constexpr ControlName StaticText39{"StaticText39", "caption 'height'"};
inline constexpr ControlName HanTate{"HanTate", "plate height, mm (written by the geometry)"};
inline constexpr ControlName StaticText37{"StaticText37", "unit mm"};
inline constexpr ControlName StaticText42{"StaticText42", "caption 'finished size'"};
inline constexpr ControlName StaticText45{"StaticText45", "caption 'width'"};
inline constexpr ControlName ShiagariYoko{"ShiagariYoko", "finished sheet width, mm (written by the geometry)"};
inline constexpr ControlName StaticText43{"StaticText43", "unit mm"};
inline constexpr ControlName StaticText46{"StaticText46", "caption 'height'"};
inline constexpr ControlName ShiagariTate{"ShiagariTate", "finished sheet height, mm (written by the geometry)"};
inline constexpr ControlName StaticText44{"StaticText44", "unit mm"};
inline constexpr ControlName PushButton11{"PushButton11", "start the imposition"};
inline constexpr ControlName GroupBox2{"GroupBox2", "marks (box)"};
// Each mark kind pairs a switch with its own settings button: setyou goes with PushButton12, and
// naktojiregi with PushButton16.
inline constexpr ControlName setyou{"setyou", "collation marks on the spine"};
inline constexpr ControlName PushButton12{"PushButton12", "collation mark settings"};
inline constexpr ControlName naktojiregi{"naktojiregi", "saddle-stitch register marks"};
inline constexpr ControlName PushButton16{"PushButton16", "register mark settings"};
// This note is the counterpart of PushButton10's templates, telling the operator that some
// settings do not go into a template.
inline constexpr ControlName Label1{"Label1", "note 'cannot be saved in a template'"};

}  // namespace names
}  // namespace quillora::SettingsTab
