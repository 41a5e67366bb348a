#pragma once
// Window2: the About window, built from its control table and bound to its
// behaviour. One instance at a time: "Info" shows the open one again (the
// owner keeps it in a QPointer and opens it with FormWindow::showSingle),
// and "Close" ends it so that the next "Info" builds a new one.

#include "shell/about/Window2Behaviour.h"
#include "shell/links/LinkLabel.h"
#include "shell/update/UpdateCheck.h"
#include "ui/forms/FormWindow.h"

#include <QImage>

namespace quillora::Window2 {

class Window : public FormWindow {
    Q_OBJECT
public:
    struct Setup {
        QString myVersion;  // App.MyVersion
        MakerAddresses addresses;
        LinkOpener open = desktopOpener();
        QImage icon;  // icon48
    };

    explicit Window(const Setup& setup, QWidget* parent = nullptr);

private:
    Behaviour behaviour_;
};

}  // namespace quillora::Window2
