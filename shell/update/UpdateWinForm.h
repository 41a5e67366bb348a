#pragma once
// The update window's controls: the news, the link to the maker's web site,
// the download bar and the two buttons.

#include "ui/forms/FormTable.h"

#include <QSize>

namespace quillora::UpdateWinForm {

inline constexpr ControlName Label1{"Label1", "a new version is out"};
inline constexpr ControlName PushButton1{"PushButton1", "close button"};
inline constexpr ControlName PushButton2{"PushButton2", "download button"};
inline constexpr ControlName Label2{"Label2", "web-site link"};
inline constexpr ControlName Canvas1{"Canvas1", "product icon"};
inline constexpr ControlName DownloadProgress{"DownloadProgress", "download bar"};

inline constexpr unsigned linkBlack = 0x000000;
inline constexpr unsigned linkRed = 0xFF0000;

QSize size();  // 340 × 130
const ControlTable& table();

}  // namespace quillora::UpdateWinForm
