// PDFQuillora: the imposition tool's start-up. Everything the program is
// made of is put together by Program (shell/Program.h).

#include "platform/layout_host/HostMemory.h"
#include "shell/App.h"
#include "shell/Program.h"
#include "shell/environment/ProgramEnvironment.h"
#include "ui/main_window/Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv)
{
    quillora::host::tuneAllocatorForLargeStreams();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PDFQuillora"));
    QApplication::setApplicationVersion(quillora::App::longVersion());
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's close quits
    if (!quillora::App::installQtTranslations())
        qWarning("Qt's Japanese translations (qtbase_ja.qm) are not installed; Qt's own texts stay English");

    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(quillora::appPictures().icon32()));
    icon.addPixmap(QPixmap::fromImage(quillora::appPictures().icon48()));
    QApplication::setWindowIcon(icon);

    // The environment is read here, once; the parts are handed what it says.
    quillora::Program program({quillora::hostOptionsFromEnvironment(), quillora::updateServerFromEnvironment()});
    program.start();
    return app.exec();
}
