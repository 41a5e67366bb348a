// The settings tab's widgets on the main window: their form, their binding to
// the settings form both ways, the keyboard and the diagram box.

#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/TabPage.h"
#include "ui/main_window/Window1.h"
#include "ui/settings_panel/DiagramFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quillora;

namespace {

// The application's diagram, counted.
struct CountingDiagram {
    // Counts every picture the tab asks for, since the wrapper built in init adds one before it
    // draws, so a test can take the count before and after an action to tell whether that action
    // redrew the diagram.
    int calls = 0;
    // A default QSize is invalid, so the real picture passes through unchanged until a test sets a
    // size, as theDiagramIsFittedIntoItsBox does with 1701×1202.
    QSize forced;  // when set, the picture is replaced by a blank one of this size
};

}  // namespace

namespace {

// The form of the settings tab: every control with its caption or start
// text, its box in window coordinates and its place in the focus order among
// its parent's members. Written out here on its own so that a slip in the
// tab's own table shows.
struct FormRow {
    // Looked up with tab->controls().find after Latin-1 conversion, so it must match the control's
    // registered name exactly.
    const char* name;
    // UTF-8 text compared with shownText; it is empty for the combo boxes, which the check skips,
    // and for Canvas1, which shows nothing.
    const char* caption;
    // Box in the central widget's coordinates, the same space windowBox maps into, so nesting
    // inside group boxes or the tab page does not change it.
    int x, y, w, h;
    int focus;
};
// The check walks every row: the control must exist and show the caption, and it must sit at the
// box unless it is Canvas1. The names collected here also decide which controls must have no
// tooltip and which are enabled and visible.
const FormRow kForm[] = {
    {"GroupBox3", "ページ仕上りサイズ", 410, 36, 200, 115, 11},
    {"StaticText3", "定型", 422, 60, 30, 20, 1},
    {"PopupMenu2", "", 452, 60, 150, 20, 0},
    {"StaticText2", "横", 422, 91, 20, 20, 4},
    {"PageX", "0", 439, 90, 40, 22, 2},
    {"StaticText4", "mm", 483, 91, 30, 20, 5},
    {"StaticText5", "縦", 515, 92, 20, 20, 6},
    {"PageY", "0", 532, 90, 40, 22, 3},
    {"StaticText6", "mm", 576, 92, 30, 20, 7},
    {"Pagekaiten", "ページ右90°", 420, 120, 80, 20, 9},
    {"PushButton9", "縦横反転", 516, 119, 80, 22, 8},
    {"GroupBox4", "丁付設定", 410, 159, 200, 50, 12},
    {"StaticText7", "片面", 423, 184, 30, 16, 1},
    {"ruvuvora", "", 466, 181, 124, 20, 0},
    {"GroupBox5", "製本形式", 410, 216, 200, 50, 13},
    {"Nakatoji", "中綴じ", 414, 240, 60, 18, 0},
    {"Musentoji", "無線綴じ", 475, 240, 70, 18, 1},
    {"RintenOri", "輪転折", 545, 239, 61, 20, 2},
    {"GroupBox6", "綴方向", 410, 273, 200, 50, 18},
    {"Hidaritoji", "左綴", 425, 297, 60, 18, 0},
    {"Migitoji", "右綴", 520, 297, 60, 18, 1},
    {"GroupBox7", "袋", 410, 330, 200, 50, 19},
    {"Chibukuro", "地袋", 425, 353, 60, 18, 0},
    {"Tenbukuro", "天袋", 520, 353, 60, 18, 1},
    {"GroupBox2", "マーク設定", 410, 387, 200, 80, 35},
    {"Label1", "※面付設定に保存できません", 481, 383, 123, 20, 36},
    {"setyou", "背丁を付ける", 419, 410, 130, 20, 0},
    {"PushButton12", "設定", 549, 409, 50, 20, 1},
    {"naktojiregi", "中綴じ鞍レジスター", 419, 434, 179, 20, 2},
    {"PushButton16", "設定", 549, 434, 50, 20, 3},
    {"Canvas1", "", 40, 40, 340, 270, 14},
    {"PushButton10", "面付設定保存・読込", 410, 471, 200, 30, 16},
    {"PushButton11", "面付開始", 410, 503, 200, 40, 34},
    {"GroupBox8", "版面設計", 30, 313, 360, 190, 15},
    {"StaticText11", "製版余白", 40, 337, 50, 18, 0},
    {"StaticText14", "天", 97, 337, 20, 18, 3},
    {"SeihanTen", "10", 113, 336, 40, 20, 6},
    {"StaticText18", "mm", 155, 337, 30, 18, 10},
    {"StaticText15", "咬", 187, 337, 20, 18, 4},
    {"SeihanKuwae", "10", 205, 336, 40, 20, 7},
    {"StaticText19", "mm", 246, 337, 30, 18, 11},
    {"StaticText16", "左右", 287, 337, 30, 18, 5},
    {"SeihanSayuu", "10", 315, 336, 40, 20, 8},
    {"StaticText17", "mm", 357, 337, 30, 18, 9},
    {"StaticText12", "塗り足し", 40, 363, 50, 18, 1},
    {"Nuritashi", "3", 92, 362, 40, 20, 14},
    {"StaticText24", "mm", 134, 363, 30, 18, 18},
    {"StaticText21", "横アキ", 166, 363, 35, 18, 12},
    {"Yokoaki", "6", 205, 362, 40, 20, 15},
    {"StaticText25", "mm", 246, 363, 30, 18, 19},
    {"StaticText22", "縦アキ", 278, 363, 35, 18, 13},
    {"TateAki", "6", 315, 362, 40, 20, 16},
    {"StaticText23", "mm", 357, 364, 30, 18, 17},
    {"StaticText30", "トンボ長", 40, 390, 50, 18, 22},
    {"TonboTyou", "15", 92, 388, 40, 20, 23},
    {"StaticText32", "mm", 134, 390, 30, 18, 24},
    {"StaticText33", "線幅", 175, 390, 30, 18, 25},
    {"TonboHaba", "0.2", 205, 388, 40, 20, 26},
    {"StaticText34", "pt", 247, 390, 30, 18, 27},
    {"StaticText13", "ドブ幅", 279, 390, 30, 18, 2},
    {"DobuTate", "0", 315, 389, 40, 20, 20},
    {"StaticText27", "mm", 357, 391, 30, 18, 21},
    {"StaticText8", "用紙厚", 39, 416, 50, 18, 28},
    {"kamiatsu", "0", 92, 414, 40, 20, 29},
    {"StaticText9", "mm", 134, 415, 30, 18, 30},
    {"StaticText10", "折頁調整", 164, 417, 55, 18, 31},
    {"Tune1", "0", 220, 415, 30, 20, 32},
    {"Tune2", "0", 255, 415, 30, 20, 33},
    {"Tune3", "0", 290, 415, 30, 20, 34},
    {"Tune4", "0", 325, 415, 30, 20, 35},
    {"StaticText20", "mm", 357, 416, 30, 18, 36},
    {"StaticText31", "折頁貼込み揃え", 38, 448, 85, 18, 45},
    {"PS1", "左", 131, 446, 50, 20, 41},
    {"PS2", "左", 195, 446, 50, 20, 42},
    {"PS3", "左", 260, 446, 50, 20, 43},
    {"PS4", "左", 325, 446, 50, 20, 44},
    {"StaticText26", "頁順　表：", 39, 478, 50, 18, 37},
    {"omotePage", "", 92, 476, 110, 20, 38},
    {"StaticText28", "頁順　裏：", 214, 477, 50, 18, 39},
    {"uraPage", "", 267, 475, 110, 20, 40},
    {"StaticText35", "版サイズ", 39, 510, 40, 14, 20},
    {"StaticText38", "横：", 113, 510, 20, 14, 23},
    {"HanYoko", "0", 148, 510, 60, 14, 25},
    {"StaticText36", "mm", 216, 510, 20, 14, 21},
    {"StaticText39", "縦：", 264, 510, 20, 14, 24},
    {"HanTate", "0", 299, 510, 60, 14, 26},
    {"StaticText37", "mm", 367, 510, 20, 14, 22},
    {"StaticText42", "仕上りサイズ", 39, 528, 60, 14, 27},
    {"StaticText45", "横：", 113, 528, 20, 14, 30},
    {"ShiagariYoko", "0", 148, 528, 60, 14, 32},
    {"StaticText43", "mm", 216, 528, 20, 14, 28},
    {"StaticText46", "縦：", 264, 528, 20, 14, 31},
    {"ShiagariTate", "0", 299, 528, 60, 14, 33},
    {"StaticText44", "mm", 367, 528, 20, 14, 29},
};

// One tooltip text shared by every control in names, such as a caption label and its field.
struct TipRow {
    const char* tip;
    std::initializer_list<const char*> names;
};
// Folded into a name-to-tip hash; each name appears in only one row, so no insert replaces
// another, and any form control missing from this table must have an empty tooltip.
const TipRow kTips[] = {
    {"仕上りサイズの周囲にトンボを描画する余白部分です。", {"StaticText11"}},
    {"図面の上側の製版余白。印刷機の刷版咬尻側です。", {"StaticText14", "SeihanTen"}},
    {"図面の下側の製版余白です。印刷機の刷版咬方向です。", {"StaticText15", "SeihanKuwae"}},
    {"図面の左右の製版余白です。左右とも同じだけ余白がつきます。", {"StaticText16", "SeihanSayuu"}},
    {"仕上りサイズの周囲の塗り足し", {"StaticText12", "Nuritashi"}},
    {"左右のページ間のアキを指定します。", {"StaticText21", "Yokoaki"}},
    {"上下のページ間のアキを指定します。", {"StaticText22", "TateAki"}},
    {"角トンボ及び折トンボの設定をします。", {"StaticText30", "TonboTyou"}},
    {"トンボの太さを指定します。", {"StaticText33", "TonboHaba"}},
    {"センター位置のドブを指定します。ページ数が奇数の場合には指定できません。", {"StaticText13"}},
    {"左右のページ間のドブを指定します。", {"DobuTate"}},
    {"用紙の厚みを指定して下さい。", {"StaticText8", "kamiatsu"}},
    {"頁サイズから入力した数値分、縮めます。", {"StaticText10"}},
    {"左から1頁目を頁サイズから入力した数値分、縮めます。", {"Tune1"}},
    {"左から2頁目を頁サイズから入力した数値分、縮めます。", {"Tune2"}},
    {"左から3頁目を頁サイズから入力した数値分、縮めます。", {"Tune3"}},
    {"左から4頁目を頁サイズから入力した数値分、縮めます。", {"Tune4"}},
    {"折製本の貼り込み位置の調整をします。", {"StaticText31"}},
    {"表頁順を左からカンマで区切って入力します。", {"StaticText26", "omotePage"}},
    {"裏頁順を左からカンマで区切って入力します。", {"StaticText28", "uraPage"}},
    {"製版余白も含めた全体のサイズ", {"StaticText35"}},
    {"ページを並べた塗り足しを含まないサイズ", {"StaticText42"}},
};

// What a control shows as its caption or text.
QString shownText(QWidget* c)
{
    // The four widget families don't derive from one another, so the order of the casts does not
    // matter; a combo box or the canvas falls through and yields an empty string.
    if (auto* g = qobject_cast<QGroupBox*>(c))
        return g->title();
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->text();
    return {};
}

}  // namespace

// Qt Test runs init before and cleanup after each private slot, so every test starts from a new
// window with the settings tab showing and the counters at zero.
class SettingsTabTest : public QObject {
    Q_OBJECT

private:
    // Owns the whole window; resetting it tears down the tab page and every control the tests look
    // up.
    std::unique_ptr<Window1> window;
    // Set from inside the install callback in init, or in the mark test's own callback, and
    // cleared in cleanup after the window is gone.
    SettingsTab::Tab* tab = nullptr;
    // Shared with the picture lambda, which holds its own copy, so the counter stays reachable
    // from both the test and the tab.
    std::shared_ptr<CountingDiagram> diagram;
    // Counts startRun calls, the action the start button and its keyboard path trigger; init
    // resets it.
    int starts = 0;

    // The session's settings form: tests change values through it the way code does and read back
    // what operator input stored.
    ImpositionSettings& form() { return window->session().form; }
    template <typename T = QWidget>
    T* w(const char* name)
    {
        // A missing control or one of another type gives null; qFatal then aborts the whole run
        // instead of failing one test, so a renamed control is noticed at once.
        auto* c = qobject_cast<T*>(tab->controls().find(QString::fromLatin1(name)));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // Maps the control's top-left corner into the central widget and keeps its size, giving the
    // box in the same coordinates as kForm.
    QRect windowBox(QWidget* c) { return QRect(c->mapTo(window->centralWidget(), QPoint(0, 0)), c->size()); }
    void showSettingsTab()
    {
        // Index 1 of TabPanel1 is the settings tab; the controls are only visible and laid out
        // while it is current.
        window->controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
        // Runs pending show and layout events so geometry, visibility and focus reflect the new
        // current tab before anything is checked.
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        // A new counter for each test, so call counts and a forced size never carry over from the
        // previous one.
        diagram = std::make_shared<CountingDiagram>();
        starts = 0;
        window = std::make_unique<Window1>();
        // The application's own diagram function, kept so the wrapper still draws the real picture
        // and only counts it or replaces it.
        auto real = SettingsTab::applicationDiagram();
        // The picture lambda takes d and real by value, so it doesn't point at init's locals once
        // init returns.
        auto d = diagram;
        window->installSettingsTab([&](Window1& win, TabPage& page) {
            SettingsTab::Actions actions;
            // Any start request only bumps the counter; tests compare starts to see whether a
            // click or key ran the job.
            actions.startRun = [this] { ++starts; };
            tab = new SettingsTab::Tab(win.session(), page, actions, [d, real](Session& s) {
                ++d->calls;
                QImage picture = real(s);
                // Only a test that sets forced gets the blank picture, whose size alone drives how
                // the canvas is fitted.
                if (d->forced.isValid())
                    picture = QImage(d->forced, QImage::Format_RGB32);
                return picture;
            });
        });
        window->show();
        // The window must be exposed before geometry, visibility and grabbed pixels mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        showSettingsTab();
    }

    void cleanup()
    {
        // The window goes first, taking its controls with it, then the pointer is cleared so
        // nothing reaches a control from the old window.
        window.reset();
        tab = nullptr;
    }

    void controlsHaveTheirDesignBoxCaptionAndStartState()
    {
        // Boxes an operator would miss if they moved: the diagram box, the
        // template and start buttons, and the note on the edge of the mark
        // group (window coordinates, before any diagram is fitted).
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 40, 340, 270));
        // These boxes are window coordinates as laid out, before any diagram has moved the canvas.
        QCOMPARE(windowBox(w("PushButton10")), QRect(410, 471, 200, 30));
        QCOMPARE(windowBox(w("PushButton11")), QRect(410, 503, 200, 40));
        QCOMPARE(windowBox(w("Label1")), QRect(481, 383, 123, 20));
        QCOMPARE(w<QPushButton>("PushButton10")->text(), QStringLiteral("面付設定保存・読込"));
        QCOMPARE(w<QGroupBox>("GroupBox2")->title(), QStringLiteral("マーク設定"));
        QCOMPARE(w<QCheckBox>("naktojiregi")->text(), QStringLiteral("中綴じ鞍レジスター"));

