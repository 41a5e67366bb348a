// The progress window and the blank-page dialog as Qt windows, and a whole
// start driven through them with the modal boxes answered by a timer.

#include "run/Start.h"
#include "shell/dialogs/QtRunUi.h"
#include "shell/dialogs/Window3.h"
#include "shell/dialogs/YesNo.h"
#include "tests/run/RunFakes.h"
#include "tests/support/MotifHints.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace quillora;
namespace progress = quillora::Window3::names;

namespace {

// Answers every modal window that comes up: message boxes with their
// default button, the blank-page dialog with `blankAnswer`.
class ModalAnswerer : public QObject {
public:
    // `seen` collects each message box's text, and "YesNo" for each blank-page dialog, in the
    // order they come up. Tests compare this whole sequence.
    QStringList seen;
    QString blankAnswer = QStringLiteral("OK");
    explicit ModalAnswerer()
    {
        // A modal exec blocks the code that opened it, so the answers come from a timer. The timer
        // runs inside the dialog's nested event loop every 10 ms.
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start();
    }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Skips ticks with no modal window, or with one not yet shown, so keys are never sent to a
        // half-opened dialog.
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            // Uses the default button when the box has one; otherwise accept() ends it.
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
        } else if (auto* dialog = qobject_cast<YesNo::Window*>(modal)) {
            seen << QStringLiteral("YesNo");
            // "OK" presses Return, which hits the default OK button. "Cancel" presses Escape. Any
            // other value closes the dialog as the window system would.
            if (blankAnswer == QLatin1String("OK"))
                QTest::keyClick(dialog, Qt::Key_Return);
            else if (blankAnswer == QLatin1String("Cancel"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        }
    }
    // The timer is a member, so polling stops as soon as the answerer goes out of scope.
    QTimer timer_;
};

}  // namespace

// Each slot builds its own QtRunUi, so windows and answers never carry over from one test to the
// next.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void progressWindowForm();
    void blankPageDialogForm();
    void blankPageDialogAnswers_data();
    void blankPageDialogAnswers();
    void progressPhasesAndSteps();
    void progressWindowStaysAboveTheMainWindow();
    void progressWindowIsOfferedMovingOnly();
    void wholeStartThroughTheWindows();
    void cancelledStartThroughTheWindows();
    void screenshots();
};

void DialogsTest::progressWindowForm()
{
    QtRunUi ui;
    Window3::Window& w = ui.window3();
    // window3() returns the same window on every call, and it stays hidden until a run shows it.
    QCOMPARE(&w, &ui.window3());  // one instance
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("PDFQuillora OS X 2"));
    QCOMPARE(w.size(), QSize(280, 60));
    QCOMPARE(w.minimumSize(), QSize(280, 60));
    QCOMPARE(w.maximumSize(), QSize(280, 60));
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
    // Without CustomizeWindowHint, Qt would add the default title-bar buttons despite the cleared
    // hints.
    QVERIFY(w.windowFlags() & Qt::CustomizeWindowHint);  // no buttons Qt would add by itself

    QCOMPARE(w.controls().get<QProgressBar>(progress::ProgressBar1)->geometry(), QRect(10, 10, 260, 12));
    QCOMPARE(w.controls().get<QProgressBar>(progress::ProgressBar1)->maximum(), 100);
    QCOMPARE(w.controls().get<QProgressBar>(progress::ProgressBar1)->value(), 0);
    QCOMPARE(w.controls().get<QLabel>(progress::StaticText1)->geometry(), QRect(98, 34, 172, 20));
    QCOMPARE(w.controls().get<QLabel>(progress::StaticText1)->text(),
             QStringLiteral("貼り込み中しばらくお待ち下さい。"));
    QCOMPARE(w.controls().get<QLabel>(progress::PageNum)->geometry(), QRect(10, 34, 76, 20));
    QVERIFY(w.controls().get<QLabel>(progress::PageNum)->text().isEmpty());
    QVERIFY(w.controls().get<QLabel>(progress::PageNum)->alignment() & Qt::AlignRight);
    QCOMPARE(w.controls().get<Window3::ChasingArrows>(progress::ChasingArrows1)->geometry(), QRect(58, 22, 16, 16));
    QCOMPARE(w.controls().get<QLabel>(progress::StaticText2)->geometry(), QRect(98, 19, 95, 20));
    QCOMPARE(w.controls().get<QLabel>(progress::StaticText2)->text(), QStringLiteral("面付け作業中..."));
    QCOMPARE(w.controls().get<QLabel>(progress::StaticText2)->font().pixelSize(), 12);
    QCOMPARE(w.controls().get<QLabel>(progress::StaticText1)->font().pixelSize(), 10);
    // Every text shows whole, whatever font stands in for the form's.
    for (QLabel* l :
         {w.controls().get<QLabel>(progress::StaticText1), w.controls().get<QLabel>(progress::StaticText2)}) {
        QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
        QVERIFY(l->geometry().right() < w.width());
    }

    // The window starts in the marks phase: the bar, the counter and StaticText1 are hidden, while
    // the arrows and StaticText2 show. isVisibleTo is used because the window itself is not shown
    // yet.
    QVERIFY(!w.controls().get<QProgressBar>(progress::ProgressBar1)->isVisibleTo(&w));
    QVERIFY(!w.controls().get<QLabel>(progress::PageNum)->isVisibleTo(&w));
    QVERIFY(w.controls().get<QLabel>(progress::StaticText1)->isVisibleTo(&w));
    QVERIFY(w.controls().get<Window3::ChasingArrows>(progress::ChasingArrows1)->isVisibleTo(&w));
    QVERIFY(w.controls().get<QLabel>(progress::StaticText2)->isVisibleTo(&w));
}

