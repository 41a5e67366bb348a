/*
 * Fills the main window's open hooks for the update check from `startup`, building a new
 * UpdateCheck on each call.
 */
#include "shell/UpdateStartup.h"

namespace quillora {

void installUpdateHooks(Window1::OpenHooks& hooks, Window1& window, UpdateStartup startup)
{
    hooks.getSerial = [] { return getSerial(); };
    // `startup` is copied into the lambda but `window` is captured by reference, so the window
    // must outlive these hooks.
    hooks.updateCheck = [&window, startup](const QString& appId, const QString& ver, const QString& regi) {
        if (startup.addresses.server.isEmpty())
            return false;
        UpdateCheck check(startup.addresses.server);
        check.setMessage(startup.message);
        check.setTimeoutMs(startup.timeoutMs);
        if (startup.ssl)
            check.setSslConfiguration(*startup.ssl);
        return check.run(appId, ver, regi, window.newversionFile);
    };
    hooks.showUpdateWindow = startup.showUpdateWindow;
}

}  // namespace quillora