        QCOMPARE(w<QGroupBox>("GroupBox8")->title(), QStringLiteral("版面設計"));
        QCOMPARE(w<QPushButton>("PushButton11")->text(), QStringLiteral("面付開始"));
        QCOMPARE(w<QLabel>("StaticText26")->text(), QStringLiteral("頁順　表："));
        QCOMPARE(w<QLabel>("Label1")->text(), QStringLiteral("※面付設定に保存できません"));
        QCOMPARE(w<QCheckBox>("Pagekaiten")->text(), QStringLiteral("ページ右90°"));
        // Row 4 of the layout menu; everyControlOfTheFormWithItsStartState checks the full list.
        QCOMPARE(w<QComboBox>("ruvuvora")->itemText(4), QStringLiteral("3面付け（巻き・Z折）"));
        QCOMPARE(w<QComboBox>("PopupMenu2")->itemText(6), QStringLiteral("B5（182×257）"));
        // Both menus open on their first row, the "…" placeholder.
        QCOMPARE(w<QComboBox>("ruvuvora")->currentText(), QStringLiteral("…"));
        // Each of the four alignment menus starts on its middle entry.
        for (const char* ps : {"PS1", "PS2", "PS3", "PS4"})
            QCOMPARE(w<QComboBox>(ps)->currentText(), QStringLiteral("中"));