void DialogsTest::progressWindowStaysAboveTheMainWindow()
{
    // A window the progress window belongs to: every window manager keeps it
    // above that one, also when the operator clicks the main window.
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    {
        // A QtRunUi given a parent makes its progress window a child window of that parent. That
        // is how the transient parent below gets set.
        QtRunUi ui(&main);
        ui.progressShow();
        Window3::Window& w = ui.window3();
        QVERIFY(w.isWindow());
        QCOMPARE(w.parentWidget(), &main);
        QVERIFY(w.windowHandle());
        QCOMPARE(w.windowHandle()->transientParent(), main.windowHandle());
        // Activating the main window must not hide or lower the progress window.
        main.activateWindow();
        QVERIFY(w.isVisible());
        // Keys that end a dialog end nothing here: it goes when the run hides it.
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(w.isVisible());
        ui.progressHide();
    }
    // The run's windows go with their QtRunUi, before the main window.
    QVERIFY(main.findChildren<Window3::Window*>().isEmpty());
}

// Under X (run with QT_QPA_PLATFORM=xcb on a display): the window manager is
// offered moving the progress window only, with a title and a border.
void DialogsTest::progressWindowIsOfferedMovingOnly()
{
    // Skips with the reason given when the window-manager hints cannot be read, for example off X.
    if (const QString why = testing::motifHintsUnreadable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main, testing::kPatienceMs));
    QtRunUi ui(&main);
    ui.progressShow();
    Window3::Window& w = ui.window3();
    QVERIFY(QTest::qWaitForWindowExposed(&w, testing::kPatienceMs));
    // The hints come back as text, and the check is a substring match, so whatever surrounds those
    // words in the output does not matter.
    const QString out = testing::motifHints(w);
    QVERIFY2(out.contains(QStringLiteral("0x3, 0x4, 0xa, 0x0, 0x0")), qPrintable(out));
    ui.progressHide();
}

