#include "shell/update/UpdateWinForm.h"

namespace quillora::UpdateWin {

QString title(const QString& longVersion) { return QString::fromUtf8(kTitle) + longVersion; }

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    using F = FontFace;
    // Boxes are window coordinates. Label2 reads "サイトを見に行く" and the
    // web site's address, set when the window is made.
    static const ControlTable rows{
        {.name = Label1, .kind = K::Label, .box = {96, 14, 230, 20}, .text = "新しいバージョンが公開されています。", .focus = 1, .face = F::System},
        {.name = PushButton1, .kind = K::PushButton, .box = {246, 87, 80, 20}, .text = "閉じる", .focus = 2},
        {.name = PushButton2, .kind = K::PushButton, .box = {96, 87, 140, 20}, .text = "最新版をダウンロード", .focus = 3, .defaultButton = true},
        {.name = Label2, .kind = K::Label, .box = {96, 39, 210, 20}, .focus = 4, .bound = true, .face = F::System},
        {.name = Canvas1, .kind = K::Canvas, .box = {20, 14, 48, 48}, .focus = 5},
        {.name = DownloadProgress, .kind = K::Canvas, .box = {96, 63, 200, 20}, .focus = 6, .visible = false},
    };
    return rows;
}
// clang-format on

}  // namespace quillora::UpdateWin
