// A small window built from its table and bound to its model, on the
// offscreen platform: what every window of the program relies on.

#include "ui/forms/FormBuilder.h"
#include "ui/forms/FormBinder.h"
#include "ui/forms/FormWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace quillora;

namespace {

namespace demo {
// Each name's first string is the widget's object name; the tests compare it with objectName() and
// use it as the key in find() and get<T>().
inline constexpr ControlName Box{"Box", "group"};
inline constexpr ControlName Width{"Width", "width field"};
inline constexpr ControlName Note{"Note", "long caption"};
inline constexpr ControlName Left{"Left", "radio, left"};
inline constexpr ControlName Right{"Right", "radio, right"};
inline constexpr ControlName Tick{"Tick", "check box"};
inline constexpr ControlName Menu{"Menu", "menu"};
inline constexpr ControlName Go{"Go", "push button"};
inline constexpr ControlName Picture{"Picture", "canvas"};
}  // namespace demo

// Row order matters: a group box must come before its members, since badTablesAreRefused moves
// Menu ahead of Box and gets logic_error. Member boxes are given in window coordinates, so Width's
// {20, 30} lies at {10, 20} inside Box at {10, 10}. The focus numbers rank rows among their
// siblings: top-level rows order Tick 0, Box 1, Go 2, Picture 3, and Box's members order Width 0,
// Left 1, Menu 2, Right 3.
ControlTable demoTable()
{
    using K = ControlKind;
    return {
        {.name = demo::Go,
         .kind = K::PushButton,
         .box = {200, 150, 80, 20},
         .text = "Go",
         .focus = 2,
         .defaultButton = true},
        {.name = demo::Box, .kind = K::GroupBox, .box = {10, 10, 200, 100}, .text = "box", .focus = 1},
        {.name = demo::Menu,
         .kind = K::PopupMenu,
         .parent = demo::Box,
         .box = {20, 80, 80, 20},
         .focus = 2,
         .items = {"a", "b"},
         .index = 0},
        {.name = demo::Width,
         .kind = K::TextField,
         .parent = demo::Box,
         .box = {20, 30, 50, 20},
         .text = "5",
         .focus = 0,
         .font = 10,
         .tooltip = "tip"},
        {.name = demo::Left,
         .kind = K::RadioButton,
         .parent = demo::Box,
         .box = {20, 55, 50, 20},
         .text = "L",
         .focus = 1,
         .checked = true,
         .radioPartner = demo::Right},
        {.name = demo::Right,
         .kind = K::RadioButton,
         .parent = demo::Box,
         .box = {80, 55, 50, 20},
         .text = "R",
         .focus = 3,
         .radioPartner = demo::Left},
        {.name = demo::Tick,
         .kind = K::CheckBox,
         .box = {10, 150, 60, 20},
         .text = "tick",
         .focus = 0,
         .enabled = false},
        {.name = demo::Note,
         .kind = K::Label,
         .box = {10, 120, 20, 20},
         .text = "a caption far wider than its box, and wider than the window it stands in",
         .face = FontFace::Dialog,
         .fit = CaptionFit::Widen},
        {.name = demo::Picture, .kind = K::Canvas, .box = {220, 10, 60, 60}, .focus = 3},
    };
}

// The table has a Canvas row, and buildForm throws logic_error without a maker. This maker returns
// a plain QWidget owned by the parent it is given.
FormBuildOptions withCanvas()
{
    FormBuildOptions o;
    o.makeCanvas = [](const ControlSpec&, QWidget* parent) { return new QWidget(parent); };
    return o;
}

// A window of the one shape whose model lives in its own member, as a
// behaviour class's model does: destroyed before the base's binder.
class DemoWindow : public FormWindow {
public:
    using FormWindow::Keys;
    // WA_DeleteOnClose makes close() delete the window, which is how showSingle's QPointer slot
    // becomes null later. The model is filled from the table before build() binds the controls to
    // it.
    explicit DemoWindow(QWidget* parent = nullptr, Keys keys = Keys::Dialog) : FormWindow(parent, Qt::Dialog)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setKeys(keys);
        model->addFromTable(demoTable());
        build(demoTable(), *model, withCanvas());
        // This handler either throws, so the window's failure message can be tested, or reports
        // through showMessage, which goes to the messages sink when one is set.
        binder().onClicked(demo::Go, [this] {
            if (goFails)
                throw std::runtime_error("押せません。");
            showMessage(QStringLiteral("pressed"));
        });
    }
    // Tests read this model directly and reset it early, to check that the binder never reaches a
    // model that is already gone.
    std::unique_ptr<FormModel> model = std::make_unique<FormModel>();
    // Go's handler throws while this is true.
    bool goFails = false;
};

}  // namespace

class FormBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // Nine table rows give nine widgets, each placed at its table box mapped to the window, apart
    // from the widened Note.
    void buildsEveryRowAtItsWindowBox()
    {
        QDialog window;
        window.resize(300, 200);
        const FormWidgets form = buildForm(demoTable(), &window, withCanvas());
        QCOMPARE(form.all().size(), 9);
        for (const auto& control : demoTable()) {
            QWidget* w = form.find(control.name);
            QVERIFY(w);
            QCOMPARE(w->objectName(), QString(control.name));
            if (control.name == demo::Note)
                continue;  // widened below
            // Members of the group box are placed in window coordinates too.
            QCOMPARE(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), control.box);
        }
        QCOMPARE(form.get<QLineEdit>(demo::Width)->parentWidget(), form.find(demo::Box));
        QCOMPARE(form.get<QLineEdit>(demo::Width)->font().pixelSize(), 10);
        QCOMPARE(form.get<QLineEdit>(demo::Width)->toolTip(), QStringLiteral("tip"));
        QCOMPARE(form.get<QLineEdit>(demo::Width)->text(), QStringLiteral("5"));
        QVERIFY(form.get<QRadioButton>(demo::Left)->isChecked());
        QVERIFY(!form.get<QCheckBox>(demo::Tick)->isEnabled());
        QCOMPARE(form.get<QComboBox>(demo::Menu)->count(), 2);
        QVERIFY(form.get<QPushButton>(demo::Go)->isDefault());
        // FormFace::Dialog is expected to resolve to this font family on the test platform.
        QCOMPARE(form.get<QLabel>(demo::Note)->font().families().first(), QStringLiteral("Osaka"));
        // The long caption widens its box, but stops 4 pixels before the edge.
        QCOMPARE(form.get<QLabel>(demo::Note)->geometry().right(), 300 - 4 - 1);
        // get<T> throws logic_error both for a known name of another widget type (Width is a line
        // edit) and for a name not in the table.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, form.get<QPushButton>(demo::Width));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, form.get<QPushButton>(QStringLiteral("Nothing")));
    }

    // The test starts at Tick, walks nextInFocusChain for at most 12 steps, and skips NoFocus
    // widgets such as the group box and the label. Tick (0) comes first. Box's members then take
    // Box's place (1) in their own order Width, Left, Menu, Right. Go (2) follows, and collection
    // stops at six names, before Picture.
    void focusFollowsPlacesWithGroupMembersInTheGroupsPlace()
    {
        QDialog window;
        const FormWidgets form = buildForm(demoTable(), &window, withCanvas());
        QStringList chain;
        QWidget* w = form.find(demo::Tick);
        for (int i = 0; i < 12 && chain.size() < 6; ++i, w = w->nextInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus)
                chain << w->objectName();
        QCOMPARE(chain, QStringList({"Tick", "Width", "Left", "Menu", "Right", "Go"}));
    }

    // A mouse click presses Go but leaves the focus in Width. Tab from Right, the last member of
    // Box, moves to Go, the next top-level place, and Space presses it there.
    void pushButtonsTakeTheFocusFromTabOnly()
    {
        QDialog window;
        window.resize(300, 200);
        const FormWidgets form = buildForm(demoTable(), &window, withCanvas());
        auto* go = form.get<QPushButton>(demo::Go);
        int presses = 0;
        connect(go, &QPushButton::clicked, this, [&presses] { ++presses; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* width = form.get<QLineEdit>(demo::Width);
        width->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), width);

        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(presses, 1);
        QCOMPARE(QApplication::focusWidget(), width);  // the click left it there

        form.get<QRadioButton>(demo::Right)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), go);  // Tab reaches it in its place
        QTest::keyClick(go, Qt::Key_Space);
        QCOMPARE(presses, 2);
    }

    void badTablesAreRefused()
    {
        QDialog window;
        ControlTable t = demoTable();
        // After the swap, t[1] is Menu, whose parent row Box has not been built yet.
        std::swap(t[1], t[2]);  // the menu before its group box
        QVERIFY_THROWS_EXCEPTION(std::logic_error, buildForm(t, &window, withCanvas()));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, buildForm(demoTable(), &window));  // no canvas maker
    }

    // The model is written before the window is built, so the test checks that binding copies the
    // model's "7" into the field. Subscribing after binding lets the test see whether binding
    // itself fires any change.
    void binderKeepsModelAndWidgetsInStep()
    {
        QDialog window;
        FormModel model;
        model.addFromTable(demoTable());
        model.setText(demo::Width, QStringLiteral("7"));  // before the window: shown on binding
        const FormWidgets form = buildForm(demoTable(), &window, withCanvas());
        FormBinder binder(model, form);
        QStringList heard;
        model.subscribe([&](const QString& name, SettingChange) { heard << name; });
        auto* width = form.get<QLineEdit>(demo::Width);
        QCOMPARE(width->text(), QStringLiteral("7"));
        QVERIFY(heard.isEmpty());  // binding runs no handler

        // Operator → model.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        width->clear();
        // Each keystroke reaches the model, so after clear() the two clicks leave "12".
        QTest::keyClicks(width, QStringLiteral("12"));
        QCOMPARE(model.text(demo::Width), QStringLiteral("12"));
        // Right names Left as its radioPartner, so turning Right on turns Left off in both the
        // widgets and the model.
        form.get<QRadioButton>(demo::Right)->click();
        QVERIFY(model.checked(demo::Right));
        QVERIFY(!form.get<QRadioButton>(demo::Left)->isChecked());
        form.get<QRadioButton>(demo::Right)->click();  // clicking the button that is on keeps it on
        QVERIFY(form.get<QRadioButton>(demo::Right)->isChecked());
        QVERIFY(model.checked(demo::Right));

        // Model → widgets.
        model.setIndex(demo::Menu, 1);
        QCOMPARE(form.get<QComboBox>(demo::Menu)->currentIndex(), 1);
        // New items keep index 1, which now shows "y". With a single item, index 1 is out of
        // range, and the combo shows no row (-1).
        model.setItems(demo::Menu, {"x", "y", "z"});
        QCOMPARE(form.get<QComboBox>(demo::Menu)->count(), 3);
        QCOMPARE(form.get<QComboBox>(demo::Menu)->currentText(), QStringLiteral("y"));
        model.setItems(demo::Menu, {"only"});
        QCOMPARE(form.get<QComboBox>(demo::Menu)->currentIndex(), -1);
        model.setItems(demo::Menu, {"a", "b"});
        model.setIndex(demo::Menu, 1);
        model.setEnabled(demo::Tick, true);
        QVERIFY(form.get<QCheckBox>(demo::Tick)->isEnabled());
        model.setVisible(demo::Width, false);
        QVERIFY(!width->isVisible());

        // The menu's row chosen again, and a push button.
        QString reselected;
        binder.menuReselected = [&](const QString& name) { reselected = name; };
        // Emitting activated for the row already chosen stands in for the operator choosing it
        // again. menuReselected gets the control's name.
        emit form.get<QComboBox>(demo::Menu)->activated(1);
        QCOMPARE(reselected, QStringLiteral("Menu"));
        int pressed = 0;
        binder.onClicked(demo::Go, [&] { ++pressed; });
        form.get<QPushButton>(demo::Go)->click();
        QCOMPARE(pressed, 1);
    }

    // An operator's use of any bound control whose handler throws: the
    // window tells it, the control shows what the model holds, and the
    // window goes on working.
    void aFailingHandlerIsToldAndTheWindowGoesOn()
    {
        // Every failure message is this fixed first line followed by the thrown exception's text,
        // which is what the first check below expects.
        const QString first = QStringLiteral("操作を完了できませんでした。\n");
        const struct {
            const char* what;
            QString failing;  // the control whose listener throws, or none for the button's own action
            std::function<void(DemoWindow&)> use;
            std::function<bool(DemoWindow&)> agrees;  // the control shows the model's value
        } cases[] = {
            {"push button",
             {},
             [](DemoWindow& w) { QTest::mouseClick(w.controls().get<QPushButton>(demo::Go), Qt::LeftButton); },
             [](DemoWindow&) { return true; }},
            {"check box", demo::Tick,
             [](DemoWindow& w) { QTest::mouseClick(w.controls().get<QCheckBox>(demo::Tick), Qt::LeftButton); },
             [](DemoWindow& w) {
                 // A check box whose listener throws must show the model's value, not the state
                 // the click gave it.
                 return w.controls().get<QCheckBox>(demo::Tick)->isChecked() == w.model->checked(demo::Tick);
             }},
            // The partner's listener fails before the clicked button is set:
            // the button the operator clicked shows off again, as the model has it.
            {"radio button", demo::Left,
             [](DemoWindow& w) { QTest::mouseClick(w.controls().get<QRadioButton>(demo::Right), Qt::LeftButton); },
             [](DemoWindow& w) {
                 return !w.model->checked(demo::Right) && !w.controls().get<QRadioButton>(demo::Right)->isChecked();
             }},
            {"menu", demo::Menu,
             [](DemoWindow& w) { QTest::keyClick(w.controls().get<QComboBox>(demo::Menu), Qt::Key_Down); },
             [](DemoWindow& w) {
                 // Key_Down asks for row 1 from row 0, and the combo must end at whatever index
                 // the model kept.
                 return w.controls().get<QComboBox>(demo::Menu)->currentIndex() == w.model->index(demo::Menu);
             }},
            {"text field", demo::Width,
             [](DemoWindow& w) { QTest::keyClicks(w.controls().get<QLineEdit>(demo::Width), QStringLiteral("1")); },
             [](DemoWindow& w) {
                 return w.controls().get<QLineEdit>(demo::Width)->text() == w.model->text(demo::Width);
             }},
        };
        // Each case gets a fresh window. Tick is enabled through the model because the table
        // builds it disabled. The subscriber throws only for the case's control, and only while
        // failing is set. goFails is set only for the push-button case, whose failing name is
        // empty.
        for (const auto& c : cases) {
            DemoWindow w;
            QStringList shown;
            w.messages = [&](const QString& text) { shown << text; };
            w.model->setEnabled(demo::Tick, true);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            bool failing = true;
            w.goFails = c.failing.isEmpty();
            w.model->subscribe([&](const QString& name, SettingChange) {
                if (failing && name == c.failing)
                    throw std::runtime_error("聞けません。");
            });

            c.use(w);
            // Exactly one message is expected, so the failure is reported once and nothing else is
            // shown.
            QVERIFY2(shown == QStringList{first + (c.failing.isEmpty() ? "押せません。" : "聞けません。")}, c.what);
            QVERIFY2(c.agrees(w), c.what);

            // Clearing both flags and pressing Go proves the window still works: a second message,
            // "pressed", must follow.
            failing = false;
            w.goFails = false;
            QTest::mouseClick(w.controls().get<QPushButton>(demo::Go), Qt::LeftButton);
            QVERIFY2(shown.size() == 2 && shown.last() == QStringLiteral("pressed"), c.what);
        }
    }

    // Return, Enter and Escape typed in a field of a window whose Go is the
    // default button, under each of the windows' key policies.
    void keysDoWhatTheWindowAsks()
    {
        using Keys = DemoWindow::Keys;
        // With Dialog, Return and Enter press the default Go and Escape closes the window.
        // NoCancel keeps the Return and Enter behaviour but ignores Escape. NoButton ignores all
        // three keys.
        const struct {
            Keys keys;
            Qt::Key key;
            bool pressesGo;
            bool closes;
        } cases[] = {
            {Keys::Dialog, Qt::Key_Return, true, false},    {Keys::Dialog, Qt::Key_Enter, true, false},
            {Keys::Dialog, Qt::Key_Escape, false, true},    {Keys::NoCancel, Qt::Key_Return, true, false},
            {Keys::NoCancel, Qt::Key_Enter, true, false},   {Keys::NoCancel, Qt::Key_Escape, false, false},
            {Keys::NoButton, Qt::Key_Return, false, false}, {Keys::NoButton, Qt::Key_Enter, false, false},
            {Keys::NoButton, Qt::Key_Escape, false, false},
        };
        for (const auto& c : cases) {
            static const char* const policy[] = {"Dialog", "NoCancel", "NoButton"};
            // Labels each failure, for example "Dialog Return". The policy array follows the
            // enum's order.
            const QByteArray what = policy[int(c.keys)] + (" " + QKeySequence(c.key).toString().toUtf8());
            // A QPointer is used because Escape may close, and so delete, the window. The QPointer
            // then reads null, the visibility check counts that as closed, and deleting its null
            // data does nothing.
            QPointer<DemoWindow> w = new DemoWindow(nullptr, c.keys);
            QStringList shown;
            w->messages = [&](const QString& text) { shown << text; };
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QTest::keyClick(w->controls().get<QLineEdit>(demo::Width), c.key);
            QVERIFY2(shown == (c.pressesGo ? QStringList{QStringLiteral("pressed")} : QStringList()), what);
            QVERIFY2(bool(w && w->isVisible()) == !c.closes, what);
            delete w.data();
        }
    }

    void formWindowIsOneAtATimeAndOutlivesItsModelSafely()
    {
        QPointer<DemoWindow> slot;
        // With the slot empty, showSingle builds the window with the factory and shows it. A
        // second call returns that same window while it lives.
        DemoWindow* w = FormWindow::showSingle(slot, [] { return new DemoWindow; });
        QVERIFY(w->isVisible());
        QCOMPARE(FormWindow::showSingle(slot, [] { return new DemoWindow; }), w);

        // Messages go to the sink when one is set.
        QStringList shown;
        w->messages = [&](const QString& text) { shown << text; };
        w->controls().get<QPushButton>(demo::Go)->click();
        QCOMPARE(shown, QStringList{QStringLiteral("pressed")});

        // Edits still reach the model through the binder.
        QTest::keyClicks(w->controls().get<QLineEdit>(demo::Width), QStringLiteral("7"));
        // The field starts at the table's "5". Typing "7" appends at the end, and the binder
        // passes "57" to the model.
        QCOMPARE(w->model->text(demo::Width), QStringLiteral("57"));

        // A model gone before the window: the binder must not reach it (the
        // sanitizer run reads freed memory otherwise).
        w->model.reset();
        // With WA_DeleteOnClose, the window's deletion is deferred, so the test waits until the
        // slot reads null before asking showSingle for a fresh window.
        w->close();
        QTRY_VERIFY(!slot);
        DemoWindow* again = FormWindow::showSingle(slot, [] { return new DemoWindow; });
        QVERIFY(again && again->isVisible());
        delete again;
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs each private slot as a
// test.
QTEST_MAIN(FormBuilderTest)
#include "FormBuilderTest.moc"
