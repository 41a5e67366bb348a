#include "shell/App.h"

#include "platform/process_end/StopSignals.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/HandlerGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTranslator>
#include <QWindow>

namespace quillora {

const std::vector<FileType>& FileTypes()
{
    static const std::vector<FileType> types = {
        {QStringLiteral("special/any"), {}, QStringLiteral("????"), QStringLiteral("????"), {}},
        {QStringLiteral("application/pdf"),
         {QStringLiteral(".pdf")},
         QStringLiteral("PDF "),
         QStringLiteral("????"),
         {}},
        {QStringLiteral("application/postscript"),
         {QStringLiteral(".eps")},
         QStringLiteral("EPSF"),
         QStringLiteral("????"),
         {}},
        {QStringLiteral("application/indd"),
         {QStringLiteral(".indd")},
         QStringLiteral("????"),
         QStringLiteral("InDn"),
         {}},
        {QStringLiteral("text/plain"),
         {QStringLiteral(".text"), QStringLiteral(".txt")},
         QStringLiteral("????"),
         QStringLiteral("????"),
         QStringLiteral("public.text")},
    };
    return types;
}

QString App::shortVersion() { return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion); }

bool App::installQtTranslations()
{
    // Japanese whatever the system's language: every other text of the
    // program is Japanese.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void App::quitOnStopSignals()
{
    stop_signals::install();
    if (!qApp || stop_signals::descriptor() < 0)
        return;
    // The signal's handler only makes the descriptor readable; the quit
    // itself happens here, in the event loop, where Qt may be called.
    auto* notifier = new QSocketNotifier(stop_signals::descriptor(), QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::exit(stop_signals::exitStatus(stop_signals::received()));
    });
}

QString App::longVersion()
{
    return shortVersion() + QStringLiteral(" (") + QStringLiteral(__DATE__) + QLatin1Char(')');
}

namespace {

QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
    auto* a = new QAction(caption, menu);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    menu->addAction(a);
    return a;
}

// Ctrl+Q from every window. The quit item's shortcut reaches only windows
// that are not blocked: while a modal window or a message box is open, the
// main window with its menu bar is blocked and Qt never matches the shortcut.
// So the key is watched application-wide and, wherever it is pressed, the
// quit item is triggered; where the shortcut itself matched, no key press is
// delivered and this never sees it.
class QuitKey : public QObject {
public:
    explicit QuitKey(QAction* quit) : QObject(quit), quit_(quit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && quit_->isEnabled()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!quit_->shortcut().isEmpty() && QKeySequence(key->keyCombination()) == quit_->shortcut()) {
                quit_->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* quit_;
};

// Whether `modal` blocks `window`, by Qt's rules: nothing blocks the modal
// window itself, its own windows (a message box over it), menus or tool tips;
// an application-modal window blocks every other window, a window-modal one
// the whole family of windows it belongs to.
bool blockedBy(QWindow* window, QWindow* modal)
{
    if (window == modal || modal->isAncestorOf(window, QWindow::IncludeTransients) || window->type() == Qt::Popup ||
        window->type() == Qt::ToolTip)
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (QWindow* w = window; w; w = w->parent(QWindow::IncludeTransients)) {
        if (w->isAncestorOf(modal, QWindow::IncludeTransients))
            return true;
    }
    return false;
}

// The keyboard stays on the window the operator can use. Some window
// managers (openbox among them) give the focus to a window that a modal one
// blocks when the operator clicks it. Qt drops every key for a blocked window
// before any filter sees it, so from then on Ctrl+Q did nothing and typing
// went nowhere until the operator found the dialog again. So a blocked window
// that becomes the focus window hands the focus on to the modal window on
// top, as the desktops that keep the focus on a modal dialog do themselves.
void keepTheKeyboardOnTheModalWindow(QObject* context)
{
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, context, [](QWindow* focus) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (focus && modal && blockedBy(focus, modal))
            modal->requestActivate();
    });
}

// The focused text field, if any.
QWidget* focusedText()
{
    QWidget* w = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return w;
    return nullptr;
}

}  // namespace

