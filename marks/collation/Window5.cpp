/*
 * Builds the settings window from its control table and binds its three buttons to the behaviour's
 * store, cancel and colour-reload handlers. The behaviour alone decides when the window shows or
 * hides.
 */
#include "marks/collation/Window5.h"

#include "ui/forms/WindowPlace.h"

namespace quillora::Window5 {

using namespace names;

Window::Window(Session& session, LayoutBridge& bridge, QWidget* parent)
    : FormWindow(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      behaviour_(session, bridge, [this](const QString& text) { showMessage(text); })
{
    setObjectName(QStringLiteral("Window5"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFixedSize(kWidth, kHeight);
    setWindowModality(Qt::WindowModal);
    centreOverParentAtEachShowing(this);
    build(table(), behaviour_.model());
    setKeys(Keys::NoButton);
    binder().onClicked(PushButton1, [this] { behaviour_.store(); });
    binder().onClicked(PushButton2, [this] { behaviour_.cancel(); });
    binder().onClicked(PushButton3, [this] { behaviour_.fillColours(); });
    // The behaviour calls this only when its shown flag changes.
    behaviour_.setShowHandler([this](bool shown) {
        if (shown)
            open();
        else
            hide();
    });
}

// When shown, this goes through cancel() so the behaviour's shown flag clears too. Hiding alone
// would leave the flag set, and a later open() would then show nothing.
void Window::reject()
{
    if (behaviour_.shown())
        behaviour_.cancel();
    else
        hide();
}

}  // namespace quillora::Window5
