/*
 * Declares the control names of the register-mark settings window, its title and size, and the
 * function that returns its control table. The table, Window and Behaviour all refer to controls
 * through these constants, so they stay in step.
 */
#pragma once
// The controls of the register-mark settings window "中綴じ鞍レジスターマーク",
// as plain data: their names, what each is for, and where it stands.

#include "form_model/FormTable.h"

namespace quillora::Window8 {

namespace names {
// Each name pairs an identifier string, spelled like the constant, with a short description.
// Handlers compare names reported by the form model against these constants, as Behaviour does
// when it watches CheckBox1.
inline constexpr ControlName GroupBox1{"GroupBox1", "start number group (開始折番号)"};
inline constexpr ControlName TextField1{"TextField1", "number of the first mark"};
inline constexpr ControlName Label1{"Label1", "caption after the start number (折から開始)"};
inline constexpr ControlName Label3{"Label3", "note: for covers printed apart"};
inline constexpr ControlName GroupBox2{"GroupBox2", "placement group (配置)"};
inline constexpr ControlName Label2{"Label2", "note: which edges carry the marks"};
inline constexpr ControlName RadioButton1{"RadioButton1", "normal placement (通常)"};
inline constexpr ControlName RadioButton2{"RadioButton2", "reversed placement (逆配置)"};
inline constexpr ControlName PushButton1{"PushButton1", "OK: check and store"};
inline constexpr ControlName PushButton2{"PushButton2", "cancel (キャンセル)"};
inline constexpr ControlName GroupBox3{"GroupBox3", "mark group (マーク設定)"};
inline constexpr ControlName CheckBox1{"CheckBox1", "margin around each mark (マージンを取る)"};
inline constexpr ControlName Label4{"Label4", "caption before the margin width"};
inline constexpr ControlName TextField2{"TextField2", "margin width, mm"};
inline constexpr ControlName Label5{"Label5", "unit after the margin width"};
inline constexpr ControlName Label6{"Label6", "caption before the bite-in"};
inline constexpr ControlName TextField3{"TextField3", "bite-in into the outer crop mark, mm"};
inline constexpr ControlName Label7{"Label7", "unit and caption after the bite-in"};
inline constexpr ControlName GroupBox4{"GroupBox4", "colour group (カラー設定)"};
inline constexpr ControlName PopupMenu1{"PopupMenu1", "bar colour: the document's swatches"};
inline constexpr ControlName PushButton3{"PushButton3", "reload the swatches (スウォッチを取り込む)"};
}  // namespace names

// The window's title and size.
inline constexpr const char* kTitle = "中綴じ鞍レジスターマーク";
// The window is resized to this size when it is built. Its minimum and maximum sizes are set
// separately there.
inline constexpr int kWidth = 440;
inline constexpr int kHeight = 350;

// Every control in the order the window creates it.
const ControlTable& table();

}  // namespace quillora::Window8
