#pragma once
// The settings tab "面付設定" of the main window: every imposition setting as
// a control, the diagram box, the four size labels, the template button and
// the start button. The controls hold no setting of their own: each is bound
// both ways to its entry of the settings form, which stays the one store, and
// the tab's behaviour (SettingsTab::Behaviour) listens to the form. So a
// template, the run tool or a handler that sets the form moves the widgets
// too, and an operator's edit goes through the form and runs the same
// handlers. The names and the table are in engine/SettingsTabForm.h.

#include "engine/Session.h"
#include "form_model/MessageSink.h"
#include "ui/forms/FormBinder.h"
#include "ui/forms/FormBuilder.h"
#include "ui/settings_panel/SettingsTabBehaviour.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;

namespace quillora {

class TabPage;

// Canvas1: shows the behaviour's diagram fitted into the diagram box, moving and
// resizing itself to exactly the scaled picture.
class DiagramCanvas : public QWidget {
    Q_OBJECT
public:
    DiagramCanvas(SettingsTab::Behaviour& behaviour, TabPage& page, QWidget* parent);
    // Moves the canvas to the box of the current picture (nothing without one).
    void applyFit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsTab::Behaviour& behaviour_;
    TabPage& page_;
};

namespace SettingsTab {

// Buttons whose work belongs to other parts of the program. Each may stay
// empty: the button then does nothing.
struct Actions {
    std::function<void()> startRun;           // 面付開始 (PushButton11)
    std::function<void()> templates;          // 面付設定保存・読込 (PushButton10)
    std::function<void()> collationMarks;     // 背丁を付ける ticked or unticked (setyou)
    std::function<void()> collationSettings;  // its 設定 (PushButton12)
    std::function<void()> registerMarks;      // 中綴じ鞍レジスター ticked or unticked (naktojiregi)
    std::function<void()> registerSettings;   // its 設定 (PushButton16)
};

// The tab's widgets: a tab of the main window, not a window of its own, so
// it owns its controls and binder itself (binder destroyed first) rather
// than through FormWindow.
class Tab : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `page`, binds them to session.form and attaches
    // the behaviour. Without a diagram maker the behaviour draws the application's diagram;
    // a diagram that cannot be drawn, and a handler of the tab that fails,
    // are told to `messages` (left empty: the failing handler in a message
    // box over the main window).
    Tab(Session& session, TabPage& page, Actions actions = {}, Behaviour::DiagramMaker zumen = {},
        MessageSink messages = {});
    ~Tab() override;

    Behaviour& behaviour() { return *behaviour_; }
    // The controls by their names (SettingsTab::names):
    // controls().get<QLineEdit>(SettingsTab::names::PageX).
    const FormWidgets& controls() const { return controls_; }
    DiagramCanvas* canvas() const { return canvas_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void bindToForm(MessageSink messages);
    static void run(const std::function<void()>& action);

    Session& session_;
    TabPage& page_;
    Actions actions_;
    std::unique_ptr<Behaviour> behaviour_;
    FormWidgets controls_;
    std::unique_ptr<FormBinder> binder_;
    QHash<QObject*, QString> fieldNames_;
    DiagramCanvas* canvas_ = nullptr;
    int subscription_ = 0;
};

}  // namespace SettingsTab
}  // namespace quillora
