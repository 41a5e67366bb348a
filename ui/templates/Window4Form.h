#pragma once
// The template list window 面付設定リスト: its control names and its control
// table (see form_model/FormTable.h). The list itself is a control the window
// makes; the name field and the buttons live in the window's form model.

#include "form_model/FormTable.h"

namespace quillora::Window4 {

namespace names {
inline constexpr ControlName ListBox1{"ListBox1", "the stored templates, one row each"};
inline constexpr ControlName StaticText1{"StaticText1", "caption 'new template name'"};
inline constexpr ControlName EditField1{"EditField1", "name of the new template"};
inline constexpr ControlName PushButton3{"PushButton3", "delete the selected template"};
inline constexpr ControlName PushButton1{"PushButton1", "close, writing the list"};
inline constexpr ControlName PushButton2{"PushButton2", "apply the selected template"};
inline constexpr ControlName PushButton4{"PushButton4", "store the settings as a new template"};
}  // namespace names

// The window's title and its fixed size.
inline constexpr const char* kTitle = "面付設定リスト";
inline constexpr int kWidth = 400;
inline constexpr int kHeight = 460;

// The window's controls in creation order.
const ControlTable& table();

}  // namespace quillora::Window4
