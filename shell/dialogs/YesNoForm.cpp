/*
 * Builds, on first call, the blank-page dialog's table of four controls: the question label,
 * Cancel and OK buttons, and the icon canvas.
 */
#include "shell/dialogs/YesNoForm.h"

namespace quillora::YesNo {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    // A function-local static, so every caller shares one table; Cancel is first in focus order
    // (0), and OK comes second (1) as the default button.
    static const ControlTable rows{
        {.name = StaticText1, .kind = K::Label, .box = {86, 16, 163, 34}, .face = FontFace::Dialog, .alignTop = true},
        {.name = PushButton1, .kind = K::PushButton, .box = {125, 63, 69, 20}, .text = "Cancel", .focus = 0,
         .face = FontFace::Dialog},
        {.name = PushButton2, .kind = K::PushButton, .box = {213, 63, 69, 20}, .text = "OK", .focus = 1,
         .face = FontFace::Dialog, .defaultButton = true},
        {.name = Canvas1, .kind = K::Canvas, .box = {20, 16, 32, 32}},
    };
    return rows;
}
// clang-format on

}  // namespace quillora::YesNo
