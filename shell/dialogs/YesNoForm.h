#pragma once
// The blank-page dialog's controls: the question, "Cancel", "OK" and the
// dialog's icon.

#include "form_model/FormTable.h"

namespace quillora::YesNo {

namespace names {
inline constexpr ControlName StaticText1{"StaticText1", "the question"};
inline constexpr ControlName PushButton1{"PushButton1", "Cancel: no blank pages"};
inline constexpr ControlName PushButton2{"PushButton2", "OK: add the blank pages"};
inline constexpr ControlName Canvas1{"Canvas1", "the dialog's icon"};
}  // namespace names

// The window's title and its fixed size.
inline constexpr const char* kTitle = "名称未設定";
inline constexpr int kWidth = 300;
inline constexpr int kHeight = 100;

const ControlTable& table();

}  // namespace quillora::YesNo
