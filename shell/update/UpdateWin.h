#pragma once
// UpdateWin: the floating window that offers the new version, built from its
// control table and bound to its behaviour. Closing it (or quitting, which
// destroys it with the main window) stops a running download and removes
// the partial file.

#include "shell/LinkLabel.h"
#include "shell/update/UpdateCheck.h"
#include "shell/update/UpdateDownload.h"
#include "shell/update/UpdateWinBehaviour.h"
#include "ui/forms/FormBinder.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

class QProgressBar;

namespace quillora {

class UpdateWin : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString longVersion;     // shown in the title
        QString newversionFile;  // from the update reply
        MakerAddresses addresses;
        LinkOpener open = desktopOpener();
        QImage icon;  // icon48
        // Test seams: where the file goes, a message box that records, a
        // configuration that trusts a test certificate.
        QString folder = UpdateDownload::desktopFolder();
        std::function<void(const QString&)> message;
        std::optional<QSslConfiguration> ssl;
    };

    explicit UpdateWin(const Setup& setup, QWidget* parent = nullptr);
    ~UpdateWin() override;

    const FormWidgets& widgets() const { return widgets_; }
    QProgressBar* bar() const { return bar_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showBar();
    void message(const QString& text);

    FormModel model_;
    UpdateDownload download_;
    std::unique_ptr<UpdateWinBehaviour> behaviour_;
    FormWidgets widgets_;
    std::unique_ptr<FormBinder> binder_;
    QProgressBar* bar_ = nullptr;
    std::function<void(const QString&)> message_;
};

}  // namespace quillora