void DialogsTest::blankPageDialogForm()
{
    using namespace YesNo::names;
    QtRunUi ui;
    YesNo::Window& d = ui.yesNo();
    QCOMPARE(&d, &ui.yesNo());
    QVERIFY(!d.isVisible());
    // A fresh dialog holds no answer until one of its buttons or keys sets it.
    QVERIFY(d.behaviour().ans.isEmpty());
    QCOMPARE(d.windowTitle(), QStringLiteral("名称未設定"));
    QCOMPARE(d.size(), QSize(300, 100));
    QVERIFY(d.isModal());
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(d.controls().get<QLabel>(StaticText1)->text(),
             QStringLiteral("面付けページ数が足りません。\n白ページを追加します。"));
    QCOMPARE(d.controls().get<QLabel>(StaticText1)->pos(), QPoint(86, 16));
    QCOMPARE(d.controls().get<QLabel>(StaticText1)->height(), 34);
    QVERIFY(d.controls().get<QLabel>(StaticText1)->width() >= 163);  // widened only when the font needs it
    // Each line is measured on its own because the label breaks at the newline. Only the widest
    // line has to fit the label width.
    for (const QString& line : d.controls().get<QLabel>(StaticText1)->text().split('\n'))
        QVERIFY(d.controls().get<QLabel>(StaticText1)->fontMetrics().horizontalAdvance(line) <=
                d.controls().get<QLabel>(StaticText1)->width());
    QCOMPARE(d.controls().get<QPushButton>(PushButton1)->text(), QStringLiteral("Cancel"));
    QCOMPARE(d.controls().get<QPushButton>(PushButton1)->geometry(), QRect(125, 63, 69, 20));
    QCOMPARE(d.controls().get<QPushButton>(PushButton2)->text(), QStringLiteral("OK"));
    QCOMPARE(d.controls().get<QPushButton>(PushButton2)->geometry(), QRect(213, 63, 69, 20));
    QVERIFY(d.controls().get<QPushButton>(PushButton2)->isDefault());
    QCOMPARE(d.controls().get<QLabel>(Canvas1)->geometry(), QRect(20, 16, 32, 32));

    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    // setIconPicture puts the given picture into Canvas1.
    ui.setIconPicture(icon);
    QVERIFY(!d.controls().get<QLabel>(Canvas1)->pixmap().isNull());
}

// "how" is what the answerer does to the dialog, and "expected" is the answer that results.
// Closing through the window system counts as Cancel.
void DialogsTest::blankPageDialogAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Return") << "OK"
                            << "OK";
    QTest::newRow("Escape") << "Cancel"
                            << "Cancel";
    QTest::newRow("closed by the window system") << "close"
                                                 << "Cancel";
}

void DialogsTest::blankPageDialogAnswers()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QtRunUi ui;
    ModalAnswerer answerer;
    answerer.blankAnswer = how;
    // Twice: the hidden dialog is reused and its old answer never carries over.
    for (int i = 0; i < 2; ++i) {
        // The preset alternates, so for every row one pass starts from a stale answer different
        // from the expected one. For example, the Return row starts its second pass from "Cancel"
        // and must still get "OK".
        ui.yesNo().behaviour().ans = i == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel");
        // askBlankPages blocks until the answerer acts, returns the new answer, and leaves the
        // dialog hidden for reuse.
        QCOMPARE(ui.askBlankPages(), expected);
        QCOMPARE(ui.yesNo().behaviour().ans, expected);
        QVERIFY(!ui.yesNo().isVisible());
    }
    // The buttons themselves.
    ui.yesNo().behaviour().PushButton1_Action();
    QCOMPARE(ui.yesNo().behaviour().ans, QStringLiteral("Cancel"));
    ui.yesNo().behaviour().PushButton2_Action();
    QCOMPARE(ui.yesNo().behaviour().ans, QStringLiteral("OK"));
}

