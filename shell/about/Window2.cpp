#include "shell/about/Window2.h"

#include "shell/about/Window2Form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace quillora {

using namespace Window2Form;

namespace {

QPointer<Window2>& single()
{
    static QPointer<Window2> window;
    return window;
}

}  // namespace

Window2::Window2(const Setup& setup, QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title());
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setFixedSize(Window2Form::size());

    model_.addFromTable(table());
    behaviour_ = std::make_unique<Window2Behaviour>(model_, setup.addresses, setup.open);

    FormBuildOptions options;
    options.makeCanvas = [&setup](const ControlSpec&, QWidget* parent) {
        // The icon on a transparent ground; no picture, no backdrop.
        auto* canvas = new QLabel(parent);
        if (!setup.icon.isNull())
            canvas->setPixmap(QPixmap::fromImage(setup.icon));
        return canvas;
    };
    widgets_ = buildForm(table(), this, options);
    binder_ = std::make_unique<FormBinder>(model_, widgets_);

    auto* version = widgets_.get<QLabel>(StaticText3);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    for (const ControlName& name : {StaticText1, StaticText2}) {
        auto* link = widgets_.get<QLabel>(name);
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        fitAddress(link);
        const QString n = name;
        watchLink(link, {[this, n] { behaviour_->mouseEnter(n); }, [this, n] { behaviour_->mouseExit(n); },
                         [this, n](QPoint) { return behaviour_->mouseDown(n); },
                         [this, n](QPoint) { behaviour_->mouseUp(n); }});
    }
    behaviour_->colourChanged = [this](const QString& link, unsigned colour) {
        setTextColour(widgets_.get<QLabel>(link), colour);
    };
    behaviour_->close = [this] { close(); };
    binder_->onClicked(PushButton1, [this] { guarded(this, [this] { behaviour_->PushButton1_Action(); }); });

    behaviour_->Event_Open(setup.myVersion);
}

Window2::~Window2() = default;

Window2* Window2::current() { return single(); }

Window2* Window2::showSingle(const Setup& setup, QWidget* parent)
{
    QPointer<Window2>& w = single();
    if (!w) {
        w = new Window2(setup, parent);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            w->move(screen->availableGeometry().center() - w->rect().center());
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void Window2::keyPressEvent(QKeyEvent* event)
{
    // Escape presses no button: neither is the cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillora
