/*
 * Routes a form window's messages and filters its keys. messagesOver and showMessage send text to
 * a set sink, to the enclosing FormWindow, or to a modal OK box centred over its window.
 * keyPressEvent filters Return, Enter and Escape by the window's Keys mode before QDialog sees
 * them.
 */
#include "ui/forms/FormWindow.h"

#include "ui/forms/WindowPlace.h"

#include <QKeyEvent>
#include <QMessageBox>

namespace quillora {

void showMessageBox(QWidget* over, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(over);
    centreOverParentAtEachShowing(&box);
    box.setIcon(icon);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

MessageSink messagesOver(QWidget* widget)
{
    // A QPointer, so a sink that outlives the widget finds it null and falls back to a box over no
    // window.
    QPointer<QWidget> over = widget;
    return [over](const QString& text) {
        QWidget* window = over ? over->window() : nullptr;
        if (auto* form = qobject_cast<FormWindow*>(window))
            form->showMessage(text);
        else
            showMessageBox(window, text);
    };
}

FormWindow::FormWindow(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

FormWindow::~FormWindow()
{
    // The binder goes before the widgets it listens to, which go with this
    // QObject after this destructor has run.
    binder_.reset();
}

void FormWindow::showMessage(const QString& text, QMessageBox::Icon icon)
{
    if (messages)
        messages(text);
    else
        showMessageBox(this, text, icon);
}

void FormWindow::build(const ControlTable& table, FormModel& model, const FormBuildOptions& options)
{
    controls_ = buildForm(table, this, options);
    // Made after the widgets, because the binder is handed the controls that buildForm has just
    // built.
    binder_ = std::make_unique<FormBinder>(model, controls_);
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    switch (keys_) {
    case Keys::Dialog: break;
    case Keys::NoCancel:
        // Not passed on: the dialog would close on it.
        if (event->key() == Qt::Key_Escape) {
            event->ignore();
            return;
        }
        break;
    case Keys::NoButton:
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // Accepted and dropped here, so QDialog neither presses the default button nor rejects the
        // window.
        case Qt::Key_Escape: event->accept(); return;
        default: break;
        }
        break;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillora
