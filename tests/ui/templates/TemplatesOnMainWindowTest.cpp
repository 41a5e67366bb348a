// The templates with the main window, offscreen: 面付設定保存・読込 on the
// settings tab opens the list, 設定 moves the tab's own widgets and size
// labels, and 新規登録 stores what the widgets show.

#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/TabPage.h"
#include "ui/main_window/Window1.h"
#include "ui/templates/TemplateFile.h"
#include "ui/templates/Window4.h"

#include "engine/SettingsTabForm.h"
#include "geometry/Geometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "TemplateSamples.h"

using namespace quillora;

// QtTest runs init before and cleanup after each test slot, so each test gets a new main window
// and a new list window.
class TemplatesOnMainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The main window is the parent of the list window; cleanup resets the list first and the
    // window after it.
    std::unique_ptr<Window1> window;
    // Set only inside the callback given to installSettingsTab, which builds the tab.
    SettingsTab::Tab* tab = nullptr;
    std::unique_ptr<Window4::Window> list;
    // Texts the list window would show to the user; a test that expects no refusal checks that
    // this stays empty.
    QStringList messages;

    // The template file lives in the temporary folder, so the tests never read or write the user's
    // own file.
    QString path() const { return dir.filePath(TemplateFile::FileName); }
    template <typename T>
    T* mainControl(const ControlName& name)
    {
        // qobject_cast yields null when the control is of another type.
        return qobject_cast<T*>(tab->controls().find(name));
    }
    QPushButton* listButton(const ControlName& name) { return list->controls().get<QPushButton>(name); }

private slots:
    void init()
    {
        window = std::make_unique<Window1>();
        // The list window is given the temporary path in place of looking up the configuration
        // folder.
        list = std::make_unique<Window4::Window>(window->session(), window.get(),
                                                 Window4::Services{[this] { return path(); }});
        list->messages = [this](const QString& m) { messages << m; };
        window->installSettingsTab([this](Window1& w, TabPage& page) {
            SettingsTab::Actions actions;
            // The tab's templates action opens the list window by its PushButton10 handler.
            actions.templates = [this] { list->behaviour().PushButton10_Action(); };
            tab = new SettingsTab::Tab(w.session(), page, actions);
        });
        window->show();
        // Mouse and key events need a window that is shown on screen; the test stops here if the
        // window never shows.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Tab index 1 is the settings tab, whose controls the test clicks.
        window->controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
    }

    void cleanup()
    {
        list.reset();
        window.reset();
        messages.clear();
    }

    void applyMovesTheTabsWidgetsAndNewEntryStoresThem()
    {
        const SettingsTemplate eight = samples::eightPage();
        // The file is written before the list opens, so the opening reads exactly one row.
        QVERIFY(TemplateFile::write(path(), {eight}));

        QTest::mouseClick(mainControl<QPushButton>(SettingsTab::names::PushButton10), Qt::LeftButton);
        QVERIFY(list->isVisible());
        QCOMPARE(list->listBox()->rowCount(), 1);
        list->listBox()->selectRow(0);
        // PushButton2 applies the selected row and hides the list.
        QTest::mouseClick(listButton(Window4::names::PushButton2), Qt::LeftButton);
        QVERIFY(!list->isVisible());

        // The tab's own widgets show the template: width 148, layout index 3, the rotary fold
        // ticked.
        QCOMPARE(mainControl<QLineEdit>(SettingsTab::names::PageX)->text(), QStringLiteral("148"));
        QCOMPARE(mainControl<QComboBox>(SettingsTab::names::ruvuvora)->currentIndex(), 3);
        QVERIFY(mainControl<QCheckBox>(SettingsTab::names::RintenOri)->isChecked());
        QVERIFY(mainControl<QLineEdit>(SettingsTab::names::Yokoaki)->isEnabled());
        // The size labels the run reads are those of the same settings
        // drawn afresh.
        const ControlName labels[] = {SettingsTab::names::HanYoko, SettingsTab::names::HanTate,
                                      SettingsTab::names::ShiagariYoko, SettingsTab::names::ShiagariTate};
        // The labels are read before the geometry is recomputed, so the comparison below shows
        // what the apply left.
        QStringList shown;
        for (const ControlName& label : labels)
            shown << mainControl<QLabel>(label)->text();
        // Recomputing writes the labels into the session's form; each shown label must equal that
        // text and not be "0".
        ZumenSakusei::updateSheetGeometry(window->session());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(shown[i], window->session().form.text(labels[i]));
            QVERIFY(shown[i] != QStringLiteral("0"));
        }

        // An edit in the tab, then 新規登録 under a new name.
        QLineEdit* margin = mainControl<QLineEdit>(SettingsTab::names::SeihanTen);
        // selectAll makes the typed "20" replace the margin instead of being added to it.
        margin->selectAll();
        QTest::keyClicks(margin, "20");
        QTest::mouseClick(mainControl<QPushButton>(SettingsTab::names::PushButton10), Qt::LeftButton);
        QVERIFY(list->isVisible());
        // The new name is typed into the list's name field; PushButton4 stores the settings as a
        // new entry and hides the list.
        QTest::keyClicks(list->controls().get<QLineEdit>(Window4::names::EditField1), "eight B");
        QTest::mouseClick(listButton(Window4::names::PushButton4), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        // The new entry goes after the one already stored and keeps both the edited margin and the
        // rotary fold tick.
        const TemplateRows stored = TemplateFile::read(path()).rows;
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].name(), QStringLiteral("eight B"));
        QCOMPARE(stored[1][SettingsTemplate::SeihanTen], QStringLiteral("20"));
        QCOMPARE(stored[1][SettingsTemplate::RotaryFold], QStringLiteral("輪転折"));
        QVERIFY(messages.isEmpty());

        // What the operator sees, when asked for.
        const QString shots = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
        // Screenshots are taken only when QUILLORA_SCREENSHOT_DIR is set; the list is opened again
        // with the new row selected first.
        if (!shots.isEmpty()) {
            QTest::mouseClick(mainControl<QPushButton>(SettingsTab::names::PushButton10), Qt::LeftButton);
            list->listBox()->selectRow(1);
            window->grab().save(QDir(shots).filePath("Window1-templates.png"));
            list->grab().save(QDir(shots).filePath("Window4-over-settings.png"));
        }
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TemplatesOnMainWindowTest)
#include "TemplatesOnMainWindowTest.moc"
