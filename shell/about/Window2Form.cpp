#include "shell/about/Window2Form.h"

namespace quillora::Window2 {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    using F = FontFace;
    // Boxes are window coordinates. The link texts are the addresses
    // themselves, set from the build settings when the window is made.
    static const ControlTable rows{
        {.name = PushButton1, .kind = K::PushButton, .box = {191, 135, 69, 20}, .text = "Close", .focus = 1, .face = F::Dialog},
        {.name = StaticText1, .kind = K::Label, .box = {140, 42, 133, 20}, .focus = 2, .font = 11, .bound = true, .face = F::Dialog, .colour = linkBlue},
        {.name = StaticText2, .kind = K::Label, .box = {140, 65, 133, 20}, .focus = 3, .font = 11, .bound = true, .face = F::Dialog, .colour = linkBlue},
        {.name = StaticText3, .kind = K::Label, .box = {78, 16, 195, 25}, .text = "PDFQuillora OS X Ver.2.0.3", .focus = 4, .bound = true, .face = F::Dialog, .colour = versionBlue},
        {.name = Canvas2, .kind = K::Canvas, .box = {20, 20, 48, 48}, .focus = 5},
    };
    return rows;
}
// clang-format on

}  // namespace quillora::Window2
