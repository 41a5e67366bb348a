/*
 * Keeps the settings tab in step with the session's settings form. The constructor subscribes to
 * the form, and onFormChange sends each index, check or text change to the handler for that
 * control. The handlers switch other controls on and off, set the diagram grid and page rotation
 * in session_.zumen, and then redraw the sheet diagram through the DiagramMaker. The finished
 * picture is kept as the backdrop, and the owner learns of changes through optional callbacks:
 * handlerStarted, redrawFailed, backdropChanged and scrollToStart. Numeric fields are evaluated as
 * arithmetic when Enter is pressed or when they lose focus.
 */
#include "ui/settings_panel/SettingsPanel.h"

#include "engine/ErrorText.h"
#include "geometry/diagram/Zumen.h"
#include "ui/settings_panel/FieldCalc.h"

#include <QDebug>

#include <exception>

namespace quillora {

namespace {

// Compared case-insensitively with the layout menu's text in Pagekaiten_Action, so that turning
// rotation off leaves GroupBox7 disabled for the two-page layout.
const QString kTwoPageText = QStringLiteral("2ページ面付け");

// The four size labels, in the order the diagram writes them.
const QStringList& sizeLabels()
{
    // redraw saves and restores the labels by position in this list, so its order must stay the
    // same from one call to the next.
    static const QStringList names{settings::ShiagariYoko, settings::ShiagariTate,
                                   settings::HanYoko, settings::HanTate};
    return names;
}

// Row 0 of the preset menu is "…" and is handled apart; menu row k reads kPresets[k - 1], so the
// table's order must match the menu's rows.
struct Preset {
    const char* width;
    const char* height;
};
// Rows of the preset menu after "…", in menu order.
constexpr Preset kPresets[] = {
    {"105", "148"}, {"148", "210"}, {"210", "297"}, {"297", "420"}, {"128", "182"},
    {"182", "257"}, {"257", "364"}, {"364", "515"}, {"91", "55"},   {"100", "148"},
};

}  // namespace

// An empty DiagramMaker falls back to the application's diagram. The subscription's callback
// captures this, which is why the destructor removes it before the panel goes away.
SettingsPanel::SettingsPanel(Session& session, DiagramMaker zumen)
    : session_(session), zumen_(zumen ? std::move(zumen) : applicationDiagram())
{
    subscription_ = session_.form.subscribe(
        [this](const QString& name, SettingChange what) { onFormChange(name, what); });
}

SettingsPanel::~SettingsPanel() { session_.form.unsubscribe(subscription_); }

// The two lists differ: TonboHaba is evaluated but does not redraw, and omotePage and uraPage
// redraw but are never evaluated.
const QStringList& SettingsPanel::evaluatedFields()
{
    static const QStringList names{
        settings::PageX,     settings::PageY,       settings::SeihanTen,
        settings::SeihanKuwae, settings::SeihanSayuu, settings::Nuritashi,
        settings::Yokoaki,   settings::TateAki,     settings::DobuTate,
        settings::TonboTyou, settings::TonboHaba,   settings::Tune1,
        settings::Tune2,     settings::Tune3,       settings::Tune4,
    };
    return names;
}

const QStringList& SettingsPanel::redrawFields()
{
    static const QStringList names{
        settings::PageX,     settings::PageY,       settings::SeihanTen,
        settings::SeihanKuwae, settings::SeihanSayuu, settings::Nuritashi,
        settings::Yokoaki,   settings::TateAki,     settings::DobuTate,
        settings::TonboTyou, settings::Tune1,       settings::Tune2,
        settings::Tune3,     settings::Tune4,       settings::omotePage,
        settings::uraPage,
    };
    return names;
}

// Row 0 gives "0", rows 1 to 10 give the preset, and any other row gives an empty text, which
// PopupMenu2_Change reads as "no preset". For example, row 3 reads kPresets[2], which is "210".
QString SettingsPanel::presetWidth(int row)
{
    if (row == 0)
        return QStringLiteral("0");
    if (row < 1 || row > int(std::size(kPresets)))
        return {};
    return QString::fromLatin1(kPresets[row - 1].width);
}

QString SettingsPanel::presetHeight(int row)
{
    if (row == 0)
        return QStringLiteral("0");
    if (row < 1 || row > int(std::size(kPresets)))
        return {};
    return QString::fromLatin1(kPresets[row - 1].height);
}

// Change kinds not handled below (Enabled, Visible, Items), and names with no handler, are
// ignored.
void SettingsPanel::onFormChange(const QString& name, SettingChange what)
{
    switch (what) {
    case SettingChange::Index:
        if (name == settings::ruvuvora)
            ruvuvora_Change();
        else if (name == settings::PopupMenu2)
            PopupMenu2_Change();
        // the alignment menus have no change handler
        break;
    case SettingChange::Checked:
        if (name == settings::Nakatoji)
            Nakatoji_Action();
        else if (name == settings::Musentoji)
            Musentoji_Action();
        else if (name == settings::RintenOri)
            RintenOri_Action();
        else if (name == settings::Hidaritoji)
            Hidaritoji_Action();
        else if (name == settings::Migitoji)
            Migitoji_Action();
        else if (name == settings::Chibukuro)
            Chibukuro_Action();
        else if (name == settings::Tenbukuro)
            Tenbukuro_Action();
        else if (name == settings::Pagekaiten)
            Pagekaiten_Action();
        break;
    case SettingChange::Text:
        // Only fields that affect the picture redraw on a text change; other text fields pass
        // silently.
        if (redrawFields().contains(name))
            textChange(name);
        break;
    case SettingChange::Enabled:
    case SettingChange::Visible:
    case SettingChange::Items:
        break;
    }
}

// Reports the handler's name to the optional handlerStarted hook before the handler does anything
// else.
void SettingsPanel::started(const char* handler)
{
    if (handlerStarted)
        handlerStarted(QString::fromLatin1(handler));
}

bool SettingsPanel::foldedLayout() const { return session_.form.isFoldedLayout(); }

// --- the diagram ---------------------------------------------------------

bool SettingsPanel::guardedRedraw()
{
    const auto& form = session_.form;
    // The test is written negated, so a zero, negative or not-a-number size all skip drawing; the
    // backdrop then stays as it was and the call returns false.
    if (!(form.pageX() > 0.0))
        return false;
    if (!(form.pageY() > 0.0))
        return false;
    // Tate is the row count that ruvuvora_Change sets from the layout; zero means no layout grid
    // has been set yet.
    if (!(session_.zumen.Tate > 0))
        return false;
    return redraw();
}

// Used by RintenOri_Action, which draws without the size and grid checks.
bool SettingsPanel::unguardedRedraw() { return redraw(); }

bool SettingsPanel::redraw()
{
    // With no diagram maker nothing is drawn, the labels stay as they are, and no failure is
    // reported.
    if (!zumen_)
        return false;
    auto& form = session_.form;
    // The diagram writes the size labels before it draws. When drawing then
    // fails, the labels go back to the values of the picture that stays on
    // display, so the sizes a run reads always belong to the diagram the
    // operator sees. A plate without size is no failure: its labels are
    // current and there is simply nothing to draw.
    QStringList before;
    // The labels are snapshotted before drawing, because the diagram maker writes them before it
    // can fail.
    for (const QString& label : sizeLabels())
        before << form.text(label);
    QString failure;
    QImage picture;
    try {
        // Any exception is caught, including ones not derived from std::exception, so a failed
        // drawing never leaves a handler part way through.
        picture = zumen_(session_);
    } catch (const std::exception& e) {
        failure = quillora::errorText(e);
    } catch (...) {
        failure = QStringLiteral("the diagram could not be drawn");
    }
    if (!failure.isEmpty()) {
        // The labels go back to the snapshot, matching the backdrop that stays on display.
        for (int i = 0; i < sizeLabels().size(); ++i)
            form.setText(sizeLabels()[i], before[i]);
        qWarning().noquote() << "diagram redraw failed:" << failure;
        if (redrawFailed)
            redrawFailed(failure);
        return false;
    }
    // A null picture is a success with nothing to draw: the old backdrop is removed rather than
    // kept.
    if (picture.isNull()) {
        clearBackdrop();
        return true;
    }
    setBackdrop(std::move(picture));
    return true;
}

// Each change of the backdrop, whether set or cleared, is followed by backdropChanged, so the
// owner can repaint.
void SettingsPanel::setBackdrop(QImage picture)
{
    backdrop_ = std::move(picture);
    if (backdropChanged)
        backdropChanged();
}

void SettingsPanel::clearBackdrop()
{
    backdrop_ = QImage();
    if (backdropChanged)
        backdropChanged();
}

// --- layout choice -------------------------------------------------------

void SettingsPanel::ruvuvora_Change()
{
    started("ruvuvora_Change");
    auto& f = session_.form;
    auto& z = session_.zumen;
    // Returning here leaves Yoko and Tate at their previous values.
    if (f.layoutIndex() < 0)
        return;  // no row chosen
    const ImpositionLayout layout = f.layout();

    // The grid first, so every handler set off below already sees it.
    z.Yoko = layoutColumns(layout);
    // guardedRedraw refuses to draw while Tate is zero, so the grid must be set before any redraw
    // below.
    z.Tate = layoutRows(layout);

    auto enable = [&f](std::initializer_list<ControlName> names, bool on) {
        for (const ControlName& n : names)
            f.setEnabled(n, on);
    };
    auto untickRotaryFold = [&f] {
        f.setEnabled(settings::RintenOri, false);
        f.setChecked(settings::RintenOri, false);
    };
    // The controls used only by the panel layouts; every other layout disables all of them.
    const std::initializer_list<ControlName> panelControls{
        settings::Tune1, settings::Tune2, settings::Tune3, settings::Tune4, settings::PS1, settings::PS2, settings::PS3, settings::PS4, settings::omotePage, settings::uraPage};

    switch (layout) {
    // No redraw here: the backdrop is simply cleared and the rotary fold is unticked and disabled.
    case ImpositionLayout::NoLayout:  // "…"
        enable({settings::GroupBox2, settings::GroupBox5, settings::GroupBox6, settings::GroupBox7}, true);
        enable({settings::DobuTate, settings::Chibukuro, settings::Tenbukuro}, false);
        enable(panelControls, false);
        clearBackdrop();
        f.setEnabled(settings::kamiatsu, false);
        untickRotaryFold();
        return;  // no diagram for no layout
    // For the two-page layout the closed edge is fixed: Chibukuro is ticked, Tenbukuro is
    // unticked, and both are disabled.
    case ImpositionLayout::TwoPage:
        f.setEnabled(settings::Yokoaki, f.checked(settings::Musentoji));
        enable({settings::GroupBox2, settings::GroupBox5}, true);
        f.setEnabled(settings::GroupBox7, false);
        f.setChecked(settings::Chibukuro, true);
        f.setChecked(settings::Tenbukuro, false);
        enable({settings::Chibukuro, settings::Tenbukuro}, false);
        untickRotaryFold();
        f.setEnabled(settings::DobuTate, false);
        enable(panelControls, false);
        // GroupBox6 stays available only while the page is not rotated (RotatePage 0).
        f.setEnabled(settings::GroupBox6, z.RotatePage == 0);
        guardedRedraw();
        // The paper thickness follows the binding choice, and is set after the redraw for the
        // two-page, four-page and eight-page layouts.
        f.setEnabled(settings::kamiatsu, f.checked(settings::Nakatoji));
        return;
    case ImpositionLayout::FourPage:
    case ImpositionLayout::EightPage: {
        // The eight-page layout alone enables DobuTate and the rotary fold; four pages disables
        // and unticks the fold.
        const bool eight = layout == ImpositionLayout::EightPage;
        f.setEnabled(settings::Yokoaki, f.checked(settings::Musentoji));
        enable({settings::GroupBox2, settings::Chibukuro, settings::Tenbukuro, settings::GroupBox5}, true);
        f.setEnabled(settings::DobuTate, eight);
        f.setEnabled(settings::TateAki, true);
        enable(panelControls, false);
        const bool unturned = z.RotatePage == 0;
        enable({settings::GroupBox6, settings::GroupBox7}, unturned);
        if (eight)
            f.setEnabled(settings::RintenOri, true);
        else
            untickRotaryFold();
        guardedRedraw();
        f.setEnabled(settings::kamiatsu, f.checked(settings::Nakatoji));
        return;
    }
    case ImpositionLayout::ThreePanel:
    case ImpositionLayout::FourPanel: {
        const bool four = layout == ImpositionLayout::FourPanel;
        // The panel layouts switch off the binding groups, the gaps and the paper thickness, and
        // switch on the panel fields; Tune4 and PS4 are only for four panels.
        enable({settings::GroupBox2, settings::GroupBox5, settings::GroupBox6, settings::GroupBox7, settings::Chibukuro, settings::Tenbukuro, settings::DobuTate,
                settings::Yokoaki, settings::TateAki, settings::kamiatsu},
               false);
        enable({settings::Tune1, settings::Tune2, settings::Tune3}, true);
        f.setEnabled(settings::Tune4, four);
        enable({settings::PS1, settings::PS2, settings::PS3}, true);
        f.setEnabled(settings::PS4, four);
        enable({settings::omotePage, settings::uraPage}, true);
        untickRotaryFold();
        guardedRedraw();
        return;
    }
    }
}

// --- binding, fold and rotation -----------------------------------------

// The three- and four-panel layouts use neither the horizontal gap nor the
// paper thickness nor the binding-side and closed-edge groups; the layout
// choice turns them off. A binding choice made after the layout (a template
// sets the binding after the layout) leaves them off, so that the enabling,
// and with it the plate size, is the same whichever was set first.

void SettingsPanel::Nakatoji_Action()
{
    started("Nakatoji_Action");
    auto& f = session_.form;
    // Only ticking acts: an untick returns at once and changes no control.
    if (!f.checked(settings::Nakatoji))
        return;
    // In a folded layout, kamiatsu, GroupBox6 and GroupBox7 are left as the layout choice set
    // them.
    const bool folded = foldedLayout();
    f.setEnabled(settings::Yokoaki, false);
    if (!folded) {
        f.setEnabled(settings::kamiatsu, true);
        f.setEnabled(settings::GroupBox6, true);
        f.setEnabled(settings::GroupBox7, true);
    }
    // The two binding handlers swap this pair of controls with the naktojiregi and PushButton16
    // pair in opposite ways.
    f.setEnabled(settings::setyou, false);
    f.setEnabled(settings::PushButton12, false);
    f.setEnabled(settings::naktojiregi, true);
    f.setEnabled(settings::PushButton16, true);
    guardedRedraw();
}

void SettingsPanel::Musentoji_Action()
{
    started("Musentoji_Action");
    auto& f = session_.form;
    if (!f.checked(settings::Musentoji))
        return;
    const bool folded = foldedLayout();
    // The horizontal gap is enabled only outside folded layouts, but kamiatsu is disabled in every
    // layout.
    if (!folded)
        f.setEnabled(settings::Yokoaki, true);
    f.setEnabled(settings::kamiatsu, false);
    if (!folded) {
        f.setEnabled(settings::GroupBox6, true);
        f.setEnabled(settings::GroupBox7, true);
    }
    f.setEnabled(settings::setyou, true);
    f.setEnabled(settings::PushButton12, true);
    f.setEnabled(settings::naktojiregi, false);
    f.setEnabled(settings::PushButton16, false);
    guardedRedraw();
}

void SettingsPanel::RintenOri_Action()
{
    started("RintenOri_Action");
    // Redraws even while the sizes or the grid are still unset.
    unguardedRedraw();
}

void SettingsPanel::Hidaritoji_Action()
{
    started("Hidaritoji_Action");
    guardedRedraw();
}

void SettingsPanel::Migitoji_Action()
{
    started("Migitoji_Action");
    guardedRedraw();
}

void SettingsPanel::Chibukuro_Action()
{
    started("Chibukuro_Action");
    guardedRedraw();
}

void SettingsPanel::Tenbukuro_Action()
{
    started("Tenbukuro_Action");
    guardedRedraw();
}

void SettingsPanel::Pagekaiten_Action()
{
    started("Pagekaiten_Action");
    auto& f = session_.form;
    auto& z = session_.zumen;
    // RotatePage is the value that ruvuvora_Change later reads to enable GroupBox6 and GroupBox7;
    // rotating also forces left binding and Chibukuro.
    if (f.checked(settings::Pagekaiten)) {
        z.RotatePage = 90;
        f.setChecked(settings::Hidaritoji, true);
        f.setChecked(settings::Chibukuro, true);
        f.setEnabled(settings::GroupBox6, false);
        f.setEnabled(settings::GroupBox7, false);
    } else {
        z.RotatePage = 0;
        const bool folded = foldedLayout();  // see the binding handlers
        if (!folded)
            f.setEnabled(settings::GroupBox6, true);
        if (f.layoutText().compare(kTwoPageText, Qt::CaseInsensitive) == 0)
            f.setEnabled(settings::GroupBox7, false);
        else if (!folded)
            f.setEnabled(settings::GroupBox7, true);
    }
    guardedRedraw();
}

// --- finished-size presets and swap ----------------------------------------

void SettingsPanel::PopupMenu2_Change()
{
    started("PopupMenu2_Change");
    auto& f = session_.form;
    const QString chosen = f.menuText(settings::PopupMenu2);
    const QStringList rows = f.items(settings::PopupMenu2);
    // The chosen row is found by a case-insensitive match of the menu texts, and the first match
    // wins.
    for (int row = 0; row < rows.size(); ++row) {
        if (chosen.compare(rows[row], Qt::CaseInsensitive) != 0)
            continue;
        const QString w = presetWidth(row);
        const QString h = presetHeight(row);
        // A row with no preset writes nothing, and neither size changes.
        if (w.isEmpty())
            return;
        f.setText(settings::PageX, w);
        f.setText(settings::PageY, h);
        // Choosing "…" writes 0 × 0 and removes the diagram.
        if (row == 0)
            clearBackdrop();
        return;
    }
}

// Both sizes are read before either is written; writing PageX first would lose its old value.
void SettingsPanel::PushButton9_Action()
{
    started("PushButton9_Action");
    auto& f = session_.form;
    const QString a = f.text(settings::PageX);
    const QString b = f.text(settings::PageY);
    f.setText(settings::PageX, b);
    f.setText(settings::PageY, a);
}

// --- numeric fields ------------------------------------------------------

void SettingsPanel::textChange(const QString& field)
{
    Q_UNUSED(field);  // which field changed makes no difference to the picture
    started("TextChange");
    guardedRedraw();
}

void SettingsPanel::evaluate(const QString& field)
{
    auto& f = session_.form;
    // The field's text is replaced by its evaluated value, for example "297/2" becomes the text
    // for 148.5; the optional scrollToStart hook then gets the field's name.
    f.setText(field, tani::fieldCalc(f.text(field)));
    if (scrollToStart)
        scrollToStart(field);
}

bool SettingsPanel::keyDown(const QString& field, const QString& key)
{
    // Only the Enter key "\r" evaluates, and only in the evaluated fields.
    if (evaluatedFields().contains(field) && key.compare(QStringLiteral("\r"), Qt::CaseInsensitive) == 0)
        evaluate(field);
    return false;  // the key always goes on to the field
}

void SettingsPanel::focusLost(const QString& field)
{
    // Leaving an evaluated field by any means evaluates it, as Enter does.
    if (evaluatedFields().contains(field))
        evaluate(field);
}

// --- the application's diagram -------------------------------------------

SettingsPanel::DiagramMaker applicationDiagram()
{
    // The application's diagram: it draws with ZumenSakusei::Zumen over the session and returns
    // that drawing's picture.
    return [](Session& s) { return ZumenSakusei::Zumen(s).picture; };
}

}  // namespace quillora
