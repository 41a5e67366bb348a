#pragma once
// The composition root: every part of the program made once and plugged
// into the main window. main() only makes the application object and a
// Program; tests build a Program on the offscreen platform and check that
// every hook is wired.
//
// A new window plugs in here (README, "How to add a new window"): the
// window, a FormWindow that owns its behaviour, as a member (a QPointer
// opened by FormWindow::showSingle when it exists only while open, a
// unique_ptr when it is built once and only hidden between showings), and
// its hook (a settings-tab action, an open-step hook, a menu handler) set in
// the constructor.

#include "marks/collation/Window5.h"
#include "marks/register/Window8.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "shell/App.h"
#include "shell/UpdateStartup.h"
#include "shell/about/Window2.h"
#include "shell/dialogs/QtRunUi.h"
#include "shell/opening/Opening.h"
#include "shell/update/UpdateWin.h"
#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/Window1.h"
#include "ui/templates/Window4.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace quillora {

class Program {
public:
    // What the program is told where it starts (main() reads it from the
    // environment); the defaults are a plain launch.
    struct Settings {
        host::HostOptions host;               // output folder, viewer, EPS limit, trace
        std::optional<QString> updateServer;  // stands for the build's update server
    };

    explicit Program(const Settings& settings = {});
    ~Program();

    // Runs the open event once the event loop has started.
    void start();

    App& application() { return application_; }
    Window1& window() { return window_; }
    const SettingsTab::Actions& settingsActions() const { return settingsActions_; }
    const Window1::OpenHooks& openHooks() const { return hooks_; }
    QtRunUi& runUi() { return runUi_; }
    LayoutHostBridge& bridge() { return bridge_; }

private:
    static Window1::Services servicesFor(Opening& opening, const host::HostOptions& host);

    App application_;
    // The session the main window shows and the layout host's bridge, made
    // as the run tool makes them.
    Opening opening_;
    // The layout application is reached through the opening's bridge:
    // InDesign page counts on import, and every operation of an imposition
    // run.
    LayoutHostBridge& bridge_ = opening_.bridge();
    Window1 window_;
    // The run's windows, over the main window.
    QtRunUi runUi_;
    SettingsTab::Actions settingsActions_;
    // The template list window 面付設定リスト, built once and only hidden
    // between showings.
    std::unique_ptr<Window4::Window> templatesWindow_;
    // The collation-mark window 背丁設定, opened from the settings tab.
    std::unique_ptr<Window5::Window> collationWindow_;
    Window1::OpenHooks hooks_;
    UpdateStartup update_;
    // The update window while it is open.
    QPointer<UpdateWin::Window> updateWindow_;
    // The About window while it is open.
    QPointer<Window2::Window> about_;
    // The register-mark window 中綴じ鞍レジスターマーク while it is open.
    QPointer<Window8::Window> registerWindow_;
};

}  // namespace quillora
