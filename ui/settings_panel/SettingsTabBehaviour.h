#pragma once
// The behaviour of the settings tab, without any widget: the handlers of the
// layout menu, the binding, fold and rotation controls, the finished-size
// presets and swap, and the numeric fields, and the diagram they keep up to
// date.
//
// The behaviour listens to the settings form, its model. Every change of a value the form
// reports (by an operator's edit through the widgets, by a template, by the
// run tool, or by another handler of this behaviour) runs the control's handler
// at once, nested inside the set that made it; so the order of the sets in
// each handler is part of its behaviour. Changes of the enabled state, and of
// the four size labels, run nothing.
//
// Pressing Return in a field and the field losing the keyboard focus are not
// value changes; the widgets report them through keyDown() and focusLost().

#include "engine/Session.h"
#include "form_model/MessageSink.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace quillora::SettingsTab {

class Behaviour {
public:
    // Makes the sheet diagram of the current settings: writes the four size
    // labels of the form (ShiagariYoko, ShiagariTate, HanYoko, HanTate) and
    // returns the picture. It may throw, or return a null picture, when no
    // picture can be made.
    using DiagramMaker = std::function<QImage(Session&)>;

    // Attaches the handlers to session.form. Without a diagram maker the
    // behaviour uses the application's diagram. A diagram that cannot be
    // drawn is told to `messages` (it may be left empty: the failure is then
    // only logged, and the last picture stays on display).
    explicit Behaviour(Session& session, DiagramMaker zumen = {}, MessageSink messages = {});
    ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Session& session() { return session_; }
    // The settings form the tab's controls are bound to.
    ImpositionSettings& model() { return session_.form; }

    // --- the diagram on display (the backdrop of the diagram canvas)
    bool hasBackdrop() const { return !backdrop_.isNull(); }
    const QImage& backdrop() const { return backdrop_; }

    // Hooks for the widgets; each may be left empty.
    std::function<void()> backdropChanged;                    // the canvas repaints
    std::function<void(const QString& field)> scrollToStart;  // show the start of the text
    // Called with a handler's name as it starts, for logs and tests.
    std::function<void(const QString& handler)> handlerStarted;

    // The redraw every handler ends with: draws only while the finished width
    // and height read above 0 and the chosen layout has rows. Returns true
    // when a new picture is on display.
    bool guardedRedraw();
    // The rotary-fold box's redraw, with no test at all.
    bool unguardedRedraw();

    // --- handlers, named after their control and event
    void ruvuvora_Change();
    void Nakatoji_Action();
    void Musentoji_Action();
    void RintenOri_Action();
    void Hidaritoji_Action();
    void Migitoji_Action();
    void Chibukuro_Action();
    void Tenbukuro_Action();
    void Pagekaiten_Action();
    void PopupMenu2_Change();
    void PushButton9_Action();  // 縦横反転: swaps width and height

    // Numeric fields. textChange is the text-change handler of every field
    // that redraws; evaluate is the focus-lost handler and a key-down
    // handler's action on Return. keyDown never consumes the key.
    void textChange(const QString& field);
    void evaluate(const QString& field);
    bool keyDown(const QString& field, const QString& key);
    void focusLost(const QString& field);

    // The fifteen fields that evaluate their arithmetic on Return and on
    // losing the focus, and the sixteen that redraw on every text change.
    static const QStringList& evaluatedFields();
    static const QStringList& redrawFields();

    // The finished sizes the preset menu writes, by row (row 0 "…": "0").
    static QString presetWidth(int row);
    static QString presetHeight(int row);

private:
    void onFormChange(const QString& name, SettingChange what);
    bool redraw();
    void setBackdrop(QImage picture);
    void clearBackdrop();
    void started(const char* handler);
    bool foldedLayout() const;

    Session& session_;
    DiagramMaker zumen_;
    MessageSink messages_;
    QImage backdrop_;
    int subscription_ = 0;
};

// The application's diagram: the sheet geometry and the picture of one sheet
// side. Used when a behaviour is made without a diagram maker.
Behaviour::DiagramMaker applicationDiagram();

}  // namespace quillora::SettingsTab
