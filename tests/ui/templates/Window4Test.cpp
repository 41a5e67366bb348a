// The template list window on the offscreen platform: its size, boxes and
// captions as designed, bound to the behaviour, and the keys and the window
// manager's close doing only what the window's own buttons do.

#include "ui/templates/Window4.h"
#include "tests/support/MotifHints.h"

#include "ui/templates/TemplateFile.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillora;
using namespace quillora::Window4::names;

namespace {

// Every template built here differs only in its name; page 148 by 210, rotation OFF and the layout
// text are fixed, so rows read back from the file can be compared whole against named(...) values.
SettingsTemplate named(const QString& name)
{
    SettingsTemplate t;
    t[SettingsTemplate::Name] = name;
    t[SettingsTemplate::PageX] = QStringLiteral("148");
    t[SettingsTemplate::PageY] = QStringLiteral("210");
    t[SettingsTemplate::Rotation] = QStringLiteral("OFF");
    t[SettingsTemplate::Layout] = QStringLiteral("4ページ面付け");
    return t;
}

// Types `text` into `w` as keys with that text (QTest's own key clicks take
// Latin-1 only).
void type(QWidget* w, const QString& text)
{
    // Each character goes as one KeyPress carrying it as text with Key_unknown, which lets the
    // line edit insert characters beyond Latin-1; no release is sent, as the edit acts on the
    // press.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

}  // namespace

// Each slot builds its own Fixture, but the temporary directory belongs to the test object and
// lasts the whole run, so a slot that does not write the template file first sees whatever earlier
// slots left at the same path.
class Window4Test : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // This is the place every Fixture's path provider returns, so all windows in a slot share one
    // file.
    QString path() const { return dir.filePath(TemplateFile::FileName); }
    // Returns the raw bytes, or an empty array when the file cannot be opened, so a
    // before-and-after comparison catches any rewrite, even one that leaves the parsed rows the
    // same.
    QByteArray file() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Member order matters: the session and main widget are built before the window that takes
    // them, and list binds to the window's behaviour only after the window exists; destruction
    // runs in reverse, window first.
    struct Fixture {
        Session s;
        QStringList messages;
        QWidget main;
        Window4::Window window;
        Window4::Behaviour& list;
        // The path provider captures the string by value, so the fixture does not depend on the
        // caller's copy.
        explicit Fixture(const QString& path) : window(s, &main, {[path] { return path; }}), list(window.behaviour())
        {
            // Collects each message text the window reports, so slots can check that a message was
            // given or that none was.
            window.messages = [this](const QString& m) { messages << m; };
        }
        QPushButton* button(const ControlName& name) { return window.controls().get<QPushButton>(name); }
        QLineEdit* nameField() { return window.controls().get<QLineEdit>(EditField1); }
    };

private slots:
    // A few of the window's own values, as the operator's manual gives them.
    void standsAsDesigned()
    {
        // Runs before any slot has written the file, and the window is not opened, so only
        // construction-time state is checked.
        Fixture f(path());
        QVERIFY(!f.window.isVisible());
        QCOMPARE(f.window.windowTitle(), QStringLiteral("面付設定リスト"));
        QCOMPARE(f.window.size(), QSize(400, 460));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
        QVERIFY(!(f.window.windowFlags() & Qt::WindowCloseButtonHint));
        QTableWidget* list = f.window.listBox();
        QCOMPARE(list->geometry(), QRect(10, 10, 380, 350));
        QCOMPARE(f.window.controls().find(StaticText1)->geometry(), QRect(15, 366, 100, 20));
        QCOMPARE(f.window.controls().get<QLabel>(StaticText1)->text(), QStringLiteral("新規登録名"));
        QCOMPARE(f.nameField()->geometry(), QRect(15, 387, 360, 22));
        const struct {
            ControlName button;
            const char* caption;
            int left;
            bool enabled;
        } buttons[] = {
            {PushButton3, "登録削除", 15, false},
            {PushButton1, "閉じる", 122, true},
            {PushButton2, "設定", 209, false},
            {PushButton4, "新規登録", 295, false},
        };
        // All four buttons sit on one row at y 421, 80 by 30; only 閉じる starts enabled, since no
        // row is selected and no name is typed yet.
        for (const auto& b : buttons) {
            QPushButton* button = f.button(b.button);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->geometry(), QRect(b.left, 421, 80, 30));
            QCOMPARE(button->isEnabled(), b.enabled);
            QCOMPARE(button->font().pixelSize(), 12);
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        QCOMPARE(list->font().pixelSize(), 10);
        // 25 columns; only a few captions and widths are spot-checked here.
        QCOMPARE(list->columnCount(), 25);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("登録名"));
        QCOMPARE(list->columnWidth(0), 250);
        QCOMPARE(list->horizontalHeaderItem(4)->text(), QStringLiteral("丁付設定"));
        QCOMPARE(list->columnWidth(4), 80);
        QCOMPARE(list->columnWidth(5), 60);
        QCOMPARE(list->horizontalHeaderItem(24)->text(), QStringLiteral("頁順裏"));
        QCOMPARE(list->columnWidth(23), 100);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);

        // The keyboard focus: list, name, 閉じる, 設定, 登録削除, 新規登録.
        const QList<QWidget*> expected{list,
                                       f.nameField(),
                                       f.button(PushButton1),
                                       f.button(PushButton2),
                                       f.button(PushButton3),
                                       f.button(PushButton4)};
        // Walks the focus chain from the list until it comes round to the list again, keeping only
        // the expected widgets in the order met; the do-while makes the list itself the first
        // entry.
        QList<QWidget*> order;
        QWidget* w = list;
        do {
            if (expected.contains(w))
                order << w;
            w = w->nextInFocusChain();
        } while (w != list);
        QCOMPARE(order, expected);
    }

    void operatorEditsReachTheBehaviour()
    {
        // Two rows on disk, so one can be deleted and the other still remain.
        QVERIFY(TemplateFile::write(path(), {named("一"), named("二")}));
        Fixture f(path());
        f.main.show();
        // Opening loads the file's rows into the list and returns true when it succeeds; column 4
        // of row 1 shows that template's layout text.
        QVERIFY(f.list.PushButton10_Action());
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.window.listBox()->rowCount(), 2);
        QCOMPARE(f.window.listBox()->item(1, 0)->text(), QStringLiteral("二"));
        QCOMPARE(f.window.listBox()->item(1, 4)->text(), QStringLiteral("4ページ面付け"));

        // Selecting a row enables 設定 and 登録削除; typing a name then enables 新規登録.
        f.window.listBox()->selectRow(1);
        QCOMPARE(f.list.selectedRow(), 1);
        QVERIFY(f.button(PushButton2)->isEnabled());
        QVERIFY(f.button(PushButton3)->isEnabled());
        type(f.nameField(), QStringLiteral("三"));
        QCOMPARE(f.list.name(), QStringLiteral("三"));
        QVERIFY(f.button(PushButton4)->isEnabled());

        // 登録削除 by a click: the list shows the change, the file does not yet.
        QTest::mouseClick(f.button(PushButton3), Qt::LeftButton);
        // The deletion changes only the list: the file still holds both rows until the window
        // saves, and with no row selected 設定 is disabled again.
        QCOMPARE(f.window.listBox()->rowCount(), 1);
        QVERIFY(!f.button(PushButton2)->isEnabled());
        QCOMPARE(TemplateFile::read(path()).rows.size(), 2);

        // A double-click on a row applies it and closes the window.
        f.window.listBox()->selectRow(0);
        // The signal is emitted directly rather than by a mouse double-click. Applying row 0
        // copies 148 into the form's PageX, clears the name, closes the window and saves, so the
        // file keeps only 一 because 二 was deleted.
        emit f.window.listBox()->cellDoubleClicked(0, 0);
        QVERIFY(!f.window.isVisible());
        QCOMPARE(f.s.form.text("PageX"), QStringLiteral("148"));
        QCOMPARE(f.nameField()->text(), QString());
        QCOMPARE(TemplateFile::read(path()).rows, TemplateRows{named("一")});
        QVERIFY(f.messages.isEmpty());
    }

    void returnAndEscapePressNothing()
    {
        QVERIFY(TemplateFile::write(path(), {named("一")}));
        // Snapshot of the bytes, to prove afterwards that no key caused a save.
        const QByteArray before = file();
        Fixture f(path());
        f.main.show();
        QVERIFY(f.list.PushButton10_Action());
        f.window.listBox()->selectRow(0);
        type(f.nameField(), QStringLiteral("新"));
        // Return, Enter and Escape go to the name field, the list, 設定 and the window itself; none
        // may act, so afterwards the window is open, the name is kept, PageX is still "0" rather
        // than the row's 148, and the file is untouched.
        for (QWidget* target : {static_cast<QWidget*>(f.nameField()), static_cast<QWidget*>(f.window.listBox()),
                                static_cast<QWidget*>(f.button(PushButton2)), static_cast<QWidget*>(&f.window)}) {
            for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(target, Qt::Key(key));
        }
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.list.name(), QStringLiteral("新"));
        QCOMPARE(f.s.form.text("PageX"), QStringLiteral("0"));
        QCOMPARE(file(), before);
        QVERIFY(f.messages.isEmpty());
    }

    // Two instances' windows on one file: the second saves a name the first
    // saved since both opened. It is refused as a taken name, and the list
    // now shows the first one's template.
    void aNameSavedElsewhereMeanwhileIsRefusedAndShown()
    {
        QVERIFY(TemplateFile::write(path(), {named("一")}));
        // Two fixtures on one path stand for two instances, each with its own session and list
        // loaded from the same single-row file.
        Fixture first(path()), second(path());
        // Both sessions get identical form settings and the same typed name before either saves.
        for (Fixture* f : {&first, &second}) {
            f->s.form.openWindow();
            f->s.form.setText("PageX", "210");
            f->s.form.setText("PageY", "297");
            f->s.form.setIndex("ruvuvora", 2);
            f->main.show();
            QVERIFY(f->list.PushButton10_Action());
            type(f->nameField(), QStringLiteral("二"));
        }
        // Only the second's PageX now differs, so its template conflicts with the first's by name
        // alone.
        second.s.form.setText("PageX", "148");  // the same name for other settings
        // The first saves and closes; the second's list, loaded earlier, still shows one row.
        QTest::mouseClick(first.button(PushButton4), Qt::LeftButton);
        QVERIFY(!first.window.isVisible());
        QCOMPARE(second.window.listBox()->rowCount(), 1);

        // The second's save is refused with one message, its list reloads to show the first's 二 at
        // row 1, the typed name stays for changing, and the file gains no third row.
        QTest::mouseClick(second.button(PushButton4), Qt::LeftButton);
        QVERIFY(second.window.isVisible());
        QCOMPARE(second.messages, QStringList{QStringLiteral("同じテンプレート名が有ります。変更して下さい。")});
        QCOMPARE(second.window.listBox()->rowCount(), 2);
        QCOMPARE(second.window.listBox()->item(1, 0)->text(), QStringLiteral("二"));
        QCOMPARE(second.nameField()->text(), QStringLiteral("二"));
        QCOMPARE(TemplateFile::read(path()).rows.size(), 2);
        QVERIFY(first.messages.isEmpty());
    }

    void closingByTheWindowManagerIsClose()
    {
        QVERIFY(TemplateFile::write(path(), {named("一"), named("二")}));
        Fixture f(path());
        f.main.show();
        QVERIFY(f.list.PushButton10_Action());
        f.window.listBox()->selectRow(0);
        // Removes row 0 in the list only, so closing has something to save.
        QTest::mouseClick(f.button(PushButton3), Qt::LeftButton);

        // While the file's place is taken the close fails and the window stays.
        QVERIFY(QFile::rename(path(), path() + ".old"));
        QVERIFY(QDir().mkdir(path()));
        // close() returns false: the window stays open, one save-failure message is reported and
        // the list keeps the deletion.
        QVERIFY(!f.window.close());
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].startsWith(QStringLiteral("設定を保存できませんでした。")));
        QCOMPARE(f.window.listBox()->rowCount(), 1);

        // With the directory gone the close saves, leaving only 二; the renamed .old file stays in
        // the temporary directory.
        QVERIFY(QDir().rmdir(path()));
        QVERIFY(f.window.close());
        QVERIFY(!f.window.isVisible());
        QCOMPARE(TemplateFile::read(path()).rows, TemplateRows{named("二")});

        // The screenshot of the open window, when asked for.
        const QString shots = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
        // The screenshot is taken only when the environment variable names a directory; PageX is
        // set before reopening so the form holds a value.
        if (!shots.isEmpty()) {
            f.s.form.setText("PageX", "210");
            QVERIFY(f.list.PushButton10_Action());
            f.window.listBox()->selectRow(0);
            type(f.nameField(), QStringLiteral("A4 冊子 無線綴じ"));
            f.window.grab().save(QDir(shots).filePath("Window4.png"));
        }
    }

    // A message while the list is hidden (the opening's) shows over the main
    // window; one while it is open, over the list.
    void messagesShowOverTheWindowOnTop()
    {
        // Built without a Fixture, so messages is left unset and a real QMessageBox appears, whose
        // parent is checked.
        Session s;
        QWidget main;
        QString place = dir.filePath(QStringLiteral("missing folder/") + TemplateFile::FileName);
        // The provider captures place by reference, so clearing or resetting it below changes what
        // later opens and saves use.
        Window4::Window window(s, &main, {[&place] { return place; }});
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget* over = nullptr;
        QString text;
        // Each call schedules a zero-delay timer that fires inside the message box's modal loop,
        // records its parent and text, and accepts it; it must be called before the action that
        // shows the box, since that action blocks until the box closes.
        const auto answer = [&] {
            QTimer::singleShot(0, &window, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                over = box->parentWidget();
                text = box->text();
                box->accept();
            });
        };
        // An empty path means no place for the file: opening fails and the message goes over the
        // main window.
        place.clear();  // no place for the file: the list does not open
        answer();
        QVERIFY(!window.behaviour().PushButton10_Action());
        QCOMPARE(over, &main);
        QCOMPARE(text, QStringLiteral("Preferencesフォルダが見つからないため、設定を読込・保存できません"));

        // Whatever an earlier slot left at this path, opening now succeeds.
        place = path();
        QVERIFY(window.behaviour().PushButton10_Action());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The name is set through the model rather than keys, so only the save path is exercised.
        window.behaviour().model().setText(EditField1, QStringLiteral("x"));
        answer();
        // With the form's required values unset, the save is refused and its message shows over
        // the list window.
        window.behaviour().PushButton4_Action();  // the settings are incomplete
        QCOMPARE(over, &window);
        QCOMPARE(text, QStringLiteral("必要な数値が設定されていません。もう一度確認して下さい。"));
    }

    void opensModalOverTheMainWindow()
    {
        Fixture f(path());
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QVERIFY(f.list.PushButton10_Action());
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // Window-modal with the main window as transient parent: only the main window is blocked
        // while the list is open.
        QCOMPARE(f.window.windowModality(), Qt::WindowModal);
        QCOMPARE(f.window.windowHandle()->transientParent(), f.main.windowHandle());
    }

    // Under X (run with QT_QPA_PLATFORM=xcb on a display): no close box, no
    // minimise or maximise button and no resizing, only a title and a
    // border; shown again after 閉じる, it asks the same.
    void windowManagerIsOfferedMovingOnly()
    {
        // Skipped, with the reason printed, whenever the helper cannot read the hints on this
        // platform or display.
        if (const QString why = testing::motifHintsUnreadable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        Fixture f(path());
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main, testing::kPatienceMs));
        QVERIFY(f.list.PushButton10_Action());
        QVERIFY(QTest::qWaitForWindowExposed(&f.window, testing::kPatienceMs));
        // Checked twice, on the first showing and again after 閉じる and reopening, so a re-shown
        // window must ask the window manager the same.
        for (int showing = 0; showing < 2; ++showing) {
            const QString out = testing::motifHints(f.window);
            // The helper's output must contain the fixed value text; on failure the whole output
            // is printed.
            QVERIFY2(out.contains(QStringLiteral("0x3, 0x4, 0xa, 0x0, 0x0")), qPrintable(out));
            QVERIFY(f.list.PushButton1_Action());
            QVERIFY(!f.window.isVisible());
            QVERIFY(f.list.PushButton10_Action());
            QVERIFY(QTest::qWaitForWindowExposed(&f.window, testing::kPatienceMs));
        }
    }
};

// QtTest creates the application and runs each private slot in declaration order, which is why the
// first slot finds no file yet.
QTEST_MAIN(Window4Test)
#include "Window4Test.moc"
