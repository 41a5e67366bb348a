#pragma once
// UpdateWin: the floating window that offers the new version, built from its
// control table and bound to its behaviour. One at a time: the owner keeps
// it in a QPointer and opens it with FormWindow::showSingle; its buttons
// close it, and the next opening builds a new one. Closing it (or quitting,
// which destroys it with the main window) stops a running download and
// removes the partial file.

#include "shell/links/LinkLabel.h"
#include "shell/update/UpdateCheck.h"
#include "shell/update/UpdateDownload.h"
#include "shell/update/UpdateWinBehaviour.h"
#include "ui/forms/FormWindow.h"

#include <QImage>

#include <optional>

namespace quillora::UpdateWin {

class Window : public FormWindow {
    Q_OBJECT
public:
    struct Setup {
        QString longVersion;     // shown in the title
        QString newversionFile;  // from the update reply
        MakerAddresses addresses;
        LinkOpener open = desktopOpener();
        QImage icon;  // icon48
        // Test seams: where the file goes, a configuration that trusts a
        // test certificate.
        QString folder = UpdateDownload::desktopFolder();
        std::optional<QSslConfiguration> ssl;
    };

    explicit Window(const Setup& setup, QWidget* parent = nullptr);
    ~Window() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showBar();

    UpdateDownload download_;
    Behaviour behaviour_;
};

}  // namespace quillora::UpdateWin
