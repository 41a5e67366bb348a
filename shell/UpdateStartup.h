#pragma once
// The main window's open steps that ask the maker's server for a newer
// version: the machine's serial number, the check, and the update window
// when the answer is yes. A build that names no server asks nobody and
// shows nothing.

#include "shell/update/UpdateCheck.h"
#include "ui/main_window/Window1.h"

#include <QSslConfiguration>

#include <functional>
#include <optional>

namespace quillora {

struct UpdateStartup {
    MakerAddresses addresses = MakerAddresses::fromBuild();
    std::function<void(const QString&)> message;  // a modal message box
    std::function<void()> showUpdateWindow;
    // Test seams; the defaults are the client's own configuration and 5 s.
    std::optional<QSslConfiguration> ssl;
    int timeoutMs = UpdateCheck::defaultTimeoutMs;
};

// Fills the serial-number, update-check and update-window steps of `hooks`
// for `window` (which keeps the serial number and the new file's name).
void installUpdateHooks(Window1::OpenHooks& hooks, Window1& window, UpdateStartup startup);

}  // namespace quillora
