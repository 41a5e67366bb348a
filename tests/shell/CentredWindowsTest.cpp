// The windows that open in the middle of the main screen, on the offscreen
// platform: each where it really opens, not where a helper says it would.

#include "shell/about/Window2.h"
#include "shell/dialogs/Window3.h"
#include "shell/dialogs/YesNo.h"
#include "shell/update/UpdateWin.h"
#include "ui/main_window/Window1.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quillora;

namespace {

// Where the window was put and its own size: a window manager's frame, which
// Qt cannot know before the window is mapped, is left out of the centring.
QRect placed(const QWidget* w) { return QRect(w->pos(), w->size()); }

}  // namespace

class CentredWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void opensInTheMiddleOfTheScreen()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            QSKIP("the platform offers no screen");
        const QRect area = screen->availableGeometry();
        QTemporaryDir folder;

        // Each row opens its window as the program does and answers where it
        // stood once shown.
        const struct {
            const char* what;
            std::function<QRect()> opened;
        } cases[] = {
            {"main window",
             [] {
                 Window1 w;
                 w.placeCentred();
                 w.show();
                 return placed(&w);
             }},
            {"About window",
             [] {
                 Window2::Window::Setup s;
                 s.open = [](const QString&) {};
                 std::unique_ptr<Window2::Window> w(new Window2::Window(s));
                 w->show();
                 return placed(w.get());
             }},
            {"update window",
             [&folder] {
                 UpdateWin::Window::Setup s;
                 s.folder = folder.path();
                 s.open = [](const QString&) {};
                 std::unique_ptr<UpdateWin::Window> w(new UpdateWin::Window(s));
                 w->show();
                 return placed(w.get());
             }},
            {"progress window",
             [] {
                 Window3::Window w;
                 w.showWithoutWaiting();
                 return placed(&w);
             }},
            {"blank-page dialog",
             [] {
                 YesNo::Window w;
                 QRect at;
                 QTimer::singleShot(0, &w, [&w, &at] {
                     at = placed(&w);
                     w.controls().get<QPushButton>(YesNo::names::PushButton1)->click();
                 });
                 w.ask();
                 return at;
             }},
        };
        for (const auto& c : cases) {
            const QRect at = c.opened();
            // As wide a margin on either side, to the pixel a halving rounds.
            const int left = at.left() - area.left(), right = area.right() - at.right();
            const int top = at.top() - area.top(), bottom = area.bottom() - at.bottom();
            QVERIFY2(!at.isEmpty() && std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1,
                     qPrintable(QStringLiteral("%1: %2,%3 %4×%5 in %6×%7")
                                    .arg(QLatin1String(c.what))
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(at.width())
                                    .arg(at.height())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
    }
};

QTEST_MAIN(CentredWindowsTest)
#include "CentredWindowsTest.moc"
