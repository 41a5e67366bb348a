#pragma once
// The blank-page dialog: asks whether blank pages may be added when the page
// list does not fill the press sheets. Its answer stays in `ans` ("OK",
// "Cancel", or empty before it has been answered).

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace quillora {

class YesNo : public QDialog {
    Q_OBJECT
public:
    explicit YesNo(QWidget* parent = nullptr);

    QString ans;

    QLabel* StaticText1() const { return staticText1_; }
    QPushButton* PushButton1() const { return pushButton1_; }  // "Cancel"
    QPushButton* PushButton2() const { return pushButton2_; }  // "OK"
    QLabel* Canvas1() const { return canvas1_; }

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
    QLabel* staticText1_;
    QPushButton* pushButton1_;
    QPushButton* pushButton2_;
    QLabel* canvas1_;
};

}  // namespace quillora