        struct {
            const char* name;
            const char* text;
        } texts[] = {{"PageX", "0"},        {"PageY", "0"},      {"SeihanTen", "10"},  {"SeihanKuwae", "10"},
                     {"SeihanSayuu", "10"}, {"Nuritashi", "3"},  {"Yokoaki", "6"},     {"TateAki", "6"},
                     {"DobuTate", "0"},     {"TonboTyou", "15"}, {"TonboHaba", "0.2"}, {"kamiatsu", "0"},
                     {"Tune1", "0"},        {"omotePage", ""},   {"HanYoko", "0"},     {"ShiagariTate", "0"}};
        for (const auto& t : texts) {
            QWidget* c = w(t.name);
            // The list must hold only line edits and labels: for any other control the QLabel cast
            // is null.
            const QString shown =
                qobject_cast<QLineEdit*>(c) ? qobject_cast<QLineEdit*>(c)->text() : qobject_cast<QLabel*>(c)->text();
            QCOMPARE(shown, QString::fromUtf8(t.text));
        }
        QVERIFY(w<QRadioButton>("Nakatoji")->isChecked());
        QVERIFY(w<QRadioButton>("Hidaritoji")->isChecked());
        QVERIFY(w<QRadioButton>("Chibukuro")->isChecked());
        QVERIFY(!w<QRadioButton>("Tenbukuro")->isChecked());

        // Disabled at start, before any layout or binding is chosen.
        for (const char* off : {"RintenOri", "Yokoaki", "DobuTate", "kamiatsu", "Tune1", "Tune4", "PS1", "PS4",
                                "omotePage", "uraPage", "setyou", "PushButton12"})
            QVERIFY2(!w(off)->isEnabled(), off);
        for (const char* on : {"PageX", "TateAki", "Chibukuro", "Tenbukuro", "naktojiregi", "PushButton16",
                               "PushButton10", "PushButton11", "GroupBox6", "GroupBox7"})
            QVERIFY2(w(on)->isEnabled(), on);
        // Pagekaiten is in the form but hidden; codeChangesMoveTheWidgets shows it stays hidden
        // even when code ticks it.
        QVERIFY(!w("Pagekaiten")->isVisible());
        QVERIFY(w("PageX")->isVisible());

        // Tooltips, exactly; none elsewhere.
        QCOMPARE(w("SeihanTen")->toolTip(), QStringLiteral("図面の上側の製版余白。印刷機の刷版咬尻側です。"));
        QCOMPARE(w("StaticText13")->toolTip(),
                 QStringLiteral("センター位置のドブを指定します。ページ数が奇数の場合には指定できません。"));
        QCOMPARE(w("DobuTate")->toolTip(), QStringLiteral("左右のページ間のドブを指定します。"));
        QCOMPARE(w("Tune3")->toolTip(), QStringLiteral("左から3頁目を頁サイズから入力した数値分、縮めます。"));
        QCOMPARE(w("StaticText42")->toolTip(), QStringLiteral("ページを並べた塗り足しを含まないサイズ"));
        // Uses find instead of w, so a name that isn't a control is skipped rather than aborting
        // the run.
        for (const char* none : {"PageX", "PageY", "PS1", "ruvuvora", "Nakatoji", "PushButton11", "HanYoko"}) {
            if (QWidget* c = tab->controls().find(QString::fromLatin1(none)))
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
        // Return goes to a field with focus; starts staying at 0 shows no button was pressed in
        // its place.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(starts, 0);
    }

