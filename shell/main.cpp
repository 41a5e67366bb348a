// PDFQuillora: the imposition tool's start-up.

#include "engine/run/Start.h"
#include "platform/layout_host/HostMemory.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "shell/App.h"
#include "shell/UpdateStartup.h"
#include "shell/about/Window2.h"
#include "shell/update/UpdateWin.h"
#include "shell/dialogs/QtRunUi.h"
#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/Pictures.h"
#include "ui/templates/TemplateList.h"
#include "ui/templates/Window4.h"

#include <QApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    quillora::host::tuneAllocatorForLargeStreams();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PDFQuillora"));
    QApplication::setApplicationVersion(quillora::App::longVersion());
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's close quits

    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(quillora::appPictures().icon32()));
    icon.addPixmap(QPixmap::fromImage(quillora::appPictures().icon48()));
    QApplication::setWindowIcon(icon);

    quillora::App application;

    // The layout application is reached through the bridge: InDesign page
    // counts on import, and every operation of an imposition run.
    quillora::LayoutHostBridge bridge;
    quillora::Window1::Services services;
    services.bridge = &bridge;
    quillora::Window1 window(services);
    QMenuBar* menu = quillora::App::buildMenuBar();
    window.setMenuBar(menu);
    window.AddMenuHandlers(menu);

    // The settings tab "面付設定"; its start button runs an imposition
    // through the same bridge, showing the run's windows over this one.
    quillora::QtRunUi runUi(&window);
    runUi.setIconPicture(QPixmap::fromImage(quillora::appPictures().icon32()));
    runUi.pageCount = [&] { window.PageCount(); };
    quillora::SettingsTab::Actions settingsActions;
    settingsActions.startRun = [&] { quillora::StartButton::PushButton11_Action(window.session(), bridge, runUi); };

    // The template list 面付設定リスト over the main window, opened by
    // 面付設定保存・読込; its messages stand over whichever of the two shows.
    QPointer<QWidget> templatesShown;
    quillora::TemplateList templates(window.session(), {{}, [&](const QString& text) {
                                         QMessageBox box(templatesShown && templatesShown->isVisible()
                                                             ? templatesShown.data()
                                                             : &window);
                                         box.setText(text);
                                         box.setStandardButtons(QMessageBox::Ok);
                                         box.exec();
                                     }});
    // Made after the behaviour it binds to, so it goes first at the end.
    auto templatesWindow = std::make_unique<quillora::Window4>(templates, &window);
    templatesShown = templatesWindow.get();
    settingsActions.templates = [&] { templates.PushButton10_Action(); };
    window.installSettingsTab([&](quillora::Window1& w, quillora::TabPage& page) {
        new quillora::SettingsTab(w.session(), page, w.centralWidget(), settingsActions);
    });

    // Where the other parts of the main window plug in:
    //   OpenHooks below: serial number, update check and window, font list
    quillora::Window1::OpenHooks hooks;

    // The question to the maker's server, when the build names one. Its
    // failure message comes before the main window is shown.
    quillora::UpdateStartup update;
    update.message = [](const QString& text) {
        QMessageBox box;
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    };
    update.showUpdateWindow = [&] {
        quillora::UpdateWin::Setup setup;
        setup.longVersion = quillora::App::longVersion();
        setup.newversionFile = window.newversionFile;
        setup.addresses = update.addresses;
        setup.icon = quillora::appPictures().icon48();
        (new quillora::UpdateWin(setup, &window))->show();
    };
    quillora::installUpdateHooks(hooks, window, update);

    // The About window, from the item "Info".
    window.setAboutHandler([&] {
        quillora::Window2::Setup setup;
        setup.myVersion = application.MyVersion;
        setup.addresses = update.addresses;
        setup.icon = quillora::appPictures().icon48();
        quillora::Window2::showSingle(setup, &window);
    });

    // The open event runs once the event loop has started.
    QTimer::singleShot(0, &window, [&] { application.Event_Open(window, hooks); });
    return app.exec();
}