void DialogsTest::progressPhasesAndSteps()
{
    QtRunUi ui;
    Session s;
    runtest::setUp(s, 2, 16);
    quillora::RecordingBridge bridge;
    runtest::FakeSteps fake;
    auto steps = fake.steps();
    Window3::Window& w = ui.window3();

    bool checkedMarksPhase = false;
    // During the marks step, this takes a snapshot of which controls the progress window shows,
    // then lets the run go on.
    steps.makeTonbo = [&](Session&, LayoutBridge&) {
        checkedMarksPhase = w.isVisible() &&
                            w.controls().get<Window3::ChasingArrows>(progress::ChasingArrows1)->isVisible() &&
                            w.controls().get<QLabel>(progress::StaticText2)->isVisible() &&
                            !w.controls().get<QProgressBar>(progress::ProgressBar1)->isVisible() &&
                            !w.controls().get<QLabel>(progress::PageNum)->isVisible() &&
                            !w.controls().get<QLabel>(progress::StaticText1)->isVisible();
        return true;
    };
    QStringList counters;
    QList<int> values;
    // `grid` keeps the original page step. The wrapper fails the run if the window is not in the
    // placing phase; otherwise it delegates, recording the counter and the bar after each progress
    // callback.
    auto grid = steps.addPage;
    steps.addPage = [&](Session& ss, LayoutBridge& b, const MakeRuvuvora::ProgressStep& p,
                        const MakeRuvuvora::GridMarkHooks& h) {
        const bool placingPhase = w.controls().get<QProgressBar>(progress::ProgressBar1)->isVisible() &&
                                  w.controls().get<QLabel>(progress::PageNum)->isVisible() &&
                                  w.controls().get<QLabel>(progress::StaticText1)->isVisible() &&
                                  !w.controls().get<Window3::ChasingArrows>(progress::ChasingArrows1)->isVisible() &&
                                  !w.controls().get<QLabel>(progress::StaticText2)->isVisible();
        if (!placingPhase)
            return false;
        return grid(
            ss, b,
            [&](std::int64_t n) {
                p(n);
                counters << w.controls().get<QLabel>(progress::PageNum)->text();
                values << w.controls().get<QProgressBar>(progress::ProgressBar1)->value();
            },
            h);
    };

    QVERIFY(MakeRuvuvora::Ruvuvorasagyou(s, bridge, ui, steps));
    QVERIFY(checkedMarksPhase);
    // The run reports sixteen steps, numbered from 1/16 to 16/16.
    QCOMPARE(counters.size(), 16);
    QCOMPARE(counters.first(), QStringLiteral("1/16"));
    QCOMPARE(counters[2], QStringLiteral("3/16"));
    QCOMPARE(counters.last(), QStringLiteral("16/16"));
    // Step 1 of 16 shows 6, consistent with 100 × 1 / 16 = 6.25 in whole numbers; step 16 reaches
    // 100.
    QCOMPARE(values.first(), 6);
    QCOMPARE(values.last(), 100);
    QVERIFY(!w.isVisible());

    // A folded run right after keeps the bar and counter of the last steps.
    Session folded;
    runtest::setUp(folded, 4, 6);
    bool keptOld = false;
    // A folded layout takes this step instead of the page grid. It checks that the reused window
    // still shows the previous run's "16/16" and 100, so starting this run did not reset them.
    steps.addPage34 = [&](Session&, LayoutBridge&) {
        keptOld = w.controls().get<QLabel>(progress::PageNum)->text() == QLatin1String("16/16") &&
                  w.controls().get<QProgressBar>(progress::ProgressBar1)->value() == 100;
        return true;
    };
    QVERIFY(MakeRuvuvora::Ruvuvorasagyou(folded, bridge, ui, steps));
    QVERIFY(keptOld);
}

