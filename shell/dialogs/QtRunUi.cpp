/*
 * Carries out the run's interface calls with Qt: messages and questions as modal message boxes
 * over the parent, the blank-page question through the YesNo dialog, and progress calls passed on
 * to Window3's behaviour. Both windows are made lazily by window3() and yesNo(), so the first
 * progress or blank-page call builds them.
 */
#include "shell/dialogs/QtRunUi.h"

#include "shell/dialogs/Window3.h"
#include "shell/dialogs/YesNo.h"
#include "ui/forms/WindowPlace.h"

#include <QMessageBox>

namespace quillora {

QtRunUi::QtRunUi(QWidget* parent) : parent_(parent) {}
// window3_ is a child of parent_ and goes when the parent is deleted; the QPointer then reads
// null, and deleting null does nothing.
QtRunUi::~QtRunUi() { delete window3_.data(); }

Window3::Window& QtRunUi::window3()
{
    if (!window3_)
        window3_ = new Window3::Window(parent_.data());
    return *window3_;
}

YesNo::Window& QtRunUi::yesNo()
{
    if (!yesNo_) {
        yesNo_ = std::make_unique<YesNo::Window>(parent_.data());
        // An icon set before the dialog existed was kept in icon_ and is applied here.
        if (!icon_.isNull())
            yesNo_->setIconPicture(icon_);
    }
    return *yesNo_;
}

void QtRunUi::setIconPicture(const QPixmap& picture)
{
    icon_ = picture;
    if (yesNo_)
        yesNo_->setIconPicture(picture);
}

void QtRunUi::message(const QString& text)
{
    if (beforeMessage)
        beforeMessage();
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent_.data());
    box.setObjectName(QStringLiteral("runMessage"));
    centreOverParentAtEachShowing(&box);
    box.exec();
}

bool QtRunUi::askYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent_.data());
    box.setObjectName(QStringLiteral("runQuestion"));
    centreOverParentAtEachShowing(&box);
    // Return answers Yes and Escape answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtRunUi::askBlankPages() { return yesNo().ask(); }

void QtRunUi::PageCount(PageList& pages)
{
    if (pageCount)
        pageCount();
    else
        pages.renumber();
}

void QtRunUi::progressShow() { window3().showWithoutWaiting(); }
void QtRunUi::progressHide() { window3().hide(); }

void QtRunUi::progressSetVisible(ProgressControl control, bool visible)
{
    window3().behaviour().setVisible(control, visible);
}

void QtRunUi::progressSetValue(int percent) { window3().behaviour().setValue(percent); }

void QtRunUi::progressSetCounter(const QString& text) { window3().behaviour().setCounter(text); }

void QtRunUi::progressRepaint() { window3().repaintNow(); }

}  // namespace quillora
