#pragma once
// The update window's controls: the news, the link to the maker's web site,
// the download bar and the two buttons.

#include "form_model/FormTable.h"

#include <QString>

namespace quillora::UpdateWin {

namespace names {
inline constexpr ControlName Label1{"Label1", "a new version is out"};
inline constexpr ControlName PushButton1{"PushButton1", "close button"};
inline constexpr ControlName PushButton2{"PushButton2", "download button"};
inline constexpr ControlName Label2{"Label2", "web-site link"};
inline constexpr ControlName Canvas1{"Canvas1", "product icon"};
inline constexpr ControlName DownloadProgress{"DownloadProgress", "download bar"};
}  // namespace names

inline constexpr unsigned linkBlack = 0x000000;
inline constexpr unsigned linkRed = 0xFF0000;

// The title begins with kTitle, followed directly by the long version (see
// title()); the window opens at kWidth × kHeight and may be resized.
inline constexpr const char* kTitle = "PDFQuilloraOSX Ver.";
inline constexpr int kWidth = 340;
inline constexpr int kHeight = 130;

QString title(const QString& longVersion);
const ControlTable& table();

}  // namespace quillora::UpdateWin
