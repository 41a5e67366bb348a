#include "shell/update/UpdateWin.h"

#include "shell/update/UpdateWinForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

namespace quillora {

using namespace UpdateWinForm;

UpdateWin::UpdateWin(const Setup& setup, QWidget* parent)
    : QDialog(parent), download_(setup.folder), message_(setup.message)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(UpdateWinBehaviour::title(setup.longVersion));
    setMinimumSize(64, 64);
    resize(UpdateWinForm::size());
    if (setup.ssl)
        download_.setSslConfiguration(*setup.ssl);

    model_.addFromTable(table());
    behaviour_ = std::make_unique<UpdateWinBehaviour>(model_, download_, setup.addresses, setup.newversionFile,
                                                      setup.open, [this](const QString& text) { message(text); });

    FormBuildOptions options;
    options.makeCanvas = [this, &setup](const ControlSpec& row, QWidget* parent) -> QWidget* {
        if (row.name == DownloadProgress) {
            bar_ = new QProgressBar(parent);
            bar_->setRange(0, 100);
            bar_->setValue(behaviour_->bar().value);
            bar_->setTextVisible(false);
            return bar_;
        }
        auto* icon = new QLabel(parent);
        if (!setup.icon.isNull())
            icon->setPixmap(QPixmap::fromImage(setup.icon));
        return icon;
    };
    widgets_ = buildForm(table(), this, options);
    binder_ = std::make_unique<FormBinder>(model_, widgets_);

    auto* link = widgets_.get<QLabel>(Label2);
    link->setAlignment(Qt::AlignCenter);
    fitAddress(link);
    watchLink(link, {[this] { behaviour_->Label2_MouseEnter(); }, [this] { behaviour_->Label2_MouseExit(); },
                     [this](QPoint p) { return behaviour_->Label2_MouseDown(p); },
                     [this](QPoint p) { behaviour_->Label2_MouseUp(p); }});
    behaviour_->linkColourChanged = [link](unsigned colour) { setTextColour(link, colour); };
    behaviour_->barChanged = [this] { showBar(); };
    behaviour_->close = [this] { close(); };
    binder_->onClicked(PushButton1, [this] { guarded(this, [this] { behaviour_->PushButton1_Action(); }); });
    binder_->onClicked(PushButton2, [this] { guarded(this, [this] { behaviour_->PushButton2_Action(); }); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

UpdateWin::~UpdateWin() = default;  // the download stops and cleans up as it goes

void UpdateWin::showBar()
{
    const UpdateWinBehaviour::Bar& b = behaviour_->bar();
    // A range of 0 to 0 is the busy bar: the size of the file is not known.
    bar_->setRange(0, b.busy ? 0 : 100);
    if (!b.busy)
        bar_->setValue(b.value);
    bar_->setVisible(b.visible);
}

void UpdateWin::message(const QString& text)
{
    if (message_) {
        message_(text);
        return;
    }
    QMessageBox box(this);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void UpdateWin::closeEvent(QCloseEvent* event)
{
    guarded(this, [this] { behaviour_->closing(); });
    QDialog::closeEvent(event);
}

void UpdateWin::keyPressEvent(QKeyEvent* event)
{
    // Escape presses no button: neither is the cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillora
