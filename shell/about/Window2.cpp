/*
 * Builds the About window from its control table and its behaviour, then connects the widgets both
 * ways: the link labels pass their mouse events to the behaviour, and the behaviour calls back to
 * recolour a label or close the window. Event_Open runs last, once those callbacks are in place.
 */
#include "shell/about/Window2.h"

#include "ui/forms/WindowPlace.h"

#include <QLabel>
#include <QPixmap>

namespace quillora::Window2 {

using namespace names;

Window::Window(const Setup& setup, QWidget* parent)
    : FormWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowMaximizeButtonHint),
      behaviour_(setup.addresses, setup.open)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);

    FormBuildOptions options;
    // `setup` is held by reference here, so this lambda may only be called while the constructor
    // is still running.
    options.makeCanvas = [&setup](const ControlSpec&, QWidget* parent) {
        // The icon on a transparent ground; no picture, no backdrop.
        auto* canvas = new QLabel(parent);
        if (!setup.icon.isNull())
            canvas->setPixmap(QPixmap::fromImage(setup.icon));
        return canvas;
    };
    build(table(), behaviour_.model(), options);
    setKeys(Keys::NoCancel);  // Close is not the cancel button

    auto* version = controls().get<QLabel>(StaticText3);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    for (const ControlName& name : {StaticText1, StaticText2}) {
        auto* link = controls().get<QLabel>(name);
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        fitAddress(link);
        // The name is copied into a QString so that each lambda keeps its own value after the loop
        // moves on.
        const QString n = name;
        watchLink(link, {[this, n] { behaviour_.mouseEnter(n); }, [this, n] { behaviour_.mouseExit(n); },
                         [this, n](QPoint) { return behaviour_.mouseDown(n); },
                         [this, n](QPoint) { behaviour_.mouseUp(n); }});
    }
    // This is set before Event_Open, so every colour change from then on reaches the label; the
    // first blue comes from the table's colour.
    behaviour_.colourChanged = [this](const QString& link, unsigned colour) {
        setTextColour(controls().get<QLabel>(link), colour);
    };
    behaviour_.close = [this] { close(); };
    binder().onClicked(PushButton1, [this] { behaviour_.PushButton1_Action(); });

    behaviour_.Event_Open(setup.myVersion);

    // Centred on the screen, not over the main window.
    centreOnScreen(this);
}

}  // namespace quillora::Window2
