#include "shell/dialogs/Window3Form.h"

namespace quillora::Window3 {

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    // The labels are bound: the run shows and hides them, and writes the
    // page counter.
    static const ControlTable rows{
        {.name = ProgressBar1, .kind = K::Canvas, .box = {10, 10, 260, 12}, .visible = false},
        // A substitute font may run wider than the one the window was made
        // with: the captions widen to their text.
        {.name = StaticText1, .kind = K::Label, .box = {98, 34, 172, 20}, .text = "貼り込み中しばらくお待ち下さい。",
         .font = 10, .bound = true, .face = FontFace::Dialog, .fit = CaptionFit::Widen},
        {.name = PageNum, .kind = K::Label, .box = {10, 34, 76, 20}, .font = 10, .visible = false, .bound = true,
         .face = FontFace::Dialog, .alignRight = true},
        {.name = ChasingArrows1, .kind = K::Canvas, .box = {58, 22, 16, 16}},
        {.name = StaticText2, .kind = K::Label, .box = {98, 19, 95, 20}, .text = "面付け作業中...", .bound = true,
         .face = FontFace::Dialog, .fit = CaptionFit::Widen},
    };
    return rows;
}
// clang-format on

}  // namespace quillora::Window3