void DialogsTest::wholeStartThroughTheWindows()
{
    QtRunUi ui;
    ModalAnswerer answerer;
    Session s;
    runtest::setUp(s, 2, 13);
    s.form.setChecked(QStringLiteral("naktojiregi"), true);
    s.form.setText(QStringLiteral("PageY"), QStringLiteral("40"));  // room for one signature only
    quillora::RecordingBridge bridge;
    runtest::FakeSteps fake;
    int labelUpdates = 0;
    // Counts how often the run asks for a page-label update, and renumbers the rows so the added
    // blank row's number cell reads "16".
    ui.pageCount = [&] {
        ++labelUpdates;
        s.pages.renumber();
    };

    const auto outcome = StartButton::PushButton11_Action(s, bridge, ui, fake.steps());

    QCOMPARE(outcome, StartButton::StartOutcome::Succeeded);
    // First the warning about the register height, continued by its default button, then the
    // blank-page dialog answered OK, then the completion message.
    QCOMPARE(answerer.seen,
             (QStringList{QStringLiteral(
                              "中綴じ鞍レジスターを付ける高さがありません。\n1台までしか付きません。\n継続しますか？"),
                          QStringLiteral("YesNo"), QStringLiteral("面付けが終わりました。")}));
    // The 13 rows are padded with blank pages up to 16, and the last of them is a blank page
    // numbered 16.
    QCOMPARE(s.pages.rowCount(), 16);
    QCOMPARE(s.pages.cell(15, 1), QStringLiteral("白ページ"));
    QCOMPARE(s.pages.cell(15, 0), QStringLiteral("16"));
    QCOMPARE(labelUpdates, 1);
    QVERIFY(!ui.window3().isVisible());
    QCOMPARE(ui.window3().controls().get<QLabel>(progress::PageNum)->text(), QStringLiteral("16/16"));
    // The run ends by activating the layout application through the bridge.
    QCOMPARE(bridge.operations().last(), QStringLiteral("activate"));
}

// Closing the blank-page dialog cancels the whole start: no further box appears, the rows stay as
// they were, and the bridge receives no call.
void DialogsTest::cancelledStartThroughTheWindows()
{
    QtRunUi ui;
    ModalAnswerer answerer;
    answerer.blankAnswer = QStringLiteral("close");
    Session s;
    runtest::setUp(s, 1, 3);
    quillora::RecordingBridge bridge;
    runtest::FakeSteps fake;
    QCOMPARE(StartButton::PushButton11_Action(s, bridge, ui, fake.steps()), StartButton::StartOutcome::Cancelled);
    QCOMPARE(answerer.seen, QStringList{QStringLiteral("YesNo")});
    QCOMPARE(s.pages.rowCount(), 3);
    QVERIFY(bridge.calls().empty());
}

// With QUILLORA_SCREENSHOT_DIR set, saves pictures of both windows in both
// phases there, to be looked at.
void DialogsTest::screenshots()
{
    const QString dir = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QUILLORA_SCREENSHOT_DIR not set");
    QtRunUi ui;
    // The marks-phase look is set by hand here, without a run driving it.
    ui.progressSetVisible(ProgressControl::ProgressBar1, false);
    ui.progressSetVisible(ProgressControl::PageNum, false);
    ui.progressSetVisible(ProgressControl::StaticText1, false);
    ui.progressShow();
    QVERIFY(ui.window3().grab().save(dir + "/window3-marks.png"));
    ui.progressSetVisible(ProgressControl::ChasingArrows1, false);
    ui.progressSetVisible(ProgressControl::StaticText2, false);
    ui.progressSetVisible(ProgressControl::ProgressBar1, true);
    ui.progressSetVisible(ProgressControl::PageNum, true);
    ui.progressSetVisible(ProgressControl::StaticText1, true);
    // The placing phase is shown with the bar at 38 and the counter at "6/16"; the repaint makes
    // the grab see those values.
    ui.progressSetValue(38);
    ui.progressSetCounter("6/16");
    ui.progressRepaint();
    QVERIFY(ui.window3().grab().save(dir + "/window3-placing.png"));
    ui.progressHide();
    ui.yesNo().show();
    QVERIFY(ui.yesNo().grab().save(dir + "/yesno.png"));
    ui.yesNo().hide();

    // The completion message of a run whose viewer could not be started.
    bool saved = false;
    // ui.message blocks in the message box's own loop, so this zero-delay timer fires inside it.
    // It grabs the box, then presses Return to close it.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        saved = box && box->grab().save(dir + "/finished-message.png");
        if (box)
            QTest::keyClick(box, Qt::Key_Return);
    });
    // finishedMessage is built from the output file's path and the text saying why the viewer
    // could not be started.
    ui.message(StartButton::finishedMessage(
        {QStringLiteral("/home/operator/Documents/PDFQuillora/imposition-20261212-201500.pdf"),
         QStringLiteral(
             "PDFを表示するアプリケーションを起動できませんでした（PDFを開くアプリケーションが見つかりません）。")}));
    QVERIFY(saved);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