    void everyControlOfTheFormWithItsStartState()
    {
        QSet<QString> named;
        for (const auto& r : kForm) {
            const QString name = QString::fromLatin1(r.name);
            named << name;
            QWidget* c = tab->controls().find(name);
            QVERIFY2(c, r.name);
            // The canvas is skipped only inside the loop; right after it, its design box is
            // checked on its own while no picture has been fitted.
            if (name != QLatin1String("Canvas1"))  // the canvas moves to fit its picture
                QCOMPARE(windowBox(c), QRect(r.x, r.y, r.w, r.h));
            // Combo boxes have no caption in the table; their rows are checked against the menu
            // lists below.
            if (!qobject_cast<QComboBox*>(c))
                QCOMPARE(shownText(c), QString::fromUtf8(r.caption));
        }
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 40, 340, 270));
        // No diagram backdrop at start, which is why Canvas1 still has its design box.
        QVERIFY(!tab->behaviour().hasBackdrop());

        // Tooltips exactly as written; no other control has one.
        QHash<QString, QString> tips;
        for (const auto& t : kTips)
            for (const char* n : t.names)
                tips.insert(QString::fromLatin1(n), QString::fromUtf8(t.tip));
        // QHash::value gives an empty string for a name with no row, so this one comparison checks
        // both exact tips and their absence.
        for (const QString& name : named)
            QCOMPARE(w(name.toLatin1().constData())->toolTip(), tips.value(name));

        // Menu rows.
        QStringList presets, layouts;
        for (int i = 0; i < w<QComboBox>("PopupMenu2")->count(); ++i)
            presets << w<QComboBox>("PopupMenu2")->itemText(i);
        for (int i = 0; i < w<QComboBox>("ruvuvora")->count(); ++i)
            layouts << w<QComboBox>("ruvuvora")->itemText(i);
        QCOMPARE(presets, (QStringList{"…", "A6（105×148）", "A5（148×210）", "A4（210×297）", "A3（297×420）",
                                       "B6（128×182）", "B5（182×257）", "B4（257×364）", "B3（364×515）",
                                       "名刺（91×55）", "はがき（100×148）"}));
        QCOMPARE(layouts, (QStringList{"…", "2ページ面付け", "4ページ面付け", "8ページ面付け", "3面付け（巻き・Z折）",
                                       "4面付け（観音・蛇腹）"}));
        // Both menus start on row 0, the "…" row.
        QCOMPARE(w<QComboBox>("PopupMenu2")->currentIndex(), 0);
        QCOMPARE(w<QComboBox>("ruvuvora")->currentIndex(), 0);
        for (const char* ps : {"PS1", "PS2", "PS3", "PS4"}) {
            auto* m = w<QComboBox>(ps);
            QCOMPARE(m->count(), 3);
            QCOMPARE(m->itemText(0) + m->itemText(1) + m->itemText(2), QStringLiteral("左中右"));
            QCOMPARE(m->currentIndex(), 1);  // "中" once the window is open
        }

        // Values, enabled and visible states when the window has opened.
        for (const char* on : {"Nakatoji", "Hidaritoji", "Chibukuro"})
            QVERIFY2(w<QAbstractButton>(on)->isChecked(), on);
        for (const char* off :
             {"Musentoji", "Migitoji", "Tenbukuro", "RintenOri", "Pagekaiten", "setyou", "naktojiregi"})
            QVERIFY2(!w<QAbstractButton>(off)->isChecked(), off);
        // Every form control outside this set must be enabled, and every one but Pagekaiten
        // visible.
        const QSet<QString> disabled{"RintenOri", "Yokoaki", "DobuTate", "kamiatsu",    "Tune1", "Tune2",
                                     "Tune3",     "Tune4",   "PS1",      "PS2",         "PS3",   "PS4",
                                     "omotePage", "uraPage", "setyou",   "PushButton12"};
        for (const QString& name : named) {
            QWidget* c = w(name.toLatin1().constData());
            QVERIFY2(c->isEnabled() == !disabled.contains(name), qPrintable(name));
            QVERIFY2(c->isVisible() == (name != QLatin1String("Pagekaiten")), qPrintable(name));
        }

        // The look of the size values and of the note.
        for (const char* name : {"HanYoko", "HanTate", "ShiagariYoko", "ShiagariTate"}) {
            auto* l = w<QLabel>(name);
            QVERIFY2(l->alignment() & Qt::AlignRight, name);
            // The prefix picks the colour: Han labels in blue, Shiagari labels in magenta.
            const QColor expected = QByteArray(name).startsWith("Han") ? QColor(0, 0, 255) : QColor(255, 0, 255);
            QCOMPARE(l->palette().color(QPalette::WindowText), expected);
        }
        QCOMPARE(w<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // Label1's box, y 383 to 403, crosses GroupBox2's top at 387, yet it is not a child of the
        // group, while setyou is.
        QVERIFY(w("Label1")->parentWidget() != w("GroupBox2"));
        QVERIFY(w("setyou")->parentWidget() == w("GroupBox2"));
    }

    void markBoxesRunTheirHandlerOnEveryChangeButNotAtStart()
    {
        // A fresh tab with mark actions: building it runs neither.
        window.reset();
        int collation = 0, registration = 0, collationSettings = 0, registerSettings = 0;
        window = std::make_unique<Window1>();
        window->installSettingsTab([&](Window1& win, TabPage& page) {
            SettingsTab::Actions actions;
            actions.collationMarks = [&] { ++collation; };
            actions.registerMarks = [&] { ++registration; };
            actions.collationSettings = [&] { ++collationSettings; };
            actions.registerSettings = [&] { ++registerSettings; };
            tab = new SettingsTab::Tab(win.session(), page, actions);
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        showSettingsTab();
        // Building and showing the tab must not fire any of the four mark actions.
        QCOMPARE(collation + registration + collationSettings + registerSettings, 0);

        // Ticking by the operator and unticking by code (a cancelled
        // settings window) run the handler alike.
        QTest::mouseClick(w("naktojiregi"), Qt::LeftButton, {}, QPoint(6, w("naktojiregi")->height() / 2));
        QVERIFY(form().checked("naktojiregi"));
        QCOMPARE(registration, 1);
        // A change made by code fires the handler just as a click does, so the count goes to 2,
        // and the widget follows the form.
        form().setChecked("naktojiregi", false);
        QCOMPARE(registration, 2);
        QVERIFY(!w<QCheckBox>("naktojiregi")->isChecked());
        QTest::mouseClick(w("PushButton16"), Qt::LeftButton);
        QCOMPARE(registerSettings, 1);

        // Perfect binding enables the collation marks.
        form().setChecked("Musentoji", true);
        QVERIFY(w("setyou")->isEnabled());
        QVERIFY(!w("naktojiregi")->isEnabled());
        QTest::mouseClick(w("setyou"), Qt::LeftButton, {}, QPoint(6, w("setyou")->height() / 2));
        QCOMPARE(collation, 1);
        QTest::mouseClick(w("PushButton12"), Qt::LeftButton);
        QCOMPARE(collationSettings, 1);
        // Disabling naktojiregi along the way must not count as a change to it.
        QCOMPARE(registration, 2);  // enabling changes run nothing
    }

    void focusFollowsTheFormsOrder()
    {
        // The order Tab walks through the tab's own controls; Tenbukuro comes just before
        // PushButton11 in it, which aClickedButtonLeavesTheFocusWhereItWasAndTabReachesIt relies
        // on.
        const QStringList expected{
            "PopupMenu2", "PageX",        "PageY",       "PushButton9", "Pagekaiten",  "ruvuvora",  "Nakatoji",
            "Musentoji",  "RintenOri",    "SeihanTen",   "SeihanKuwae", "SeihanSayuu", "Nuritashi", "Yokoaki",
            "TateAki",    "DobuTate",     "TonboTyou",   "TonboHaba",   "kamiatsu",    "Tune1",     "Tune2",
            "Tune3",      "Tune4",        "omotePage",   "uraPage",     "PS1",         "PS2",       "PS3",
            "PS4",        "PushButton10", "Hidaritoji",  "Migitoji",    "Chibukuro",   "Tenbukuro", "PushButton11",
            "setyou",     "PushButton12", "naktojiregi", "PushButton16"};
        QStringList chain;
        QWidget* start = w("PopupMenu2");
        QWidget* it = start;
        do {
            // Keeps only widgets registered under their own name that take focus, skipping group
            // boxes, labels and the inner widgets Qt puts in the focus chain.
            if (tab->controls().find(it->objectName()) == it && it->focusPolicy() != Qt::NoFocus)
                chain << it->objectName();
            it = it->nextInFocusChain();
        } while (it != start && chain.size() < 200);
        QCOMPARE(chain, expected);
        // The canvas must never take focus, or Tab would stop on it.
        QCOMPARE(w("Canvas1")->focusPolicy(), Qt::NoFocus);
    }

    void aClickedButtonLeavesTheFocusWhereItWasAndTabReachesIt()
    {
        // Focus only moves inside an active window; activation is asynchronous, hence the QTRY
        // wait.
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        auto* pageX = w<QLineEdit>("PageX");
        pageX->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), pageX);

        // 面付開始 clicked: it runs, and the focus stays in the field, so the
        // next Space types into the field and does not run the job again.
        QTest::mouseClick(w("PushButton11"), Qt::LeftButton);
        QCOMPARE(starts, 1);
        // The click ran the job but the field kept the focus, because the button doesn't take
        // focus from a mouse click.
        QCOMPARE(QApplication::focusWidget(), pageX);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(starts, 1);
        // No push button of the tab takes the focus from a click.
        for (QWidget* c : tab->controls().all())
            if (auto* b = qobject_cast<QPushButton*>(c))
                QVERIFY2(b->focusPolicy() == Qt::TabFocus, qPrintable(b->objectName()));

        // Tab still reaches it in its place, after 天袋, and then Space presses it.
        w("Tenbukuro")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w("Tenbukuro"));
        // One Tab from Tenbukuro must land on PushButton11, its place in the chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w("PushButton11"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(starts, 2);
    }

    // Check boxes and radio buttons as the push buttons: a click leaves the
    // keyboard where it was, so the next Space does not toggle the clicked
    // box again (輪転折 going off after 面付開始 and its message, and the
    // page order with it); Tab reaches a box in its place, and then Space
    // toggles it.
    void aClickedBoxLeavesTheFocusWhereItWasAndTabReachesIt_data()
    {
        // Row 1: RintenOri ends checked after the click, so Space at the end turns it off. Row 2:
        // clicking Musentoji unchecks Nakatoji, so Space turns Nakatoji on.
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("from");      // where Tab starts
        QTest::addColumn<QString>("tabbedTo");  // the box Tab reaches from there
        const struct {
            const char* row;
            const char *clicked, *from, *tabbedTo;
        } rows[] = {
            {"check box 輪転折", "RintenOri", "Musentoji", "RintenOri"},
            {"radio button 無線綴じ, then 中綴じ by Tab", "Musentoji", "ruvuvora", "Nakatoji"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.clicked) << QString::fromLatin1(r.from)
                                 << QString::fromLatin1(r.tabbedTo);
    }

    void aClickedBoxLeavesTheFocusWhereItWasAndTabReachesIt()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, from);
        QFETCH(QString, tabbedTo);
        // Layout 3 with the default saddle stitch is what enables RintenOri, so both rows can
        // click an enabled, unticked box.
        form().setIndex("ruvuvora", 3);  // 8ページ面付け, saddle stitch: 輪転折 can be ticked
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        auto* field = w<QLineEdit>("SeihanTen");
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        auto* box = w<QAbstractButton>(qPrintable(clicked));
        // Both rows need a box that can be clicked and is off, so the click's effect is
        // unambiguous.
        QVERIFY(box->isEnabled() && !box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(form().checked(clicked));
        QCOMPARE(QApplication::focusWidget(), field);
        // Space goes to the field that kept focus; the box and the form must still read checked,
        // so it wasn't toggled a second time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(box->isChecked());
        QVERIFY(form().checked(clicked));

        w(qPrintable(from))->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w(qPrintable(from)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* reached = w<QAbstractButton>(qPrintable(tabbedTo));
        QCOMPARE(QApplication::focusWidget(), reached);
        // Taken before Space so each row checks its own toggle: true then false for RintenOri,
        // false then true for Nakatoji.
        const bool before = reached->isChecked();
        QTest::keyClick(reached, Qt::Key_Space);
        QCOMPARE(reached->isChecked(), !before);
        QCOMPARE(form().checked(tabbedTo), !before);
    }

    void typingASizeRedrawsAtEveryKeystrokeAndReturnEvaluates()
    {
        // Row 2 of each menu: A5 pages and the 4-page layout, so sizes get computed and HanYoko is
        // no longer 0.
        form().setIndex("PopupMenu2", 2);  // A5
        form().setIndex("ruvuvora", 2);    // 4 pages, saddle stitch
        const QString plateWidth = w<QLabel>("HanYoko")->text();
        QVERIFY(plateWidth != "0");
        auto* pageX = w<QLineEdit>("PageX");
        pageX->setFocus();
        pageX->selectAll();
        QTest::keyClick(pageX, Qt::Key_Delete);  // width "": the guard stops
        // Taken after the field is cleared, so each typed key below must add exactly one call.
        const int before = diagram->calls;
        // Each keystroke redraws, and the labels on the tab follow at once
        // (4 pages side by side in pairs: the sheet is twice the page wide).
        const char* typed = "297/2";
        // Twice the number read so far: "2" gives 4, "29" gives 58, "297" gives 594; "297/" and
        // "297/2" also give 594, since typing reads the leading number and only Return evaluates.
        const char* sheetWidths[] = {"4", "58", "594", "594", "594"};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(pageX, typed[i]);
            QCOMPARE(diagram->calls, before + i + 1);
            QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QString::fromLatin1(sheetWidths[i]));
        }
        QCOMPARE(form().text("PageX"), QStringLiteral("297/2"));
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QStringLiteral("594"));  // "297/" reads 297
        // Return evaluates 297/2 to 148.5 and writes it back into field and form with the cursor
        // at 0; the sheet is then 2 × 148.5 = 297.
        QTest::keyClick(pageX, Qt::Key_Return);
        QCOMPARE(pageX->text(), QStringLiteral("148.5"));
        QCOMPARE(form().text("PageX"), QStringLiteral("148.5"));
        QCOMPARE(pageX->cursorPosition(), 0);
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QStringLiteral("297"));
        // The labels must show the same text the form's own getters give, so tab and form agree.
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), form().shiagariYokoText());
        QCOMPARE(w<QLabel>("HanYoko")->text(), form().hanYokoText());

        // Leaving a field evaluates it too; the mark width never redraws.
        auto* width = w<QLineEdit>("TonboHaba");
        width->setFocus();
        width->selectAll();
        const int calls = diagram->calls;
        // Typing into the mark width changes only that field, so the picture count must not move.
        QTest::keyClicks(width, "0.5+0.25");
        QCOMPARE(diagram->calls, calls);
        // Moving focus away evaluates 0.5+0.25 to 0.75; processEvents lets the focus-out handling
        // run before the check.
        w("SeihanTen")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(width->text(), QStringLiteral("0.75"));
        QCOMPARE(form().tonboHabaText(), QStringLiteral("0.75"));
    }

    void fullWidthTypingReadsAndEvaluatesAsAscii()
    {
        // An input method types full-width digits and signs: the diagram
        // reads them while typing, Return evaluates them, and until then the
        // field keeps what was typed.
        form().setIndex("ruvuvora", 2);  // 4 pages: the sheet is two pages wide
        form().setText("PageY", "210");
        auto* pageX = w<QLineEdit>("PageX");
        pageX->setFocus();
        pageX->selectAll();
        // A commit event replaces the selected text, just as an input method delivers a finished
        // string.
        QInputMethodEvent commit;  // what the input method hands over
        commit.setCommitString(QStringLiteral("２９７／２"));
        QCoreApplication::sendEvent(pageX, &commit);
        // The form keeps the full-width text as typed until it is evaluated.
        QCOMPARE(form().text("PageX"), QStringLiteral("２９７／２"));
        // While typing, full-width "２９７" reads as 297, so the sheet is 2 × 297 = 594.
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QStringLiteral("594"));
        QTest::keyClick(pageX, Qt::Key_Return);
        // Return evaluates the full-width "２９７／２" as 297/2 and writes back ASCII 148.5.
        QCOMPARE(pageX->text(), QStringLiteral("148.5"));
        QCOMPARE(w<QLabel>("ShiagariYoko")->text(), QStringLiteral("297"));
    }

    void aDisabledFieldLooksDisabled()
    {
        // Perfect binding: the paper thickness is disabled, the bleed not.
        form().setIndex("ruvuvora", 1);
        form().setChecked("Musentoji", true);
        auto* off = w<QLineEdit>("kamiatsu");
        auto* on = w<QLineEdit>("Nuritashi");
        QVERIFY(!off->isEnabled());
        QVERIFY(on->isEnabled());
        // The disabled field's base and text colours must differ from those of an active field.
        for (const auto role : {QPalette::Base, QPalette::Text})
            QVERIFY(off->palette().color(QPalette::Disabled, role) != on->palette().color(QPalette::Active, role));
        // And on screen: the disabled field's ground is not the white of the
        // enabled one, and its digits are lighter.
        off->setText("0");
        on->setText("0");
        const QImage offImage = off->grab().toImage(), onImage = on->grab().toImage();
        // A point 6 px inside the right edge at mid-height, taken as the field's ground.
        const QPoint ground(off->width() - 6, off->height() / 2);
        QCOMPARE(onImage.pixelColor(ground), QColor(Qt::white));
        QVERIFY(offImage.pixelColor(ground) != QColor(Qt::white));
        // Darkest grey level over the left half, 4 px in from each edge, which is where the single
        // digit shows.
        auto darkest = [](const QImage& image) {
            int least = 255;
            for (int y = 4; y < image.height() - 4; ++y)
                for (int x = 4; x < image.width() / 2; ++x)
                    least = std::min(least, qGray(image.pixel(x, y)));
            return least;
        };
        // The disabled digit's darkest pixel must be more than 40 grey levels lighter than the
        // enabled one's.
        QVERIFY2(darkest(offImage) > darkest(onImage) + 40,
                 qPrintable(QStringLiteral("%1 %2").arg(darkest(offImage)).arg(darkest(onImage))));
    }

    void theOpenLayoutMenuShowsEveryEntryWhole()
    {
        showSettingsTab();
        auto* layout = w<QComboBox>("ruvuvora");
        // Opening the list must not widen the combo box itself, checked once it is closed.
        const int closedWidth = layout->width();
        layout->showPopup();
        QAbstractItemView* list = layout->view();
        QTRY_VERIFY(list->isVisible());
        // Each row as the open list paints it must look as it does with all
        // the room in the world: nothing cut, no "…".
        const int shownWidth = list->viewport()->width();
        // Paints one row with the list's own delegate into a white image of the given width, the
        // same way the open list draws it.
        auto paintRow = [&](int row, int width) {
            QStyleOptionViewItem option;
            option.initFrom(list->viewport());
            option.font = list->font();
            option.rect = QRect(0, 0, width, list->visualRect(list->model()->index(row, 0)).height());
            QImage image(option.rect.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            list->itemDelegate()->paint(&painter, option, list->model()->index(row, 0));
            return image;
        };
        for (int row = 0; row < layout->count(); ++row) {
            // Both paintings are cropped to the shown width minus 8 px; if the narrow one cut or
            // elided the text, the pixels would differ from the 1000 px one.
            const QImage shown = paintRow(row, shownWidth).copy(0, 0, shownWidth - 8, 1000);
            const QImage roomy = paintRow(row, 1000).copy(0, 0, shownWidth - 8, 1000);
            QVERIFY2(shown == roomy, qPrintable(layout->itemText(row)));
        }
        layout->hidePopup();
        QCOMPARE(layout->width(), closedWidth);
    }

    void operatorChoicesGoThroughTheForm()
    {
        form().setIndex("ruvuvora", 1);
        auto* perfect = w<QRadioButton>("Musentoji");
        // Clicks at x 8 on the radio button's indicator end; the form must leave saddle stitch and
        // the dependent controls follow.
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
        // setCurrentIndex emits only currentIndexChanged, not activated, so the test emits
        // activated itself, as an operator's choice would.
        emit layout->activated(4);
        QCOMPARE(form().layoutIndex(), 4);
        QVERIFY(w("Tune1")->isEnabled());
        QVERIFY(!w("Tune4")->isEnabled());
        // The layout disables the whole binding group, and with it Musentoji inside.
        QVERIFY(!w("GroupBox5")->isEnabled());
        QVERIFY(!perfect->isEnabled());  // inside the disabled group

        // A preset chosen again after an edit applies again.
        auto* preset = w<QComboBox>("PopupMenu2");
        preset->setCurrentIndex(3);
        emit preset->activated(3);
        QCOMPARE(w<QLineEdit>("PageX")->text(), QStringLiteral("210"));
        form().setText("PageX", "100");
        // The index is already 3, so currentIndexChanged would not fire; the preset must apply
        // again on activated alone and restore 210 over the edited 100.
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
        // Ticking Pagekaiten from code leaves Hidaritoji checked and disables GroupBox6, while
        // Pagekaiten itself stays hidden.
        form().setChecked("Pagekaiten", true);
        QVERIFY(w<QRadioButton>("Hidaritoji")->isChecked());
        QVERIFY(!w("GroupBox6")->isEnabled());
        QVERIFY(!w("Pagekaiten")->isVisible());
    }

    void theDiagramIsFittedIntoItsBox()
    {
        // 1701:1202 (about 1.42) is wider than the 340:270 box (about 1.26), so width limits:
        // height comes to about 240, centred at 40 + (270 − 240) / 2 = 55.
        diagram->forced = QSize(1701, 1202);
        form().setText("PageX", "148");
        form().setText("PageY", "210");
        form().setIndex("ruvuvora", 2);
        QVERIFY(tab->behaviour().hasBackdrop());
        // Lets the fitting triggered by the new picture run before the box is read.
        QCoreApplication::processEvents();
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 55, 339, 240));
        // Repainting draws again but must not move or resize the box.
        w("Canvas1")->repaint();
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 55, 339, 240));

        // No layout: the box empties and keeps where it was.
        form().setIndex("ruvuvora", 0);
        QVERIFY(!tab->behaviour().hasBackdrop());
        QCOMPARE(windowBox(w("Canvas1")), QRect(40, 55, 339, 240));
    }

    // A four-page saddle-stitched A5 job, as the operator sees the tab.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
        // Without the variable this test is skipped, so normal runs write no files.
        if (dir.isEmpty())
            QSKIP("set QUILLORA_SCREENSHOT_DIR to save the picture");
        // Four blank pages, renumbered, give the 4-page layout pages to lay out.
        for (int i = 0; i < 4; ++i)
            window->session().pages.addBlank();
        window->session().pages.renumber();
        auto* preset = w<QComboBox>("PopupMenu2");
        preset->setCurrentIndex(2);
        emit preset->activated(2);
        auto* layout = w<QComboBox>("ruvuvora");
        layout->setCurrentIndex(2);
        emit layout->activated(2);
        // Saddle stitch is the default binding, still on after both choices.
        QVERIFY(form().saddleStitch());
        QCoreApplication::processEvents();
        // mkpath creates the directory and any missing parents before the saves.
        QDir().mkpath(dir);
        QVERIFY(window->grab().save(dir + "/settings-tab-a5-4page-saddle.png"));
        // The diagram backdrop is saved as its own picture, beside the window grab.
        QVERIFY(tab->behaviour().backdrop().save(dir + "/settings-tab-a5-4page-saddle-diagram.png"));
    }
};

// Creates the application object and runs each private slot in turn, wrapped by init and cleanup.
QTEST_MAIN(SettingsTabTest)
#include "SettingsTabTest.moc"
