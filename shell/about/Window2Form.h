#pragma once
// The About window's controls: the version, the product icon, the links to
// the maker's web site and mail address, and "Close".

#include "form_model/FormTable.h"

namespace quillora::Window2 {

namespace names {
inline constexpr ControlName PushButton1{"PushButton1", "Close button"};
inline constexpr ControlName StaticText1{"StaticText1", "web-site link"};
inline constexpr ControlName StaticText2{"StaticText2", "mail link"};
inline constexpr ControlName StaticText3{"StaticText3", "product and version"};
inline constexpr ControlName Canvas2{"Canvas2", "product icon"};
}  // namespace names

inline constexpr unsigned linkBlue = 0x0000FF;
inline constexpr unsigned linkRed = 0xFF0000;
inline constexpr unsigned versionBlue = 0x022BA1;

// The window's title and its fixed size.
inline constexpr const char* kTitle = "PDFQuillora OS X 2.0";
inline constexpr int kWidth = 280;
inline constexpr int kHeight = 180;

const ControlTable& table();

}  // namespace quillora::Window2