QMenuBar* App::buildMenuBar(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("Menu"));

    QMenu* file = bar->addMenu(QStringLiteral("ファイル"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = item(file, "FileQuit", QStringLiteral("終了"), QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcutContext(Qt::ApplicationShortcut);  // from any window
    if (qApp) {
        qApp->installEventFilter(new QuitKey(quit));
        keepTheKeyboardOnTheModalWindow(quit);
    }
    // Every event loop ends, the modal ones of open dialogs and message
    // boxes included: the quit cannot be refused by a window that does not
    // close (Qt's own quit first closes every window and gives up when one
    // stays). Queued, so a quit chosen before the event loop runs still ends it.
    QObject::connect(
        quit, &QAction::triggered, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    QMenu* edit = bar->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    QAction* undo = item(edit, "EditUndo", QStringLiteral("取り消し"), QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction* cut = item(edit, "EditCut", QStringLiteral("カット"), QKeySequence(QStringLiteral("Ctrl+X")));
    QAction* copy = item(edit, "EditCopy", QStringLiteral("コピー"), QKeySequence(QStringLiteral("Ctrl+C")));
    QAction* paste = item(edit, "EditPaste", QStringLiteral("ペースト"), QKeySequence(QStringLiteral("Ctrl+V")));
    QAction* clear = item(edit, "EditClear", QStringLiteral("クリア"));
    const QList<QAction*> editItems = {undo, cut, copy, paste, clear};

    // The standard editing commands of the focused text field, run guarded
    // as every handler is: a failure is told over the window in front.
    const auto run = [](void (*lineEdit)(QLineEdit*), void (*textEdit)(QTextEdit*), void (*plain)(QPlainTextEdit*)) {
        runGuarded(messagesOver(QApplication::activeWindow()), [&] {
            QWidget* w = focusedText();
            if (auto* l = qobject_cast<QLineEdit*>(w))
                lineEdit(l);
            else if (auto* t = qobject_cast<QTextEdit*>(w))
                textEdit(t);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
                plain(p);
        });
    };
    QObject::connect(undo, &QAction::triggered, bar, [run] {
        run([](QLineEdit* w) { w->undo(); }, [](QTextEdit* w) { w->undo(); }, [](QPlainTextEdit* w) { w->undo(); });
    });
    QObject::connect(cut, &QAction::triggered, bar, [run] {
        run([](QLineEdit* w) { w->cut(); }, [](QTextEdit* w) { w->cut(); }, [](QPlainTextEdit* w) { w->cut(); });
    });
    QObject::connect(copy, &QAction::triggered, bar, [run] {
        run([](QLineEdit* w) { w->copy(); }, [](QTextEdit* w) { w->copy(); }, [](QPlainTextEdit* w) { w->copy(); });
    });
    QObject::connect(paste, &QAction::triggered, bar, [run] {
        run([](QLineEdit* w) { w->paste(); }, [](QTextEdit* w) { w->paste(); }, [](QPlainTextEdit* w) { w->paste(); });
    });
    QObject::connect(clear, &QAction::triggered, bar, [run] {
        run([](QLineEdit* w) { w->del(); }, [](QTextEdit* w) { w->textCursor().removeSelectedText(); },
            [](QPlainTextEdit* w) { w->textCursor().removeSelectedText(); });
    });
    const auto enableEdit = [editItems] {
        const bool on = focusedText() != nullptr;
        for (QAction* a : editItems)
            a->setEnabled(on);
    };
    enableEdit();
    if (qApp)
        QObject::connect(qApp, &QApplication::focusChanged, bar, enableEdit);

    // The About item: the application menu's on platforms that have one; the
    // main window enables it while it is the active window.
    QAction* info = item(edit, "Info", QStringLiteral("PDFQuillora OS Xについて"));
    info->setMenuRole(QAction::AboutRole);
    info->setEnabled(false);
    return bar;
}

// What takeWaitingInput() lets in, while it lets it in.
class KeptQuit::Filter : public QObject {
public:
    explicit Filter(KeptQuit& kept) : kept_(kept) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only what comes from the window system; whatever the program
        // sends itself meanwhile goes its way. A window that something let
        // in meanwhile opened to wait for an answer takes its input as any
        // such window does.
        if (!event->spontaneous() || QGuiApplication::modalWindow())
            return false;
        if (event->type() == QEvent::Close) {
            for (const QPointer<QWidget>& window : std::as_const(kept_.windows_))
                if (window && (watched == window || watched == window->windowHandle()))
                    kept_.asked_ = true;
            // Refused: the window stays as it is until the program quits.
            event->ignore();
            return true;
        }
        if (!event->isInputEvent())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken as the window's own key: no shortcut acts on it, and it
            // comes again as the key press below. Dropped unaccepted, it
            // would leave the quit item's shortcut to act at once, and that
            // quit would end the run's message before the operator answers.
            event->accept();
        } else if (event->type() == QEvent::KeyPress) {
            const QAction* quit = kept_.quit_;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (quit && !quit->shortcut().isEmpty() && QKeySequence(key->keyCombination()) == quit->shortcut())
                kept_.asked_ = true;
        }
        // Every other key, click, move, wheel or touch is dropped.
        return true;
    }

private:
    KeptQuit& kept_;
};

KeptQuit::KeptQuit(QAction* quit, const QList<QWidget*>& windows) : quit_(quit)
{
    for (QWidget* window : windows)
        windows_.append(window);
}

void KeptQuit::takeWaitingInput()
{
    if (!qApp)
        return;
    // Installed last, so it sees each event before the quit key's filter.
    Filter filter(*this);
    qApp->installEventFilter(&filter);
    // Everything that waits, in the order it came: X input the connection
    // still holds is read and delivered in the same turn.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&filter);
}

void KeptQuit::quitIfAsked()
{
    if (asked_ && quit_)
        quit_->trigger();
}

void App::Event_Open(Window1& window, const Window1::OpenHooks& hooks)
{
    MyVersion = QStringLiteral("PDFQuillora OS X ") + shortVersion();

    Window1::Startup startup;
    startup.myVersion = MyVersion;
    startup.major = MajorVersion;
    startup.minor = MinorVersion;
    startup.revision = BugVersion;
    startup.hooks = hooks;
    window.Event_Open(startup);
    window.placeCentred();
    window.show();
}

}  // namespace quillora
