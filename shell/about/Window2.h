#pragma once
// Window2: the About window, built from its control table and bound to its
// behaviour. One instance at a time: "Info" shows the open one again, and
// "Close" ends it so that the next "Info" builds a new one.

#include "shell/LinkLabel.h"
#include "shell/about/Window2Behaviour.h"
#include "shell/update/UpdateCheck.h"
#include "ui/forms/FormBinder.h"

#include <QDialog>
#include <QImage>

#include <memory>

namespace quillora {

class Window2 : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString myVersion;  // App.MyVersion
        MakerAddresses addresses;
        LinkOpener open = desktopOpener();
        QImage icon;  // icon48
    };

    explicit Window2(const Setup& setup, QWidget* parent = nullptr);
    ~Window2() override;

    // Shows the About window: the one that is open, or a new one.
    static Window2* showSingle(const Setup& setup, QWidget* parent = nullptr);
    // The open one, if any.
    static Window2* current();

    const FormWidgets& widgets() const { return widgets_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FormModel model_;
    std::unique_ptr<Window2Behaviour> behaviour_;
    FormWidgets widgets_;
    std::unique_ptr<FormBinder> binder_;
};

}  // namespace quillora
