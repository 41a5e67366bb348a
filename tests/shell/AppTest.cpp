// The application object on the offscreen platform.

#include "shell/App.h"
#include "ui/main_window/PdfErrorDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace quillora;

// Each private slot runs as one test, in the order declared, and nothing removes the translations
// the last slot installs, so any slot added after it would see Qt's Japanese texts.
class AppTest : public QObject {
    Q_OBJECT

    static QAction* action(QMenuBar* bar, const char* name)
    {
        // Looks up an action by its object name anywhere below the bar, so a check does not depend
        // on which menu holds the action; it returns null when no child has that name.
        return bar->findChild<QAction*>(QString::fromLatin1(name));
    }

private slots:
    void versionText()
    {
        App app;
        // The version text stays empty until Event_Open fills it, and the window title must then
        // match it exactly.
        QVERIFY(app.MyVersion.isEmpty());
        Window1 w;
        app.Event_Open(w);
        QCOMPARE(app.MyVersion, QStringLiteral("PDFQuillora OS X 2.5.3"));
        QCOMPARE(w.windowTitle(), app.MyVersion);
    }

    void fileTypesInRegistrationOrder()
    {
        const auto& types = FileTypes();
        // The count is fixed at five, so adding or removing a type fails here; index 0 is the
        // catch-all entry with no extensions.
        QCOMPARE(int(types.size()), 5);
        QCOMPARE(types[0].name, QStringLiteral("special/any"));
        QVERIFY(types[0].extensions.isEmpty());
        QCOMPARE(types[1].name, QStringLiteral("application/pdf"));
        QCOMPARE(types[1].macType, QStringLiteral("PDF "));
        QCOMPARE(types[2].macType, QStringLiteral("EPSF"));
        QCOMPARE(types[3].extensions, QStringList{QStringLiteral(".indd")});
        QCOMPARE(types[3].macCreator, QStringLiteral("InDn"));
        QCOMPARE(types[4].typeIdentifier, QStringLiteral("public.text"));
    }

