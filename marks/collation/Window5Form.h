#pragma once
// The collation-mark settings window "背丁設定": its controls as a table,
// no widgets. Five rows: bar size and fold-back count; title; font and size;
// colour; start fold and the two buttons.

#include "form_model/FormTable.h"

namespace quillora::Window5 {

namespace names {
inline constexpr ControlName StaticText1{"StaticText1", "heading of the bar row"};
inline constexpr ControlName StaticText2{"StaticText2", "bar height caption"};
inline constexpr ControlName EditField1{"EditField1", "bar height, mm"};
inline constexpr ControlName StaticText3{"StaticText3", "unit of the bar height"};
inline constexpr ControlName StaticText4{"StaticText4", "bar width caption"};
inline constexpr ControlName EditField2{"EditField2", "bar width, mm"};
inline constexpr ControlName StaticText5{"StaticText5", "unit of the bar width"};
inline constexpr ControlName StaticText41{"StaticText41", "fold-back count caption"};
inline constexpr ControlName EditField21{"EditField21", "fold-back count"};
inline constexpr ControlName StaticText6{"StaticText6", "title caption"};
inline constexpr ControlName EditField3{"EditField3", "title"};
inline constexpr ControlName StaticText7{"StaticText7", "font caption"};
inline constexpr ControlName PopupMenu2{"PopupMenu2", "font menu"};
inline constexpr ControlName StaticText8{"StaticText8", "font size caption"};
inline constexpr ControlName EditField4{"EditField4", "font size, pt"};
inline constexpr ControlName StaticText9{"StaticText9", "unit of the font size"};
inline constexpr ControlName StaticText11{"StaticText11", "colour caption"};
inline constexpr ControlName PopupMenu3{"PopupMenu3", "colour menu"};
inline constexpr ControlName PushButton3{"PushButton3", "reload the colours"};
inline constexpr ControlName EditField41{"EditField41", "fold number of the first signature"};
inline constexpr ControlName StaticText111{"StaticText111", "start fold caption"};
inline constexpr ControlName PushButton2{"PushButton2", "cancel"};
inline constexpr ControlName PushButton1{"PushButton1", "store the settings"};
}  // namespace names

// The window's title and its fixed size.
inline constexpr const char* kTitle = "背丁設定";
inline constexpr int kWidth = 400;
inline constexpr int kHeight = 210;
// The prompt row that heads the font menu.
inline const char* const kChooseFont = "選択して下さい。";

const ControlTable& table();

}  // namespace quillora::Window5
