/*
 * Builds, once, the page tab's control table: one row per control with its kind, its box in window
 * coordinates, its parent, caption, focus number, font size and flags. The main window turns these
 * rows into widgets and places each by its box on the page tab's TabPage.
 */
#include "ui/main_window/PageTabForm.h"

#include "ui/main_window/PreviewBox.h"

namespace quillora::PageTab {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    // A function-local static, built on the first call; every later call returns the same table.
    // The .focus numbers run 0 to 10 among the top-level controls and start again at 0 to 5 among
    // GroupBox1's children, and GroupBox1 stands before all of its children. Canvas2 takes
    // previewFrame() as its box, so the canvas covers exactly the frame that previewBox fits
    // pictures into.
    static const ControlTable rows{
        {.name = ListBox1, .kind = K::Canvas, .box = {15, 40, 290, 340}, .focus = 0, .font = 10},
        {.name = GroupBox1, .kind = K::GroupBox, .box = {315, 33, 301, 500}, .focus = 1},
        {.name = StaticText1, .kind = K::Label, .parent = GroupBox1, .box = {327, 463, 280, 12}, .focus = 3,
         .font = 9, .alignRight = true},
        {.name = PreviewCheck, .kind = K::CheckBox, .parent = GroupBox1, .box = {326, 39, 80, 14},
         .text = "プレビュー", .focus = 0, .font = 10, .checked = true},
        {.name = StaticText29, .kind = K::Label, .parent = GroupBox1, .box = {327, 479, 280, 12}, .focus = 4,
         .font = 9, .alignRight = true},
        {.name = PushButton13, .kind = K::PushButton, .parent = GroupBox1, .box = {331, 503, 100, 20},
         .text = "<<\u3000前ページ", .focus = 1},
        {.name = PushButton14, .kind = K::PushButton, .parent = GroupBox1, .box = {506, 503, 100, 20},
         .text = "次ページ\u3000>>", .focus = 2},
        {.name = Canvas2, .kind = K::Canvas, .parent = GroupBox1, .box = previewFrame(), .focus = 5},
        {.name = PushButton1, .kind = K::PushButton, .box = {30, 416, 120, 30}, .text = "ファイル取込み", .focus = 2},
        {.name = PushButton2, .kind = K::PushButton, .box = {160, 416, 120, 30}, .text = "白ページ追加", .focus = 3},
        {.name = PushButton3, .kind = K::PushButton, .box = {30, 448, 120, 30}, .text = "全ページ削除", .focus = 4},
        {.name = PushButton4, .kind = K::PushButton, .box = {160, 448, 120, 30}, .text = "選択ページ削除", .focus = 5},
        {.name = PushButton5, .kind = K::PushButton, .box = {30, 480, 120, 30}, .text = "選択ページを先頭に",
         .focus = 6},
        {.name = PushButton6, .kind = K::PushButton, .box = {160, 480, 120, 30}, .text = "順番を一つ上げる",
         .focus = 7},
        {.name = PushButton7, .kind = K::PushButton, .box = {30, 512, 120, 30}, .text = "選択ページを末尾に",
         .focus = 8},
        {.name = PushButton8, .kind = K::PushButton, .box = {160, 512, 120, 30}, .text = "順番を一つ下げる",
         .focus = 9},
        // Its text is the list's page count, written once the window is up.
        {.name = PageNum, .kind = K::Label, .box = {33, 389, 245, 20}, .focus = 10, .font = 10, .alignRight = true},
    };
    return rows;
}
// clang-format on

}  // namespace quillora::PageTab
