/*
 * Builds the update window's widgets from its control table and wires them to the widget-free
 * Behaviour. Buttons, link events and the close request all pass into Behaviour, which answers
 * through its close, barChanged and linkColourChanged callbacks. download_ is declared before
 * behaviour_, so it is built first and Behaviour can hold a reference to it. showBar redraws the
 * progress bar from Behaviour::bar() on each change, and closeEvent stops the download before the
 * base class handles the close.
 */
#include "shell/update/UpdateWin.h"

#include "ui/forms/WindowPlace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>

namespace quillora::UpdateWin {

using namespace names;

Window::Window(const Setup& setup, QWidget* parent)
    : FormWindow(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      download_(setup.folder), behaviour_(download_, setup.addresses, setup.newversionFile, setup.open,
                                          [this](const QString& text) { showMessage(text); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title(setup.longVersion));
    setMinimumSize(64, 64);
    resize(kWidth, kHeight);
    if (setup.ssl)
        download_.setSslConfiguration(*setup.ssl);

    FormBuildOptions options;
    // The factory makes both canvas rows. DownloadProgress becomes a 0–100 bar that starts from
    // the Behaviour's current value (50 before any report). Any other canvas row becomes an icon
    // label, left empty when setup.icon is null. setup is captured by reference, which holds only
    // while this constructor runs.
    options.makeCanvas = [this, &setup](const ControlSpec& row, QWidget* parent) -> QWidget* {
        if (row.name == DownloadProgress) {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            bar->setValue(behaviour_.bar().value);
            bar->setTextVisible(false);
            return bar;
        }
        auto* icon = new QLabel(parent);
        if (!setup.icon.isNull())
            icon->setPixmap(QPixmap::fromImage(setup.icon));
        return icon;
    };
    build(table(), behaviour_.model(), options);
    setKeys(Keys::NoCancel);  // neither button is the cancel button

    auto* link = controls().get<QLabel>(Label2);
    link->setAlignment(Qt::AlignCenter);
    fitAddress(link);
    watchLink(link, {[this] { behaviour_.Label2_MouseEnter(); }, [this] { behaviour_.Label2_MouseExit(); },
                     [this](QPoint p) { return behaviour_.Label2_MouseDown(p); },
                     [this](QPoint p) { behaviour_.Label2_MouseUp(p); }});
    // The callbacks are set after build(), so the controls they reach already exist when Behaviour
    // first calls them.
    behaviour_.linkColourChanged = [link](unsigned colour) { setTextColour(link, colour); };
    behaviour_.barChanged = [this] { showBar(); };
    behaviour_.close = [this] { close(); };
    binder().onClicked(PushButton1, [this] { behaviour_.PushButton1_Action(); });
    binder().onClicked(PushButton2, [this] { behaviour_.PushButton2_Action(); });

    centreOnScreen(this);
}

Window::~Window() = default;  // the download stops and cleans up as it goes

void Window::showBar()
{
    const Behaviour::Bar& b = behaviour_.bar();
    auto* bar = controls().get<QProgressBar>(DownloadProgress);
    // A range of 0 to 0 is the busy bar: the size of the file is not known.
    bar->setRange(0, b.busy ? 0 : 100);
    // A busy bar takes no value; the last value stays in the widget until the size is known again.
    if (!b.busy)
        bar->setValue(b.value);
    bar->setVisible(b.visible);
}

void Window::closeEvent(QCloseEvent* event)
{
    // The transfer is stopped, and anything it reports is shown, before the base class closes the
    // window; WA_DeleteOnClose, set above, then deletes it.
    runGuarded([this](const QString& text) { showMessage(text); }, [this] { behaviour_.closing(); });
    FormWindow::closeEvent(event);
}

}  // namespace quillora::UpdateWin
