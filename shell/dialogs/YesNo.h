#pragma once
// The blank-page dialog: asks whether blank pages may be added when the page
// list does not fill the press sheets. Its answer stays in `ans` ("OK",
// "Cancel", or empty before it has been answered).

#include "ui/forms/FormBuilder.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace quillora {

namespace yesno {
inline constexpr ControlName StaticText1{"StaticText1", "the question"};
inline constexpr ControlName PushButton1{"PushButton1", "Cancel: no blank pages"};
inline constexpr ControlName PushButton2{"PushButton2", "OK: add the blank pages"};
inline constexpr ControlName Canvas1{"Canvas1", "the dialog's icon"};
}  // namespace yesno

class YesNo : public QDialog {
    Q_OBJECT
public:
    explicit YesNo(QWidget* parent = nullptr);

    QString ans;

    // The controls by their names: controls().get<QPushButton>(yesno::PushButton2).
    const FormWidgets& controls() const { return controls_; }

    void PushButton1_Action();
    void PushButton2_Action();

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
    FormWidgets controls_;
};

}  // namespace quillora
