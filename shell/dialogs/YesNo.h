#pragma once
// YesNo: the blank-page dialog, asked before a run when the page list does
// not fill the press sheets. Its owner builds it once and keeps it; its
// buttons only hide it, and the answer stays in behaviour().ans.

#include "shell/dialogs/YesNoBehaviour.h"
#include "ui/forms/FormWindow.h"

#include <QPixmap>

namespace quillora::YesNo {

class Window : public FormWindow {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);

    Behaviour& behaviour() { return behaviour_; }

    // The dialog's icon picture; without one the icon canvas stays empty.
    void setIconPicture(const QPixmap& picture);

    // Empties the answer, shows the dialog modally and returns the answer.
    // Escape, the window being closed, and every other way out but "OK"
    // answer "Cancel".
    QString ask();

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void reject() override;

private:
    Behaviour behaviour_;
};

}  // namespace quillora::YesNo
