#pragma once
// App: the application object. It holds the version data and the title text
// MyVersion, declares the file types, builds the menu bar, and in its open
// event finishes start-up by opening the main window.

#include "ui/main_window/Window1.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace quillora {

struct FileType {
    QString name;
    QStringList extensions;
    QString macType;
    QString macCreator;
    QString typeIdentifier;
};

// The five declared file types, in the order they are registered. Only
// "special/any" (every file) is used: the import dialog and the page list's
// drop accept any file and the page list sorts out the kinds afterwards.
const std::vector<FileType>& FileTypes();

class App {
public:
    // From project(VERSION) in the top CMakeLists.txt, the one place it is set.
    static constexpr int MajorVersion = QUILLORA_VERSION_MAJOR;
    static constexpr int MinorVersion = QUILLORA_VERSION_MINOR;
    static constexpr int BugVersion = QUILLORA_VERSION_PATCH;
    static QString shortVersion();  // "2.5.3"
    static QString longVersion();   // the short version and the build date

    // "PDFQuillora OS X " and the short version; empty until Event_Open.
    QString MyVersion;

    // The menu bar: ファイル (終了) and 編集 (取り消し, カット, コピー, ペースト,
    // クリア), and the About item "Info", found by its object name. The edit
    // items act on the focused text field and are enabled only while one has
    // the focus. Ctrl+Q quits from every window; a window that a modal one
    // blocks hands the keyboard focus it is given on to the modal window, so
    // that Ctrl+Q and typing still reach a window that takes them.
    static QMenuBar* buildMenuBar(QWidget* parent = nullptr);

    // A stop signal (SIGTERM, SIGHUP, SIGINT) ends the program as Ctrl+Q
    // does: every event loop ends with 128 + the signal's number, and main()
    // tears the program down. Nothing is saved that Ctrl+Q would not save.
    // (A second one, while the program is too busy to get back to its event
    // loop, stops it at once: see programMain.) Call once the application
    // object exists; it installs the signals' handler if main() has not yet.
    static void quitOnStopSignals();

    // Qt's own texts (the file dialog, standard buttons, text-field context
    // menus) in Japanese like the rest of the program, from Qt's installed
    // translations. False when they are not installed: Qt's English stays.
    static bool installQtTranslations();

    // The open event: the title text, the register-mark defaults held by the
    // main window's session, the main window's open handler, then the window
    // is shown.
    void Event_Open(Window1& window, const Window1::OpenHooks& hooks = {});
};

// A quit asked while a handler keeps the event loop to itself, kept until the
// handler is done. An imposition run holds the loop from its start to its
// message: the progress window lets no operator input in, so what the
// operator does meanwhile waits in the window system's queue, and once the
// run's message box is open it blocks the windows that input was meant for,
// and Qt drops it unseen. So before such a box opens, takeWaitingInput()
// takes in what waits: the quit item's key, wherever it was pressed, and a
// close request of one of `windows` are kept as a quit; everything else is
// dropped, as the box would have dropped it. Once the handler is done,
// quitIfAsked() quits as the quit item does.
class KeptQuit {
public:
    KeptQuit(QAction* quit, const QList<QWidget*>& windows);

    void takeWaitingInput();
    void quitIfAsked();

private:
    class Filter;
    friend class Filter;

    QPointer<QAction> quit_;
    QList<QPointer<QWidget>> windows_;
    bool asked_ = false;
};

}  // namespace quillora
