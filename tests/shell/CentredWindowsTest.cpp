// The windows that open in the middle of the main screen, and those that
// open in the middle of the window they belong to (the settings tab's
// dialogs, message boxes, questions, the file dialog): each where it really
// opens, not where a helper says it would. Offscreen, where no frame exists,
// by the window itself; under an X window manager, by the frame the manager
// has drawn around it.

#include "engine/SettingsTabForm.h"
#include "marks/collation/Window5.h"
#include "marks/register/Window8.h"
#include "shell/Program.h"
#include "shell/about/Window2.h"
#include "shell/dialogs/Window3.h"
#include "shell/dialogs/YesNo.h"
#include "shell/update/UpdateWin.h"
#include "tests/platform/pdf_engine/PdfFixtures.h"
#include "tests/support/DropFiles.h"
#include "tests/support/WindowManager.h"
#include "ui/forms/FormWindow.h"
#include "ui/main_window/PageListView.h"
#include "ui/main_window/PageTabForm.h"
#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/Window1.h"
#include "ui/templates/Window4.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quillora;

namespace {

// Where the window stands with its frame (the offscreen platform draws a
// thin one of its own around a window that has a title).
QRect placed(const QWidget* w) { return w->windowHandle()->frameGeometry(); }

// How far `box` stands from the middle of `area`: the difference between
// its left and right margins, and between its top and bottom ones.
QPoint offCentre(const QRect& box, const QRect& area)
{
    return QPoint((box.left() - area.left()) - (area.right() - box.right()),
                  (box.top() - area.top()) - (area.bottom() - box.bottom()));
}

QString described(const QRect& r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether the frame of `w` stands in the middle of `area`, to the pixel an
// odd difference leaves over.
bool frameCentred(const QWidget& w, const QRect& area)
{
    const QRect frame = testing::managerFrame(w);
    const QPoint off = offCentre(frame, area);
    return !frame.isEmpty() && std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

QString placement(const QString& what, const QWidget& w, const QRect& area)
{
    const QRect frame = testing::managerFrame(w);
    const QPoint off = offCentre(frame, area);
    return QStringLiteral("%1: frame %2 in %3, margins differing by %4 across and %5 down")
        .arg(what, described(frame), described(area))
        .arg(off.x())
        .arg(off.y());
}

// Where the first message box or file dialog to show after this is made
// stood, once it was there for the operator, over `area` (the frame of the
// window it belongs to, or the screen); it is closed then, so that the code
// that opened it and waits for it goes on. Qt's boxes and dialogs run
// their own event loop, so the watch starts from the box's Show event.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(std::function<QRect()> area) : area_(std::move(area)) { qApp->installEventFilter(this); }

    bool done() const { return done_; }
    bool centred() const { return centred_; }
    const QString& where() const { return where_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !box_ &&
            (qobject_cast<QMessageBox*>(watched) || qobject_cast<QFileDialog*>(watched))) {
            box_ = static_cast<QDialog*>(watched);
            QTimer::singleShot(0, this, [this] { measure(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void measure()
    {
        const bool shown =
            QTest::qWaitFor([this] { return !box_ || testing::shownToTheOperator(box_); }, testing::kPatienceMs);
        if (box_) {
            // The manager frames the box before the operator can use it;
            // the program may place it once more when the frame is known.
            (void)QTest::qWaitFor([this] { return !box_ || frameCentred(*box_, area_()); }, testing::kPatienceMs);
        }
        if (box_) {
            centred_ = shown && frameCentred(*box_, area_());
            const auto* message = qobject_cast<QMessageBox*>(box_);
            const QString what = message ? QStringLiteral("message box \"%1\"").arg(message->text().section('\n', 0, 0))
                                         : QStringLiteral("file dialog");
            where_ = placement(what, *box_, area_());
            box_->done(QDialog::Rejected);
        }
        done_ = true;
    }

    std::function<QRect()> area_;
    QPointer<QDialog> box_;
    bool done_ = false;
    bool centred_ = false;
    QString where_ = QStringLiteral("no message box or file dialog showed");
};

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

    // Under an X window manager: the three dialogs of the settings tab
    // open as the program opens them with their frames, title bar
    // included, in the middle of the main window, which itself stands with
    // its frame in the middle of the screen; the first time and again
    // later, and over the main window where the operator has moved it.
    void dialogsOpenWithTheirFramesInTheMiddle()
    {
        if (const QString why = testing::windowManagerMissing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Program p;
        p.start();
        QTRY_VERIFY_WITH_TIMEOUT(p.window().isVisible(), testing::kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownToTheOperator(&p.window()), testing::kPatienceMs);
        QTRY_VERIFY2_WITH_TIMEOUT(frameCentred(p.window(), screen),
                                  qPrintable(placement("main window", p.window(), screen)), testing::kPatienceMs);

        const SettingsTab::Actions& actions = p.settingsActions();
        const auto click = [](QWidget* w, const ControlName& button) {
            static_cast<FormWindow*>(w)->controls().get<QPushButton>(button)->click();
        };
        const struct {
            const char* what;
            std::function<QWidget*()> open;  // as its button opens it
            std::function<void(QWidget*)> close;
        } dialogs[] = {
            {"面付設定リスト",
             [&] {
                 actions.templates();
                 return p.window().findChild<Window4::Window*>();
             },
             [&](QWidget* w) { click(w, Window4::names::PushButton1); }},
            {"背丁設定",
             [&] {
                 actions.collationSettings();
                 return p.window().findChild<Window5::Window*>();
             },
             [&](QWidget* w) { click(w, Window5::names::PushButton2); }},
            {"中綴じ鞍レジスターマーク",
             [&]() -> QWidget* {
                 // Built anew at each opening; the one closed last may not
                 // be deleted yet.
                 actions.registerSettings();
                 for (auto* w : p.window().findChildren<Window8::Window*>())
                     if (w->isVisible())
                         return w;
                 return nullptr;
             },
             [&](QWidget* w) { click(w, Window8::names::PushButton2); }},
        };
        // The main window where it stands, moved by the operator, and
        // pushed so far right that a dialog in its middle would leave the
        // screen: there the dialog keeps to the screen's edge.
        enum class Expect { Middle, AtTheRightEdge };
        const struct {
            const char* what;
            std::function<QPoint()> moveBy;  // how far the main window moves first
            Expect expect;
        } steps[] = {
            {"first showing", [] { return QPoint(); }, Expect::Middle},
            {"second showing", [] { return QPoint(); }, Expect::Middle},
            {"over the moved main window", [] { return QPoint(-200, 120); }, Expect::Middle},
            {"over the main window at the screen's edge",
             [&] { return QPoint(screen.right() - 300 - testing::managerFrame(p.window()).left(), -120); },
             Expect::AtTheRightEdge},
        };
        for (const auto& step : steps) {
            if (const QPoint by = step.moveBy(); !by.isNull()) {
                const QPoint to = testing::managerFrame(p.window()).topLeft() + by;
                p.window().move(p.window().pos() + by);
                QTRY_COMPARE_WITH_TIMEOUT(testing::managerFrame(p.window()).topLeft(), to, testing::kPatienceMs);
            }
            const QRect main = testing::managerFrame(p.window());
            for (const auto& d : dialogs) {
                const QString what = QStringLiteral("%1, %2").arg(QString::fromUtf8(d.what), QLatin1String(step.what));
                QWidget* w = d.open();
                QVERIFY2(w, qPrintable(what));
                QTRY_VERIFY2_WITH_TIMEOUT(testing::shownToTheOperator(w), qPrintable(what), testing::kPatienceMs);
                if (step.expect == Expect::Middle) {
                    QTRY_VERIFY2_WITH_TIMEOUT(frameCentred(*w, main), qPrintable(placement(what, *w, main)),
                                              testing::kPatienceMs);
                } else {
                    const auto atTheEdge = [&] {
                        const QRect frame = testing::managerFrame(*w);
                        return frame.right() == screen.right() && std::abs(offCentre(frame, main).y()) <= 1;
                    };
                    QTRY_VERIFY2_WITH_TIMEOUT(atTheEdge(), qPrintable(placement(what, *w, main)), testing::kPatienceMs);
                }
                d.close(w);
                QTRY_VERIFY2_WITH_TIMEOUT(!w->isVisible(), qPrintable(what), testing::kPatienceMs);
                QTRY_VERIFY2_WITH_TIMEOUT(testing::shownToTheOperator(&p.window()), qPrintable(what),
                                          testing::kPatienceMs);
            }
        }
    }

    // Under an X window manager: the message boxes, the question of the run
    // and the file dialog of ファイル取込み open as the program opens them
    // with their frames in the middle of the window they belong to (the
    // main window, 背丁設定), where the main window stands and where the
    // operator has moved it; a message that belongs to no window in the
    // middle of the screen.
    void boxesOpenWithTheirFramesInTheMiddle()
    {
        if (const QString why = testing::windowManagerMissing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("spoilt.pdf"));
        const QString text = folder.filePath(QStringLiteral("notes.txt"));
        QVERIFY(testing::writeBytes(text, "not a page\n"));

        Program p;
        p.start();
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownToTheOperator(&p.window()), testing::kPatienceMs);
        Window1& main = p.window();
        auto* tabs = main.controls().get<QTabWidget>(PageTab::names::TabPanel1);
        auto* list = main.controls().get<PageListView>(PageTab::names::ListBox1);
        auto* settings = main.findChild<SettingsTab::Tab*>();
        auto* window5 = main.findChild<Window5::Window*>();
        QVERIFY(settings && window5);

        // A PDF listed while it was sound and spoilt afterwards: its preview
        // asks the PDF engine's question.
        QVERIFY(testing::writePdf(pdf, 1));
        test::dropFiles(list->viewport(), {pdf});
        QTRY_COMPARE_WITH_TIMEOUT(main.session().pages.rowCount(), 1, testing::kPatienceMs);
        QVERIFY(testing::writeCorruptPdf(pdf));

        const auto frameOf = [](const QWidget* w) { return [w] { return testing::managerFrame(*w); }; };
        const struct {
            const char* what;
            std::function<QRect()> over;        // the frame of the window it belongs to
            std::function<void()> open;         // as the operator opens it; returns once it is closed
            Window5::Window* within = nullptr;  // 背丁設定, opened by its button first and closed afterwards
        } boxes[] = {
            {"the message of a refused start (天 −5)", frameOf(&main),
             [&] {
                 tabs->setCurrentIndex(1);
                 auto* head = settings->controls().get<QLineEdit>(SettingsTab::names::SeihanTen);
                 head->selectAll();
                 QTest::keyClicks(head, QStringLiteral("-5"));
                 settings->controls().get<QPushButton>(SettingsTab::names::PushButton11)->click();
             }},
            {"the run's question (register marks)", frameOf(&main),
             [&] { p.runUi().askYesNo(QStringLiteral("このまま続けますか？")); }},
            {"the message of a file of a kind not handled", frameOf(&main),
             [&] {
                 tabs->setCurrentIndex(0);
                 test::dropFiles(list->viewport(), {text});
             }},
            {"the PDF engine's question", frameOf(&main),
             [&] {
                 main.marks().setSelected(0, false);
                 main.marks().setSelected(0, true);
             }},
            {"the file dialog of ファイル取込み", frameOf(&main),
             [&] { main.controls().get<QPushButton>(PageTab::names::PushButton1)->click(); }},
            {"the message of 背丁設定 without a font", frameOf(window5),
             [&] { window5->controls().get<QPushButton>(Window5::names::PushButton1)->click(); }, window5},
            {"a message of no window (the update check)", [&screen] { return screen; },
             [] { showMessageBox(nullptr, QStringLiteral("アップデートの確認ができませんでした。")); }},
        };
        for (const QPoint by : {QPoint(), QPoint(-200, 120)}) {
            if (!by.isNull()) {
                const QPoint to = testing::managerFrame(main).topLeft() + by;
                main.move(main.pos() + by);
                QTRY_COMPARE_WITH_TIMEOUT(testing::managerFrame(main).topLeft(), to, testing::kPatienceMs);
            }
            for (const auto& b : boxes) {
                const QString what =
                    QStringLiteral("%1%2").arg(QString::fromUtf8(b.what), by.isNull() ? "" : ", main window moved");
                if (b.within) {
                    p.settingsActions().collationSettings();
                    QTRY_VERIFY2_WITH_TIMEOUT(testing::shownToTheOperator(b.within), qPrintable(what),
                                              testing::kPatienceMs);
                }
                {
                    BoxWatch watch(b.over);
                    b.open();
                    QVERIFY2(QTest::qWaitFor([&watch] { return watch.done(); }, testing::kPatienceMs),
                             qPrintable(what));
                    QVERIFY2(watch.centred(), qPrintable(what + QStringLiteral(": ") + watch.where()));
                }
                if (b.within) {
                    QTRY_VERIFY2_WITH_TIMEOUT(testing::shownToTheOperator(b.within), qPrintable(what),
                                              testing::kPatienceMs);
                    b.within->controls().get<QPushButton>(Window5::names::PushButton2)->click();
                    QTRY_VERIFY2_WITH_TIMEOUT(!b.within->isVisible(), qPrintable(what), testing::kPatienceMs);
                }
                QTRY_VERIFY2_WITH_TIMEOUT(testing::shownToTheOperator(&main), qPrintable(what), testing::kPatienceMs);
            }
        }
    }
};

QTEST_MAIN(CentredWindowsTest)
#include "CentredWindowsTest.moc"
