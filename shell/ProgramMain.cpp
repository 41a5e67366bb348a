#include "shell/ProgramMain.h"

#include "platform/eps/EpsToPdf.h"
#include "platform/layout_host/HostMemory.h"
#include "platform/process_end/StopSignals.h"
#include "shell/App.h"
#include "shell/Program.h"
#include "shell/environment/ProgramEnvironment.h"
#include "ui/main_window/Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace quillora {

int programMain(int argc, char** argv, const std::function<void(Program&)>& started)
{
    // First, so that a signal that comes while the program starts is taken
    // too. The first ends the event loop (App::quitOnStopSignals), as Ctrl+Q
    // does; a second, while the program is still busy (a run holds the
    // event loop until it ends), stops it at once: the running Ghostscript
    // ended, the converted EPS files and partial files removed.
    stop_signals::stopAt(2, leftovers::Unless::Leaving, nullptr);
    // What killed runs left in TMPDIR goes before this one adds its own.
    eps::removeAbandoned();
    host::tuneAllocatorForLargeStreams();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PDFQuillora"));
    QApplication::setApplicationVersion(App::longVersion());
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's close quits
    if (!App::installQtTranslations())
        qWarning("Qt's Japanese translations (qtbase_ja.qm) are not installed; Qt's own texts stay English");
    App::quitOnStopSignals();

    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(appPictures().icon32()));
    icon.addPixmap(QPixmap::fromImage(appPictures().icon48()));
    QApplication::setWindowIcon(icon);

    // The environment is read here, once; the parts are handed what it says.
    // The program lives in this frame, so that every way out of the event
    // loop (the main window's close, Ctrl+Q, a stop signal) tears it down.
    Program program({hostOptionsFromEnvironment(), updateServerFromEnvironment()});
    program.start();
    if (started)
        QTimer::singleShot(0, &app, [&] { started(program); });  // after the open event start() queued
    return app.exec();
}

}  // namespace quillora
