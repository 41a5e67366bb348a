#pragma once
// The About window's controls: the version, the product icon, the links to
// the maker's web site and mail address, and "Close".

#include "ui/forms/FormTable.h"

namespace quillora::Window2Form {

inline constexpr ControlName PushButton1{"PushButton1", "Close button"};
inline constexpr ControlName StaticText1{"StaticText1", "web-site link"};
inline constexpr ControlName StaticText2{"StaticText2", "mail link"};
inline constexpr ControlName StaticText3{"StaticText3", "product and version"};
inline constexpr ControlName Canvas2{"Canvas2", "product icon"};

inline constexpr unsigned linkBlue = 0x0000FF;
inline constexpr unsigned linkRed = 0xFF0000;
inline constexpr unsigned versionBlue = 0x022BA1;

QString title();  // "PDFQuillora OS X 2.0"
QSize size();     // 280 × 180, fixed
const ControlTable& table();

}  // namespace quillora::Window2Form
