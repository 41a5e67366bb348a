/*
 * Builds, once, the table describing each control of the register-mark settings window: its kind,
 * parent group, box, initial text, state and focus rank. Window builds its widgets from this table
 * and Behaviour builds its form model from it, so both hold the same controls in the same order.
 * Each call returns the same rows.
 */
#include "marks/register/Window8Form.h"

namespace quillora::Window8 {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    // The two notes are set smaller, in blue, over several lines.
    constexpr unsigned noteBlue = 0x5664FD;
    // Takes the spec by value and returns the copy with only the font size, colour and top
    // alignment changed. The row's other fields stay as written.
    auto note = [](ControlSpec s) {
        s.font = 11;
        s.colour = noteBlue;
        s.alignTop = true;
        return s;
    };
    // Filled by a lambda that runs straight away, on the first call only. As a function-local
    // static, the table is built once even under concurrent calls, and the returned reference
    // stays valid until the program ends.
    static const ControlTable rows = [&] {
        ControlTable t;
        auto add = [&t](ControlSpec s) { t.push_back(std::move(s)); };
        // Top-level focus ranks run 1 to 4 over the four groups, then 5 for キャンセル and 6 for OK.
        // Inside each group the ranks restart at 1.
        add({.name = GroupBox1, .kind = ControlKind::GroupBox, .box = {20, 15, 149, 110}, .text = "開始折番号", .focus = 1});
        add({.name = TextField1, .kind = ControlKind::TextField, .parent = GroupBox1, .box = {36, 42, 40, 22},
             .text = "1", .focus = 1});
        add({.name = Label1, .kind = ControlKind::Label, .parent = GroupBox1, .box = {82, 47, 77, 20},
             .text = "折から開始"});
        add(note({.name = Label3, .kind = ControlKind::Label, .parent = GroupBox1, .box = {36, 79, 117, 39},
                  .text = "表紙台など別になる場合に利用します。"}));
        add({.name = GroupBox2, .kind = ControlKind::GroupBox, .box = {189, 15, 230, 110}, .text = "配置", .focus = 2});
        add(note({.name = Label2, .kind = ControlKind::Label, .parent = GroupBox2, .box = {198, 69, 212, 50},
                  .text = "通常、地袋だと台の左右外側の辺に、天袋だと内側にマークが付きます。\n"
                          "逆配置にすると、それが逆になります。"}));
        // RadioButton1 starts checked, and each button names the other as its partner.
        // Behaviour::open then checks the button that matches the stored placement.
        add({.name = RadioButton1, .kind = ControlKind::RadioButton, .parent = GroupBox2, .box = {220, 39, 80, 20},
             .text = "通常", .focus = 1, .checked = true, .radioPartner = RadioButton2});
        add({.name = RadioButton2, .kind = ControlKind::RadioButton, .parent = GroupBox2, .box = {305, 39, 80, 20},
             .text = "逆配置", .focus = 2, .radioPartner = RadioButton1});
        add({.name = PushButton1, .kind = ControlKind::PushButton, .box = {339, 300, 80, 30}, .text = "OK", .focus = 6});
        add({.name = PushButton2, .kind = ControlKind::PushButton, .box = {207, 300, 100, 30}, .text = "キャンセル",
             .focus = 5});
        add({.name = GroupBox3, .kind = ControlKind::GroupBox, .box = {20, 135, 399, 89}, .text = "マーク設定", .focus = 3});
        add({.name = CheckBox1, .kind = ControlKind::CheckBox, .parent = GroupBox3, .box = {38, 161, 120, 20},
             .text = "マージンを取る", .focus = 1});
        add({.name = Label4, .kind = ControlKind::Label, .parent = GroupBox3, .box = {170, 161, 94, 20},
             .text = "マージンの幅は"});
        // Starts disabled to match CheckBox1, which starts unticked. After that, Behaviour's
        // subscription keeps this field enabled exactly while the box is ticked.
        add({.name = TextField2, .kind = ControlKind::TextField, .parent = GroupBox3, .box = {265, 159, 45, 22},
             .text = "2", .focus = 2, .enabled = false});
        add({.name = Label5, .kind = ControlKind::Label, .parent = GroupBox3, .box = {314, 161, 28, 20}, .text = "mm"});
        add({.name = Label6, .kind = ControlKind::Label, .parent = GroupBox3, .box = {60, 194, 120, 20},
             .text = "外トンボから内側に"});
        add({.name = TextField3, .kind = ControlKind::TextField, .parent = GroupBox3, .box = {181, 191, 45, 22},
             .text = "0.5", .focus = 3});
        add({.name = Label7, .kind = ControlKind::Label, .parent = GroupBox3, .box = {231, 194, 111, 20},
             .text = "mm喰い込ませる"});
        add({.name = GroupBox4, .kind = ControlKind::GroupBox, .box = {20, 230, 400, 58}, .text = "カラー設定", .focus = 4});
        // It has no text or items here. Its rows come from the document's swatches when Behaviour
        // fills the menu.
        add({.name = PopupMenu1, .kind = ControlKind::PopupMenu, .parent = GroupBox4, .box = {31, 257, 210, 20},
             .focus = 1});
        add({.name = PushButton3, .kind = ControlKind::PushButton, .parent = GroupBox4, .box = {265, 255, 142, 20},
             .text = "スウォッチを取り込む", .focus = 2});
        return t;
    }();
    return rows;
}
// clang-format on

}  // namespace quillora::Window8
