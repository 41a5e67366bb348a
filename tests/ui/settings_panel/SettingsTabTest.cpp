// The settings tab's widgets on the main window: their form, their binding to
// the settings form both ways, the keyboard and the diagram box.

#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/TabPage.h"
#include "ui/main_window/Window1.h"
#include "ui/settings_panel/DiagramFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quillora;

namespace {

// The application's diagram, counted.
struct CountingDiagram {
    int calls = 0;
    QSize forced;  // when set, the picture is replaced by a blank one of this size
};

}  // namespace

class SettingsTabTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Window1> window;
    SettingsTab* tab = nullptr;
    std::shared_ptr<CountingDiagram> diagram;
    int starts = 0;

    ImpositionSettings& form() { return window->session().form; }
    template <typename T = QWidget>
    T* w(const char* name)
    {
        auto* c = qobject_cast<T*>(tab->control(QString::fromLatin1(name)));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QRect windowBox(QWidget* c) { return QRect(c->mapTo(window->centralWidget(), QPoint(0, 0)), c->size()); }
    void showSettingsTab()
    {
        window->TabPanel1->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        diagram = std::make_shared<CountingDiagram>();
        starts = 0;
        window = std::make_unique<Window1>();
        auto real = applicationDiagram();
        auto d = diagram;
        window->installSettingsTab([&](Window1& win, TabPage& page) {
            SettingsTab::Actions actions;
            actions.startRun = [this] { ++starts; };
            tab = new SettingsTab(win.session(), page, win.centralWidget(), actions, [d, real](Session& s) {
                ++d->calls;
                QImage picture = real(s);
                if (d->forced.isValid())
                    picture = QImage(d->forced, QImage::Format_RGB32);
                return picture;
            });
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        showSettingsTab();
    }

    void cleanup()
    {
        window.reset();
        tab = nullptr;
    }

    void controlsHaveTheirDesignBoxCaptionAndStartState()
    {
        const char* boxed[] = {"GroupBox3", "PopupMenu2", "PageX", "PageY", "PushButton9", "ruvuvora", "Nakatoji",
                               "Musentoji", "RintenOri", "Canvas1", "GroupBox8", "SeihanTen", "Tune4", "PS4",
                               "uraPage", "PushButton10", "Hidaritoji", "Tenbukuro", "HanYoko", "ShiagariTate",
                               "PushButton11", "setyou", "PushButton16", "Label1", "StaticText13"};
        for (const char* name : boxed)
            QCOMPARE(windowBox(w(name)), SettingsTab::designBox(QString::fromLatin1(name)));
        QCOMPARE(SettingsTab::designBox("Canvas1"), QRect(40, 40, 340, 270));
        QCOMPARE(SettingsTab::designBox("PushButton11"), QRect(410, 503, 200, 40));

        QCOMPARE(w<QGroupBox>("GroupBox8")->title(), QStringLiteral("版面設計"));
        QCOMPARE(w<QPushButton>("PushButton11")->text(), QStringLiteral("面付開始"));
        QCOMPARE(w<QLabel>("StaticText26")->text(), QStringLiteral("頁順　表："));
        QCOMPARE(w<QLabel>("Label1")->text(), QStringLiteral("※面付設定に保存できません"));
        QCOMPARE(w<QCheckBox>("Pagekaiten")->text(), QStringLiteral("ページ右90°"));
        QCOMPARE(w<QComboBox>("ruvuvora")->itemText(4), QStringLiteral("3面付け（巻き・Z折）"));
        QCOMPARE(w<QComboBox>("PopupMenu2")->itemText(6), QStringLiteral("B5（182×257）"));
        QCOMPARE(w<QComboBox>("ruvuvora")->currentText(), QStringLiteral("…"));
        for (const char* ps : {"PS1", "PS2", "PS3", "PS4"})
            QCOMPARE(w<QComboBox>(ps)->currentText(), QStringLiteral("中"));

        struct {
            const char* name;
            const char* text;
        } texts[] = {{"PageX", "0"},    {"PageY", "0"},       {"SeihanTen", "10"}, {"SeihanKuwae", "10"},
                     {"SeihanSayuu", "10"}, {"Nuritashi", "3"}, {"Yokoaki", "6"},  {"TateAki", "6"},
                     {"DobuTate", "0"}, {"TonboTyou", "15"},  {"TonboHaba", "0.2"}, {"kamiatsu", "0"},
                     {"Tune1", "0"},    {"omotePage", ""},    {"HanYoko", "0"},    {"ShiagariTate", "0"}};
        for (const auto& t : texts) {
            QWidget* c = w(t.name);
            const QString shown = qobject_cast<QLineEdit*>(c) ? qobject_cast<QLineEdit*>(c)->text()
                                                               : qobject_cast<QLabel*>(c)->text();
            QCOMPARE(shown, QString::fromUtf8(t.text));
        }
        QVERIFY(w<QRadioButton>("Nakatoji")->isChecked());
        QVERIFY(w<QRadioButton>("Hidaritoji")->isChecked());
        QVERIFY(w<QRadioButton>("Chibukuro")->isChecked());
        QVERIFY(!w<QRadioButton>("Tenbukuro")->isChecked());

        for (const char* off : {"RintenOri", "Yokoaki", "DobuTate", "kamiatsu", "Tune1", "Tune4", "PS1", "PS4",
                                "omotePage", "uraPage", "setyou", "PushButton12"})
            QVERIFY2(!w(off)->isEnabled(), off);
        for (const char* on : {"PageX", "TateAki", "Chibukuro", "Tenbukuro", "naktojiregi", "PushButton16",
                               "PushButton10", "PushButton11", "GroupBox6", "GroupBox7"})
            QVERIFY2(w(on)->isEnabled(), on);
        QVERIFY(!w("Pagekaiten")->isVisible());
        QVERIFY(!w("FontList")->isVisible());
        QVERIFY(w("PageX")->isVisible());

        // Tooltips, exactly; none elsewhere.
        QCOMPARE(w("SeihanTen")->toolTip(), QStringLiteral("図面の上側の製版余白。印刷機の刷版咬尻側です。"));
        QCOMPARE(w("StaticText13")->toolTip(),
                 QStringLiteral("センター位置のドブを指定します。ページ数が奇数の場合には指定できません。"));
        QCOMPARE(w("DobuTate")->toolTip(), QStringLiteral("左右のページ間のドブを指定します。"));
        QCOMPARE(w("Tune3")->toolTip(), QStringLiteral("左から3頁目を頁サイズから入力した数値分、縮めます。"));
        QCOMPARE(w("StaticText42")->toolTip(), QStringLiteral("ページを並べた塗り足しを含まないサイズ"));
        for (const char* none : {"PageX", "PageY", "PS1", "ruvuvora", "Nakatoji", "PushButton11", "HanYoko"}) {
            if (QWidget* c = tab->control(QString::fromLatin1(none)))
                QVERIFY2(c->toolTip().isEmpty(), none);
        }
        QCOMPARE(w("StaticText31")->toolTip(), QStringLiteral("折製本の貼り込み位置の調整をします。"));

        // A field takes a text of any length, also one that code sets.
        const QString longText(40000, u'1');
        form().setText("omotePage", longText);
        QCOMPARE(w<QLineEdit>("omotePage")->text(), longText);

        // No button is the default: Return in a field presses nothing.
        for (auto* b : window->findChildren<QPushButton*>())
            QVERIFY(!b->isDefault() && !b->autoDefault());
        auto* field = w<QLineEdit>("SeihanTen");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(starts, 0);
    }

    void focusFollowsTheFormsOrder()
    {
        const QStringList expected{
            "PopupMenu2", "PageX", "PageY", "PushButton9", "Pagekaiten", "ruvuvora", "Nakatoji", "Musentoji",
            "RintenOri", "SeihanTen", "SeihanKuwae", "SeihanSayuu", "Nuritashi", "Yokoaki", "TateAki", "DobuTate",
            "TonboTyou", "TonboHaba", "kamiatsu", "Tune1", "Tune2", "Tune3", "Tune4", "omotePage", "uraPage", "PS1",
            "PS2", "PS3", "PS4", "PushButton10", "Hidaritoji", "Migitoji", "Chibukuro", "Tenbukuro",
            "PushButton11", "setyou", "PushButton12", "naktojiregi", "PushButton16"};
        QStringList chain;
        QWidget* start = w("PopupMenu2");
        QWidget* it = start;
        do {
            if (tab->control(it->objectName()) == it && it->focusPolicy() != Qt::NoFocus &&
                it->objectName() != QLatin1String("FontList"))
                chain << it->objectName();
            it = it->nextInFocusChain();
        } while (it != start && chain.size() < 200);
        QCOMPARE(chain, expected);
        QCOMPARE(w("Canvas1")->focusPolicy(), Qt::NoFocus);
    }

    void typingASizeRedrawsAtEveryKeystrokeAndReturnEvaluates()
    {
        form().setIndex("PopupMenu2", 2);  // A5
        form().setIndex("ruvuvora", 2);    // 4 pages, saddle stitch
        const QString plateWidth = w<QLabel>("HanYoko")->text();
        QVERIFY(plateWidth != "0");
        auto* pageX = w<QLineEdit>("PageX");
        pageX->setFocus();
        pageX->selectAll();
        QTest::keyClick(pageX, Qt::Key_Delete);  // width "": the guard stops
        const int before = diagram->calls;
        QTest::keyClicks(pageX, "297/2");
        QCOMPARE(diagram->calls, before + 5);
        QCOMPARE(form().text("PageX"), QStringLiteral("297/2"));
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QStringLiteral("594"));  // "297/" reads 297
        QTest::keyClick(pageX, Qt::Key_Return);
        QCOMPARE(pageX->text(), QStringLiteral("148.5"));
        QCOMPARE(form().text("PageX"), QStringLiteral("148.5"));
        QCOMPARE(pageX->cursorPosition(), 0);
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QStringLiteral("297"));
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), form().shiagariYokoText());
        QCOMPARE(w<QLabel>("HanYoko")->text(), form().hanYokoText());

        // Leaving a field evaluates it too; the mark width never redraws.
        auto* width = w<QLineEdit>("TonboHaba");
        width->setFocus();
        width->selectAll();
        const int calls = diagram->calls;
        QTest::keyClicks(width, "0.5+0.25");
        QCOMPARE(diagram->calls, calls);
        w("SeihanTen")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(width->text(), QStringLiteral("0.75"));
        QCOMPARE(form().tonboHabaText(), QStringLiteral("0.75"));
    }

    void operatorChoicesGoThroughTheForm()
    {
        form().setIndex("ruvuvora", 1);
        auto* perfect = w<QRadioButton>("Musentoji");
        QTest::mouseClick(perfect, Qt::LeftButton, {}, QPoint(8, perfect->height() / 2));
        QVERIFY(!form().saddleStitch());
        QVERIFY(!w<QRadioButton>("Nakatoji")->isChecked());
        QVERIFY(w("Yokoaki")->isEnabled());
        QVERIFY(!w("kamiatsu")->isEnabled());
        QVERIFY(w("setyou")->isEnabled());
        QVERIFY(!w("naktojiregi")->isEnabled());
        // Clicking the button that is on leaves it on.
        QTest::mouseClick(perfect, Qt::LeftButton, {}, QPoint(8, perfect->height() / 2));
        QVERIFY(perfect->isChecked());
        QVERIFY(form().checked("Musentoji"));

        // A layout chosen in the menu runs the layout handler.
        auto* layout = w<QComboBox>("ruvuvora");
        layout->setCurrentIndex(4);
        emit layout->activated(4);
        QCOMPARE(form().layoutIndex(), 4);
        QVERIFY(w("Tune1")->isEnabled());
        QVERIFY(!w("Tune4")->isEnabled());
        QVERIFY(!w("GroupBox5")->isEnabled());
        QVERIFY(!perfect->isEnabled());  // inside the disabled group

        // A preset chosen again after an edit applies again.
        auto* preset = w<QComboBox>("PopupMenu2");
        preset->setCurrentIndex(3);
        emit preset->activated(3);
        QCOMPARE(w<QLineEdit>("PageX")->text(), QStringLiteral("210"));
        form().setText("PageX", "100");
        emit preset->activated(3);
        QCOMPARE(w<QLineEdit>("PageX")->text(), QStringLiteral("210"));

        // The swap button.
        QTest::mouseClick(w("PushButton9"), Qt::LeftButton);
        QCOMPARE(w<QLineEdit>("PageX")->text(), QStringLiteral("297"));
        QCOMPARE(w<QLineEdit>("PageY")->text(), QStringLiteral("210"));

        QTest::mouseClick(w("PushButton11"), Qt::LeftButton);
        QCOMPARE(starts, 1);
    }

    void codeChangesMoveTheWidgets()
    {
        // What a template does: set the form in its order.
        form().setText("PageX", "182");
        form().setText("PageY", "257");
        form().setIndex("ruvuvora", 3);
        form().setChecked("Musentoji", true);
        form().setChecked("RintenOri", true);
        form().setChecked("Migitoji", true);
        QCOMPARE(w<QLineEdit>("PageX")->text(), QStringLiteral("182"));
        QCOMPARE(w<QComboBox>("ruvuvora")->currentIndex(), 3);
        QVERIFY(w<QRadioButton>("Musentoji")->isChecked());
        QVERIFY(!w<QRadioButton>("Nakatoji")->isChecked());
        QVERIFY(w<QCheckBox>("RintenOri")->isChecked());
        QVERIFY(w<QRadioButton>("Migitoji")->isChecked());
        QVERIFY(w("DobuTate")->isEnabled());
        QVERIFY(w("RintenOri")->isEnabled());
        form().setChecked("Pagekaiten", true);
        QVERIFY(w<QRadioButton>("Hidaritoji")->isChecked());
        QVERIFY(!w("GroupBox6")->isEnabled());
        QVERIFY(!w("Pagekaiten")->isVisible());
    }

    void theDiagramIsFittedIntoItsBox()
    {
        diagram->forced = QSize(1701, 1202);
        form().setText("PageX", "148");
        form().setText("PageY", "210");
        form().setIndex("ruvuvora", 2);
        QVERIFY(tab->panel().hasBackdrop());
        QCoreApplication::processEvents();
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 55, 339, 240));
        w("Canvas1")->repaint();
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 55, 339, 240));

        // No layout: the box empties and keeps where it was.
        form().setIndex("ruvuvora", 0);
        QVERIFY(!tab->panel().hasBackdrop());
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 55, 339, 240));
    }

    // A four-page saddle-stitched A5 job, as the operator sees the tab.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set QUILLORA_SCREENSHOT_DIR to save the picture");
        for (int i = 0; i < 4; ++i)
            window->session().pages.addBlank();
        window->session().pages.renumber();
        auto* preset = w<QComboBox>("PopupMenu2");
        preset->setCurrentIndex(2);
        emit preset->activated(2);
        auto* layout = w<QComboBox>("ruvuvora");
        layout->setCurrentIndex(2);
        emit layout->activated(2);
        QVERIFY(form().saddleStitch());
        QCoreApplication::processEvents();
        QDir().mkpath(dir);
        QVERIFY(window->grab().save(dir + "/settings-tab-a5-4page-saddle.png"));
    }
};

QTEST_MAIN(SettingsTabTest)
#include "SettingsTabTest.moc"
