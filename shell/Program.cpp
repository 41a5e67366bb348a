#include "shell/Program.h"

#include "platform/layout_host/LayoutHost.h"
#include "run/Start.h"
#include "shell/dialogs/Window3.h"
#include "ui/main_window/Pictures.h"

#include <QAction>
#include <QMenuBar>
#include <QPixmap>
#include <QScopeGuard>
#include <QTimer>

namespace quillora {

Window1::Services Program::servicesFor(Opening& opening, const host::HostOptions& host)
{
    Window1::Services services;
    services.session = &opening.session();
    services.bridge = &opening.bridge();
    // The preview converts EPS files as the host does, into the host's
    // cache: a file is converted once, and goes when the host goes.
    services.epsSeconds = host.epsSeconds;
    services.epsCache = &opening.bridge().host().convertedEps();
    return services;
}

Program::Program(const Settings& settings)
    : opening_(settings.host), window_(servicesFor(opening_, settings.host)), runUi_(&window_)
{
    QMenuBar* menu = App::buildMenuBar();
    window_.setMenuBar(menu);
    window_.AddMenuHandlers(menu);

    // The settings tab "面付設定"; its start button runs an imposition
    // through the same bridge, showing the run's windows over this one.
    runUi_.setIconPicture(QPixmap::fromImage(appPictures().icon32()));
    runUi_.pageCount = [this] { window_.PageCount(); };
    // The run keeps the event loop to itself until its message; a quit
    // asked meanwhile (the quit key, a close of the main window or of the
    // progress window) waits for the message to be answered.
    QAction* quit = menu->findChild<QAction*>(QStringLiteral("FileQuit"));
    settingsActions_.startRun = [this, quit] {
        KeptQuit kept(quit, {&window_, &runUi_.window3()});
        runUi_.beforeMessage = [&kept] { kept.takeWaitingInput(); };
        const auto unhook = qScopeGuard([this] { runUi_.beforeMessage = nullptr; });
        StartButton::PushButton11_Action(window_.session(), bridge_, runUi_);
        kept.quitIfAsked();
    };

    // The template list over the main window, opened by 面付設定保存・読込.
    templatesWindow_ = std::make_unique<Window4::Window>(window_.session(), &window_);
    settingsActions_.templates = [this] { templatesWindow_->behaviour().PushButton10_Action(); };
    // The register-mark box and its 設定 button open "中綴じ鞍レジスターマーク",
    // whose colour menu lists the same layout document's swatches.
    const auto showRegisterWindow = [this] {
        FormWindow::showSingle(registerWindow_,
                               [this] { return new Window8::Window(window_.session(), bridge_, &window_); });
    };
    settingsActions_.registerMarks = [this, showRegisterWindow] {
        Window8::naktojiregi_Action(window_.session(), showRegisterWindow);
    };
    settingsActions_.registerSettings = [showRegisterWindow] { Window8::PushButton16_Action(showRegisterWindow); };
    // The collation-mark window over the main window, opened by the box
    // 背丁を付ける and its 設定; the installed-font list it offers is built
    // as the last step of the main window's opening.
    collationWindow_ = std::make_unique<Window5::Window>(window_.session(), bridge_, &window_);
    settingsActions_.collationMarks = [this] { Window5::setyou_Action(collationWindow_->behaviour()); };
    settingsActions_.collationSettings = [this] { Window5::PushButton12_Action(collationWindow_->behaviour()); };
    hooks_.addFontList = [this] {
        opening_.addFontList([this](const QString& text) { showMessageBox(&window_, text); });
    };

    window_.installSettingsTab(
        [this](Window1& w, TabPage& page) { new SettingsTab::Tab(w.session(), page, settingsActions_); });

    // The question to the maker's server, when the build names one. Its
    // failure message comes before the main window is shown.
    update_.addresses = MakerAddresses::fromBuild(settings.updateServer);
    update_.message = [](const QString& text) { showMessageBox(nullptr, text); };
    update_.showUpdateWindow = [this] {
        FormWindow::showSingle(updateWindow_, [this] {
            UpdateWin::Window::Setup setup;
            setup.longVersion = App::longVersion();
            setup.newversionFile = window_.newversionFile;
            setup.addresses = update_.addresses;
            setup.icon = appPictures().icon48();
            return new UpdateWin::Window(setup, &window_);
        });
    };
    installUpdateHooks(hooks_, window_, update_);

    // The About window, from the item "Info".
    window_.setAboutHandler([this] {
        FormWindow::showSingle(about_, [this] {
            Window2::Window::Setup setup;
            setup.myVersion = application_.MyVersion;
            setup.addresses = update_.addresses;
            setup.icon = appPictures().icon48();
            return new Window2::Window(setup, &window_);
        });
    });
}

Program::~Program() = default;

void Program::start()
{
    QTimer::singleShot(0, &window_, [this] { application_.Event_Open(window_, hooks_); });
}

}  // namespace quillora
