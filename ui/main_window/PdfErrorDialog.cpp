/*
 * Asks the operator about one PDF engine report in a modal warning box and turns the button
 * pressed into an Answer.
 */
#include "ui/main_window/PdfErrorDialog.h"

#include "ui/forms/WindowPlace.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillora {

PDFModule::ErrorDialog::Answer PdfErrorDialog::ask(const Request& request)
{
    QMessageBox box(parent_);
    centreOverParentAtEachShowing(&box);
    box.setIcon(QMessageBox::Warning);
    box.setText(request.text);
    box.setInformativeText(request.explanation);
    QPushButton* go = box.addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    // English like the rest of this dialog, also where Qt's own buttons
    // speak Japanese.
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Only a warning gets the third button; for an error it stays null.
    QPushButton* ignore = nullptr;
    if (request.warning)
        ignore = box.addButton(QStringLiteral("Ignore warnings"), QMessageBox::ActionRole);
    box.setDefaultButton(go);
    // Esc presses Cancel, so leaving the box that way answers Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    const auto* pressed = box.clickedButton();
    if (pressed == go)
        return Answer::Continue;
    if (pressed == cancel)
        return Answer::Cancel;
    // The null check keeps a box closed without any click from matching the absent third button.
    if (ignore && pressed == ignore)
        return Answer::IgnoreWarnings;
    return Answer::Other;
}

}  // namespace quillora
