#pragma once
// What an imposition run shows, as Qt windows: message boxes, the yes/no
// question, the blank-page dialog YesNo and the progress window Window3.
// Each window is made on first use and then kept, hidden between uses.

#include "run/RunUi.h"

#include <QPixmap>
#include <QPointer>

#include <functional>

#include <memory>

class QWidget;

namespace quillora {

namespace Window3 {
class Window;
}
namespace YesNo {
class Window;
}

class QtRunUi : public RunUi {
public:
    // parent: the window the message boxes belong to (the main window).
    explicit QtRunUi(QWidget* parent = nullptr);
    ~QtRunUi() override;

    void message(const QString& text) override;
    bool askYesNo(const QString& text) override;
    QString askBlankPages() override;
    void PageCount(PageList& pages) override;

    // The main window's PageCount (label and renumbering); while unset the
    // list is only renumbered.
    std::function<void()> pageCount;
    // Called before each message box opens, while set: the last moment the
    // windows behind it still take input.
    std::function<void()> beforeMessage;

    void progressShow() override;
    void progressHide() override;
    void progressSetVisible(ProgressControl control, bool visible) override;
    void progressSetValue(int percent) override;
    void progressSetCounter(const QString& text) override;
    void progressRepaint() override;

    // The single instances, created hidden on first use.
    Window3::Window& window3();
    YesNo::Window& yesNo();

    // The blank-page dialog's icon (the picture "icon32").
    void setIconPicture(const QPixmap& picture);

private:
    QPointer<QWidget> parent_;
    QPointer<Window3::Window> window3_;  // a child of parent_, so it stays above it
    std::unique_ptr<YesNo::Window> yesNo_;
    QPixmap icon_;
};

}  // namespace quillora
