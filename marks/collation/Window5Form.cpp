/*
 * Describes the settings window as data: one table of its controls, each with a name, kind, box
 * (left, top, width and height within the 400 × 210 window, as neighbouring boxes line up), start
 * text and focus order from 0 to 10. The widget builders and the form model both read this one
 * table, so a control added here appears in both.
 */
#include "marks/collation/Window5Form.h"

namespace quillora::Window5 {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    // Built once, on the first call, as a function-local static. The start texts (height 6, width
    // 2, fold-back 10, size 6, start fold 1) pass store()'s emptiness check. The font menu holds
    // only its prompt at row 0, which store() refuses, so a font must be picked. The colour menu
    // stays empty until the window's first opening fills it.
    static const ControlTable t{
        // Row 1: the bar and the fold-back count.
        {.name = StaticText1, .kind = K::Label, .box = {12, 16, 72, 20}, .text = "背標設定："},
        {.name = StaticText2, .kind = K::Label, .box = {84, 16, 26, 20}, .text = "縦：", .alignRight = true},
        {.name = EditField1, .kind = K::TextField, .box = {110, 15, 36, 22}, .text = "6", .focus = 0},
        {.name = StaticText3, .kind = K::Label, .box = {148, 16, 26, 20}, .text = "mm"},
        {.name = StaticText4, .kind = K::Label, .box = {174, 16, 26, 20}, .text = "幅：", .alignRight = true},
        {.name = EditField2, .kind = K::TextField, .box = {200, 15, 36, 22}, .text = "2", .focus = 1},
        {.name = StaticText5, .kind = K::Label, .box = {238, 16, 26, 20}, .text = "mm"},
        {.name = StaticText41, .kind = K::Label, .box = {270, 16, 70, 20}, .text = "折返数：", .alignRight = true},
        {.name = EditField21, .kind = K::TextField, .box = {340, 15, 44, 22}, .text = "10", .focus = 2},
        // Row 2: the title.
        {.name = StaticText6, .kind = K::Label, .box = {12, 52, 92, 20}, .text = "タイトル：", .alignRight = true},
        {.name = EditField3, .kind = K::TextField, .box = {104, 51, 280, 22}, .focus = 3},
        // Row 3: font and size.
        {.name = StaticText7, .kind = K::Label, .box = {12, 88, 72, 20}, .text = "フォント：", .alignRight = true},
        {.name = PopupMenu2, .kind = K::PopupMenu, .box = {84, 87, 180, 22}, .focus = 4, .items = {kChooseFont},
         .index = 0},
        {.name = StaticText8, .kind = K::Label, .box = {268, 88, 60, 20}, .text = "サイズ：", .alignRight = true},
        {.name = EditField4, .kind = K::TextField, .box = {328, 87, 36, 22}, .text = "6", .focus = 5},
        {.name = StaticText9, .kind = K::Label, .box = {366, 88, 22, 20}, .text = "pt"},
        // Row 4: colour.
        {.name = StaticText11, .kind = K::Label, .box = {12, 124, 72, 20}, .text = "カラー：", .alignRight = true},
        {.name = PopupMenu3, .kind = K::PopupMenu, .box = {84, 123, 180, 22}, .focus = 6},
        {.name = PushButton3, .kind = K::PushButton, .box = {276, 123, 90, 22}, .text = "取り込む", .focus = 7},
        // Row 5: start fold, キャンセル left of 設定. Neither is the default
        // or the cancel button: Return and Escape do nothing.
        {.name = EditField41, .kind = K::TextField, .box = {20, 168, 44, 22}, .text = "1", .focus = 8},
        {.name = StaticText111, .kind = K::Label, .box = {68, 169, 90, 20}, .text = "折から開始"},
        {.name = PushButton2, .kind = K::PushButton, .box = {200, 167, 88, 24}, .text = "キャンセル", .focus = 9},
        {.name = PushButton1, .kind = K::PushButton, .box = {296, 167, 88, 24}, .text = "設定", .focus = 10},
    };
    // The reference stays valid for the rest of the run, so callers may keep it.
    return t;
}
// clang-format on

}  // namespace quillora::Window5
