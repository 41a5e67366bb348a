#pragma once
// The page tab "ページ設定" of the main window: its control names and its
// control table (see form_model/FormTable.h). The page list and its buttons,
// the preview box with its two caption lines and page buttons, and the
// page-count label. The main window builds its widgets from this table;
// their behaviour is PageTab::Behaviour.

#include "form_model/FormTable.h"

namespace quillora::PageTab {

const ControlTable& table();

namespace names {
inline constexpr ControlName TabPanel1{"TabPanel1", "the tab panel (page tab, settings tab); not in the table"};
inline constexpr ControlName ListBox1{"ListBox1", "the page list"};
inline constexpr ControlName GroupBox1{"GroupBox1", "preview (box)"};
inline constexpr ControlName StaticText1{"StaticText1", "file name of the previewed row"};
inline constexpr ControlName PreviewCheck{"PreviewCheck", "preview on or off"};
inline constexpr ControlName StaticText29{"StaticText29", "page size of the previewed row"};
inline constexpr ControlName PushButton13{"PushButton13", "previous page"};
inline constexpr ControlName PushButton14{"PushButton14", "next page"};
inline constexpr ControlName Canvas2{"Canvas2", "the preview picture"};
inline constexpr ControlName PushButton1{"PushButton1", "import files"};
inline constexpr ControlName PushButton2{"PushButton2", "add a blank page"};
inline constexpr ControlName PushButton3{"PushButton3", "remove every page"};
inline constexpr ControlName PushButton4{"PushButton4", "remove the selected pages"};
inline constexpr ControlName PushButton5{"PushButton5", "selected pages to the top"};
inline constexpr ControlName PushButton6{"PushButton6", "move up one place"};
inline constexpr ControlName PushButton7{"PushButton7", "selected pages to the end"};
inline constexpr ControlName PushButton8{"PushButton8", "move down one place"};
inline constexpr ControlName PageNum{"PageNum", "number of pages in the list"};
}  // namespace names

}  // namespace quillora::PageTab