    void menuBar()
    {
        // The caller owns the bar returned by buildMenuBar; its menus and actions are its
        // descendants, since findChild reaches them, and they go with it.
        std::unique_ptr<QMenuBar> bar(App::buildMenuBar());
        const QList<QAction*> menus = bar->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QStringLiteral("ファイル"));
        QCOMPARE(menus[1]->text(), QStringLiteral("編集"));
        struct Item {
            const char* name;
            QString caption;
            QString shortcut;
        };
        // An empty shortcut string means the action has no key sequence, because an empty
        // QKeySequence converts to an empty string.
        const Item items[] = {
            {"FileQuit", QStringLiteral("終了"), "Ctrl+Q"},
            {"EditUndo", QStringLiteral("取り消し"), "Ctrl+Z"},
            {"EditCut", QStringLiteral("カット"), "Ctrl+X"},
            {"EditCopy", QStringLiteral("コピー"), "Ctrl+C"},
            {"EditPaste", QStringLiteral("ペースト"), "Ctrl+V"},
            {"EditClear", QStringLiteral("クリア"), ""},
            {"Info", QStringLiteral("PDFQuillora OS Xについて"), ""},
        };
        for (const auto& i : items) {
            QAction* a = action(bar.get(), i.name);
            QVERIFY2(a, i.name);
            QCOMPARE(a->text(), i.caption);
            QCOMPARE(a->shortcut().toString(), i.shortcut);
        }
        const QList<QAction*> edit = menus[1]->menu()->actions();
        QCOMPARE(edit.last()->objectName(), QStringLiteral("Info"));
        // Info must be the last item of the edit menu and carry AboutRole.
        QCOMPARE(edit.last()->menuRole(), QAction::AboutRole);
        QVERIFY(action(bar.get(), "FileQuit")->isEnabled());
        // On a bar that no main window has taken, Quit is usable at once while Info stays
        // disabled.
        QVERIFY(!action(bar.get(), "Info")->isEnabled());
    }

    void editItemsWorkOnTheFocusedTextField()
    {
        QWidget window;
        auto* field = new QLineEdit(QStringLiteral("abc"), &window);
        auto* other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        // The bar is never attached to the window, yet its edit items follow whichever widget has
        // focus.
        std::unique_ptr<QMenuBar> bar(App::buildMenuBar());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QVERIFY(!action(bar.get(), "EditCut")->isEnabled());
        field->setFocus();
        // QTRY waits because the enabled state changes through the event loop after focus moves,
        // not at once.
        QTRY_VERIFY(action(bar.get(), "EditCut")->isEnabled());
        field->selectAll();
        action(bar.get(), "EditClear")->trigger();
        QCOMPARE(field->text(), QString());
        // Undo can bring back "abc" only if Clear changed the field through its undo history;
        // setText would have cleared that history.
        action(bar.get(), "EditUndo")->trigger();
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }

    void openEventSetsDefaultsAndShowsTheWindowLast()
    {
        App app;
        Window1 w;
        auto& marks = w.session().run.registerMarks;
        // Values unlike the defaults let the test see Event_Open overwrite them, for example 9.0
        // becoming 2.0 and 3.0 becoming 0.5.
        marks.nakaRegiFuchi = 0;
        marks.nakaRegiFuchiW = 9.0f;
        marks.nakaRegiX = 3.0f;
        bool shownDuringOpen = true;
        QString titleDuringOpen;
        Window1::OpenHooks hooks;
        // The hook runs inside Event_Open, so what it records shows that the title is already set
        // at that step and the window is not shown yet.
        hooks.addFontList = [&] {
            shownDuringOpen = w.isVisible();
            titleDuringOpen = w.windowTitle();
        };
        app.Event_Open(w, hooks);
        QCOMPARE(marks.nakaRegiFuchi, 1);
        QCOMPARE(marks.nakaRegiFuchiW, 2.0f);
        QCOMPARE(marks.nakaRegiX, 0.5f);
        // shownDuringOpen starts as true, so this check also fails if the hook never ran.
        QVERIFY(!shownDuringOpen);
        QCOMPARE(titleDuringOpen, QStringLiteral("PDFQuillora OS X 2.5.3"));
        QVERIFY(w.isVisible());
    }

    void infoIsEnabledOnlyWhileTheMainWindowIsActive()
    {
        App app;
        Window1 w;
        QMenuBar* bar = App::buildMenuBar();
        // setMenuBar hands the bar to the window, which is why no unique_ptr holds it here.
        w.setMenuBar(bar);
        w.AddMenuHandlers(bar);
        int about = 0;
        w.setAboutHandler([&] { ++about; });
        app.Event_Open(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.infoAction()->isEnabled());
        w.infoAction()->trigger();
        QCOMPARE(about, 1);

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Once another top-level window is active, Info must turn disabled again.
        QTRY_VERIFY(!w.infoAction()->isEnabled());
    }

    // Last: the translations stay installed for the rest of the process.
    void qtsOwnTextsSpeakJapaneseButThePdfDialogStaysEnglish()
    {
        // Returns whether the translations went in; everything after this checks Qt's own texts in
        // Japanese.
        QVERIFY(App::installQtTranslations());

        QFileDialog files;
        // The non-native dialog is used so that its button box exists as a child widget that
        // findChild can reach.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        auto* buttons = files.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("開く(&O)"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));

        QMessageBox question;
        question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
        QCOMPARE(question.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));

        QLineEdit field(QStringLiteral("abc"));
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList captions;  // each with its shortcut after a tab
        for (QAction* a : menu->actions())
            captions << a->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(captions.contains(QStringLiteral("切り取り(&T)")) && captions.contains(QStringLiteral("貼り付け(&P)")),
                 qPrintable(captions.join(QLatin1Char('|'))));

        // The PDF library's dialog keeps its English buttons; Escape cancels.
        QStringList shown;
        // ask() blocks in a modal loop; this zero-delay timer fires inside that loop, reads the
        // buttons of the active modal box and presses Escape to close it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                shown << b->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        PdfErrorDialog pdf(nullptr);
        const auto answer = pdf.ask({false, QStringLiteral("An error occurred"), QStringLiteral("3: broken xref")});
        QCOMPARE(answer, PDFModule::ErrorDialog::Answer::Cancel);
        // Sorting makes the check independent of the order the buttons were laid out in.
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Continue")}));
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AppTest)
#include "AppTest.moc"
