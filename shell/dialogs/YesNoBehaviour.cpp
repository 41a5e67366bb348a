/*
 * Records the blank-page dialog's answer: the buttons set it and hide the dialog, closing fills in
 * Cancel when nothing was answered, and answer() turns anything but OK into Cancel.
 */
#include "shell/dialogs/YesNoBehaviour.h"

namespace quillora::YesNo {

Behaviour::Behaviour() { model_.addFromTable(table()); }

void Behaviour::PushButton1_Action()
{
    ans = QStringLiteral("Cancel");
    if (hide)
        hide();
}

void Behaviour::PushButton2_Action()
{
    ans = QStringLiteral("OK");
    if (hide)
        hide();
}

void Behaviour::closed()
{
    if (ans.isEmpty())
        ans = QStringLiteral("Cancel");
}

QString Behaviour::answer()
{
    if (ans.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        ans = QStringLiteral("Cancel");
    return ans;
}

}  // namespace quillora::YesNo
