#include "ui/templates/Window4Form.h"

namespace quillora::Window4 {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    auto row = [](ControlName name, K kind, QRect box, const char* text, int focus, int font, bool enabled) {
        ControlSpec c;
        c.name = name;
        c.kind = kind;
        c.box = box;
        c.text = text;
        c.focus = focus;
        c.font = font;
        c.enabled = enabled;
        c.face = FontFace::Dialog;
        return c;
    };
    // Focus runs list, name, 閉じる, 設定, 登録削除, 新規登録. No button is the
    // default one: Return and Escape press nothing.
    static const ControlTable rows{
        row(ListBox1, K::Canvas, {10, 10, 380, 350}, "", 1, 10, true),
        row(StaticText1, K::Label, {15, 366, 100, 20}, "新規登録名", 0, 12, true),
        row(EditField1, K::TextField, {15, 387, 360, 22}, "", 2, 12, true),
        row(PushButton3, K::PushButton, {15, 421, 80, 30}, "登録削除", 5, 12, false),
        row(PushButton1, K::PushButton, {122, 421, 80, 30}, "閉じる", 3, 12, true),
        row(PushButton2, K::PushButton, {209, 421, 80, 30}, "設定", 4, 12, false),
        row(PushButton4, K::PushButton, {295, 421, 80, 30}, "新規登録", 6, 12, false),
    };
    return rows;
}
// clang-format on

}  // namespace quillora::Window4
