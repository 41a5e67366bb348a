#pragma once
// The progress window's controls: the bar and the page counter of the
// placing, the spinning wheel and the caption of the first phase.

#include "form_model/FormTable.h"

namespace quillora::Window3 {

namespace names {
inline constexpr ControlName ProgressBar1{"ProgressBar1", "progress of the placing"};
inline constexpr ControlName StaticText1{"StaticText1", "caption 'placing, please wait'"};
inline constexpr ControlName PageNum{"PageNum", "page counter"};
inline constexpr ControlName ChasingArrows1{"ChasingArrows1", "spinning wheel"};
inline constexpr ControlName StaticText2{"StaticText2", "caption 'imposing...'"};
}  // namespace names

// The window's title and its fixed size.
inline constexpr const char* kTitle = "PDFQuillora OS X 2";
inline constexpr int kWidth = 280;
inline constexpr int kHeight = 60;

const ControlTable& table();

}  // namespace quillora::Window3
