/*
 * Runs the settings tab's logic against its form model. The constructor subscribes onFormChange to
 * session.form, which sends index, checked and text changes to the named handlers. Each handler
 * sets the enabled and checked states of other controls, and some also set the session's zumen
 * grid or rotation. The handlers then ask for a redraw; guardedRedraw only reaches redraw when the
 * width, height and row count allow a picture. redraw runs the diagram maker and keeps the result
 * as the backdrop, telling the canvas through backdropChanged.
 */
#include "ui/settings_panel/SettingsTabBehaviour.h"

#include "engine/ErrorText.h"
#include "geometry/diagram/Zumen.h"
#include "ui/settings_panel/FieldCalc.h"

#include <QDebug>

#include <exception>

namespace quillora::SettingsTab {

namespace {

// Matched case-insensitively against the layout menu's text in Pagekaiten_Action, to find the
// two-page layout by its words.
const QString kTwoPageText = QStringLiteral("2ページ面付け");

// The four size labels, in the order the diagram writes them.
const QStringList& sizeLabels()
{
    // redraw saves and restores the labels by index into this list, so only its order pairs each
    // saved text with its label.
    static const QStringList list{names::ShiagariYoko, names::ShiagariTate, names::HanYoko, names::HanTate};
    return list;
}

// Kept as text because PopupMenu2_Change writes the values straight into the PageX and PageY
// fields.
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

Behaviour::Behaviour(Session& session, DiagramMaker zumen, MessageSink messages)
    : session_(session), zumen_(zumen ? std::move(zumen) : applicationDiagram()), messages_(std::move(messages))
{
    // The lambda captures this, so the destructor's unsubscribe is what stops the form from
    // calling into a destroyed behaviour.
    subscription_ =
        session_.form.subscribe([this](const QString& name, SettingChange what) { onFormChange(name, what); });
}

Behaviour::~Behaviour() { session_.form.unsubscribe(subscription_); }

const QStringList& Behaviour::evaluatedFields()
{
    static const QStringList list{
        names::PageX,     names::PageY,   names::SeihanTen, names::SeihanKuwae, names::SeihanSayuu,
        names::Nuritashi, names::Yokoaki, names::TateAki,   names::DobuTate,    names::TonboTyou,
        names::TonboHaba, names::Tune1,   names::Tune2,     names::Tune3,       names::Tune4,
    };
    return list;
}

const QStringList& Behaviour::redrawFields()
{
    // Differs from evaluatedFields: TonboHaba is evaluated but does not redraw on a text change,
    // while omotePage and uraPage redraw but are never evaluated.
    static const QStringList list{
        names::PageX,   names::PageY,   names::SeihanTen, names::SeihanKuwae, names::SeihanSayuu, names::Nuritashi,
        names::Yokoaki, names::TateAki, names::DobuTate,  names::TonboTyou,   names::Tune1,       names::Tune2,
        names::Tune3,   names::Tune4,   names::omotePage, names::uraPage,
    };
    return list;
}

QString Behaviour::presetWidth(int row)
{
    if (row == 0)
        return QStringLiteral("0");
    // Rows 1 to 10 map to kPresets[row - 1]: row 3 gives "210". Negative rows and rows past the
    // table give an empty string, which PopupMenu2_Change takes as "write nothing".
    if (row < 1 || row > int(std::size(kPresets)))
        return {};
    return QString::fromLatin1(kPresets[row - 1].width);
}

QString Behaviour::presetHeight(int row)
{
    if (row == 0)
        return QStringLiteral("0");
    if (row < 1 || row > int(std::size(kPresets)))
        return {};
    return QString::fromLatin1(kPresets[row - 1].height);
}

void Behaviour::onFormChange(const QString& name, SettingChange what)
{
    switch (what) {
    case SettingChange::Index:
        if (name == names::ruvuvora)
            ruvuvora_Change();
        else if (name == names::PopupMenu2)
            PopupMenu2_Change();
        // the alignment menus have no change handler
        break;
    case SettingChange::Checked:
        if (name == names::Nakatoji)
            Nakatoji_Action();
        else if (name == names::Musentoji)
            Musentoji_Action();
        else if (name == names::RintenOri)
            RintenOri_Action();
        else if (name == names::Hidaritoji)
            Hidaritoji_Action();
        else if (name == names::Migitoji)
            Migitoji_Action();
        else if (name == names::Chibukuro)
            Chibukuro_Action();
        else if (name == names::Tenbukuro)
            Tenbukuro_Action();
        else if (name == names::Pagekaiten)
            Pagekaiten_Action();
        break;
    case SettingChange::Text:
        // Text changes of other fields run nothing.
        if (redrawFields().contains(name))
            textChange(name);
        break;
    case SettingChange::Enabled:
    case SettingChange::Visible:
    // Because these run nothing, the many setEnabled calls inside the handlers never re-enter a
    // handler.
    case SettingChange::Items: break;
    }
}

void Behaviour::started(const char* handler)
{
    if (handlerStarted)
        handlerStarted(QString::fromLatin1(handler));
}

bool Behaviour::foldedLayout() const { return session_.form.isFoldedLayout(); }

// --- the diagram ---------------------------------------------------------

bool Behaviour::guardedRedraw()
{
    const auto& form = session_.form;
    // Written as a negated comparison so that a NaN width also stops the drawing, since NaN > 0 is
    // false.
    if (!(form.pageX() > 0.0))
        return false;
    if (!(form.pageY() > 0.0))
        return false;
    // A layout with no rows, such as one whose grid was never set, has nothing to draw.
    if (!(session_.zumen.Tate > 0))
        return false;
    return redraw();
}

bool Behaviour::unguardedRedraw() { return redraw(); }

bool Behaviour::redraw()
{
    // With no maker, nothing is drawn and the backdrop is left as it was.
    if (!zumen_)
        return false;
    auto& form = session_.form;
    // The diagram writes the size labels before it draws. When drawing then
    // fails, the labels go back to the values of the picture that stays on
    // display, so the sizes a run reads always belong to the diagram the
    // operator sees. A plate without size is no failure: its labels are
    // current and there is simply nothing to draw.
    QStringList before;
    for (const QString& label : sizeLabels())
        before << form.text(label);
    bool failed = false;
    QString failure;
    QImage picture;
    try {
        picture = zumen_(session_);
    } catch (const std::exception& e) {
        failed = true;
        // If the exception's text is empty after trimming, the fixed message below is used.
        failure = quillora::errorText(e).trimmed();
    } catch (...) {
        failed = true;
    }
    if (failed) {
        // An exception without a text still fails the drawing, and the
        // operator is told so in words.
        if (failure.isEmpty())
            failure = QStringLiteral("面付けの図を描けませんでした。原因のわからないエラーが起きました。");
        // Restores the labels by index from the snapshot taken before the maker ran.
        for (int i = 0; i < sizeLabels().size(); ++i)
            form.setText(sizeLabels()[i], before[i]);
        qWarning().noquote() << "diagram redraw failed:" << failure;
        if (messages_)
            messages_(failure);
        return false;
    }
    // A null picture clears the backdrop and still counts as success, so callers only see false on
    // a failure or when there is no maker.
    if (picture.isNull()) {
        clearBackdrop();
        return true;
    }
    setBackdrop(std::move(picture));
    return true;
}

void Behaviour::setBackdrop(QImage picture)
{
    backdrop_ = std::move(picture);
    if (backdropChanged)
        backdropChanged();
}

void Behaviour::clearBackdrop()
{
    backdrop_ = QImage();
    if (backdropChanged)
        backdropChanged();
}

// --- layout choice -------------------------------------------------------

void Behaviour::ruvuvora_Change()
{
    started("ruvuvora_Change");
    auto& f = session_.form;
    auto& z = session_.zumen;
    // If no row is chosen, the grid and the controls are left untouched.
    if (f.layoutIndex() < 0)
        return;  // no row chosen
    const ImpositionLayout layout = f.layout();

    // The grid first, so every handler set off below already sees it.
    z.Yoko = layoutColumns(layout);
    z.Tate = layoutRows(layout);

    auto enable = [&f](std::initializer_list<ControlName> names, bool on) {
        for (const ControlName& n : names)
            f.setEnabled(n, on);
    };
    // The box is disabled before it is unticked. If the box was ticked, unticking it runs
    // RintenOri_Action, which redraws without the guard.
    auto untickRotaryFold = [&f] {
        f.setEnabled(names::RintenOri, false);
        f.setChecked(names::RintenOri, false);
    };
    const std::initializer_list<ControlName> panelControls{names::Tune1,     names::Tune2,  names::Tune3, names::Tune4,
                                                           names::PS1,       names::PS2,    names::PS3,   names::PS4,
                                                           names::omotePage, names::uraPage};

    switch (layout) {
    case ImpositionLayout::NoLayout:  // "…"
        enable({names::GroupBox2, names::GroupBox5, names::GroupBox6, names::GroupBox7}, true);
        enable({names::DobuTate, names::Chibukuro, names::Tenbukuro}, false);
        enable(panelControls, false);
        clearBackdrop();
        f.setEnabled(names::kamiatsu, false);
        untickRotaryFold();
        return;  // no diagram for no layout
    case ImpositionLayout::TwoPage:
        // The horizontal gap is available only under Musentoji, the same rule that
        // Musentoji_Action and Nakatoji_Action keep.
        f.setEnabled(names::Yokoaki, f.checked(names::Musentoji));
        enable({names::GroupBox2, names::GroupBox5}, true);
        f.setEnabled(names::GroupBox7, false);
        // Each tick change runs that box's handler, which tries a guarded redraw with the grid set
        // above.
        f.setChecked(names::Chibukuro, true);
        f.setChecked(names::Tenbukuro, false);
        enable({names::Chibukuro, names::Tenbukuro}, false);
        untickRotaryFold();
        f.setEnabled(names::DobuTate, false);
        enable(panelControls, false);
        // These groups are enabled only while the page is not rotated, matching Pagekaiten_Action,
        // which turns them off at 90.
        f.setEnabled(names::GroupBox6, z.RotatePage == 0);
        guardedRedraw();
        // Set after the redraw, so that kamiatsu's enabled state follows the current binding
        // choice.
        f.setEnabled(names::kamiatsu, f.checked(names::Nakatoji));
        return;
    case ImpositionLayout::FourPage:
    case ImpositionLayout::EightPage: {
        const bool eight = layout == ImpositionLayout::EightPage;
        f.setEnabled(names::Yokoaki, f.checked(names::Musentoji));
        enable({names::GroupBox2, names::Chibukuro, names::Tenbukuro, names::GroupBox5}, true);
        // Only the eight-page layout enables DobuTate and the rotary fold; the four-page layout
        // unticks the fold.
        f.setEnabled(names::DobuTate, eight);
        f.setEnabled(names::TateAki, true);
        enable(panelControls, false);
        const bool unturned = z.RotatePage == 0;
        enable({names::GroupBox6, names::GroupBox7}, unturned);
        if (eight)
            f.setEnabled(names::RintenOri, true);
        else
            untickRotaryFold();
        guardedRedraw();
        f.setEnabled(names::kamiatsu, f.checked(names::Nakatoji));
        return;
    }
    case ImpositionLayout::ThreePanel:
    case ImpositionLayout::FourPanel: {
        const bool four = layout == ImpositionLayout::FourPanel;
        // The panel layouts turn off every binding-related control, as the comment above the
        // binding handlers explains.
        enable({names::GroupBox2, names::GroupBox5, names::GroupBox6, names::GroupBox7, names::Chibukuro,
                names::Tenbukuro, names::DobuTate, names::Yokoaki, names::TateAki, names::kamiatsu},
               false);
        enable({names::Tune1, names::Tune2, names::Tune3}, true);
        f.setEnabled(names::Tune4, four);
        enable({names::PS1, names::PS2, names::PS3}, true);
        f.setEnabled(names::PS4, four);
        enable({names::omotePage, names::uraPage}, true);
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

void Behaviour::Nakatoji_Action()
{
    started("Nakatoji_Action");
    auto& f = session_.form;
    // Unticking does nothing. The other binding box, once ticked, sets the controls.
    if (!f.checked(names::Nakatoji))
        return;
    const bool folded = foldedLayout();
    // The horizontal gap is always off under Nakatoji, even on a folded layout.
    f.setEnabled(names::Yokoaki, false);
    if (!folded) {
        f.setEnabled(names::kamiatsu, true);
        f.setEnabled(names::GroupBox6, true);
        f.setEnabled(names::GroupBox7, true);
    }
    f.setEnabled(names::setyou, false);
    f.setEnabled(names::PushButton12, false);
    f.setEnabled(names::naktojiregi, true);
    f.setEnabled(names::PushButton16, true);
    guardedRedraw();
}

void Behaviour::Musentoji_Action()
{
    started("Musentoji_Action");
    auto& f = session_.form;
    if (!f.checked(names::Musentoji))
        return;
    const bool folded = foldedLayout();
    // The gap is enabled only when the layout is not folded, so a later binding choice cannot undo
    // what the panel layout turned off.
    if (!folded)
        f.setEnabled(names::Yokoaki, true);
    f.setEnabled(names::kamiatsu, false);
    if (!folded) {
        f.setEnabled(names::GroupBox6, true);
        f.setEnabled(names::GroupBox7, true);
    }
    f.setEnabled(names::setyou, true);
    f.setEnabled(names::PushButton12, true);
    f.setEnabled(names::naktojiregi, false);
    f.setEnabled(names::PushButton16, false);
    guardedRedraw();
}

void Behaviour::RintenOri_Action()
{
    started("RintenOri_Action");
    // Draws even with a zero size or no rows, so a failure here reaches the message sink instead
    // of being skipped.
    unguardedRedraw();
}

void Behaviour::Hidaritoji_Action()
{
    started("Hidaritoji_Action");
    guardedRedraw();
}

void Behaviour::Migitoji_Action()
{
    started("Migitoji_Action");
    guardedRedraw();
}

void Behaviour::Chibukuro_Action()
{
    started("Chibukuro_Action");
    guardedRedraw();
}

void Behaviour::Tenbukuro_Action()
{
    started("Tenbukuro_Action");
    guardedRedraw();
}

void Behaviour::Pagekaiten_Action()
{
    started("Pagekaiten_Action");
    auto& f = session_.form;
    auto& z = session_.zumen;
    if (f.checked(names::Pagekaiten)) {
        // The rotation is stored before the boxes are ticked, so the redraws their handlers run
        // already use 90.
        z.RotatePage = 90;
        f.setChecked(names::Hidaritoji, true);
        f.setChecked(names::Chibukuro, true);
        f.setEnabled(names::GroupBox6, false);
        f.setEnabled(names::GroupBox7, false);
    } else {
        z.RotatePage = 0;
        const bool folded = foldedLayout();  // see the binding handlers
        if (!folded)
            f.setEnabled(names::GroupBox6, true);
        // Keeps GroupBox7 off for the two-page layout, as the layout menu's two-page case does.
        if (f.layoutText().compare(kTwoPageText, Qt::CaseInsensitive) == 0)
            f.setEnabled(names::GroupBox7, false);
        else if (!folded)
            f.setEnabled(names::GroupBox7, true);
    }
    guardedRedraw();
}

// --- finished-size presets and swap ----------------------------------------

void Behaviour::PopupMenu2_Change()
{
    started("PopupMenu2_Change");
    auto& f = session_.form;
    const QString chosen = f.menuText(names::PopupMenu2);
    const QStringList rows = f.items(names::PopupMenu2);
    // The chosen row is found by matching its text case-insensitively against the items, and the
    // first match wins. Row 2 writes 148 and 210.
    for (int row = 0; row < rows.size(); ++row) {
        if (chosen.compare(rows[row], Qt::CaseInsensitive) != 0)
            continue;
        const QString w = presetWidth(row);
        const QString h = presetHeight(row);
        // A row past the preset table changes nothing.
        if (w.isEmpty())
            return;
        // Each write is a text change of a redraw field. The first write redraws with the new
        // width and the old height, and the second redraws again.
        f.setText(names::PageX, w);
        f.setText(names::PageY, h);
        // Row 0 writes "0" for both sizes, so the guarded redraws skip. This call removes the
        // picture left from the earlier size.
        if (row == 0)
            clearBackdrop();
        return;
    }
}

void Behaviour::PushButton9_Action()
{
    started("PushButton9_Action");
    auto& f = session_.form;
    // Both values are read before either write. Each write triggers its own redraw: 210 by 297
    // passes through 297 by 297 before ending at 297 by 210.
    const QString a = f.text(names::PageX);
    const QString b = f.text(names::PageY);
    f.setText(names::PageX, b);
    f.setText(names::PageY, a);
}

// --- numeric fields ------------------------------------------------------

void Behaviour::textChange(const QString& field)
{
    Q_UNUSED(field);  // which field changed makes no difference to the picture
    started("TextChange");
    guardedRedraw();
}

void Behaviour::evaluate(const QString& field)
{
    auto& f = session_.form;
    // The new text is itself a text change, so for every evaluated field except TonboHaba it also
    // runs textChange and a redraw.
    f.setText(field, tani::fieldCalc(f.text(field)));
    if (scrollToStart)
        scrollToStart(field);
}

bool Behaviour::keyDown(const QString& field, const QString& key)
{
    // Only a Return given as "\r" evaluates the field, and only for the fifteen evaluated fields.
    if (evaluatedFields().contains(field) && key.compare(QStringLiteral("\r"), Qt::CaseInsensitive) == 0)
        evaluate(field);
    return false;  // the key always goes on to the field
}

void Behaviour::focusLost(const QString& field)
{
    if (evaluatedFields().contains(field))
        evaluate(field);
}

// --- the application's diagram -------------------------------------------

Behaviour::DiagramMaker applicationDiagram()
{
    // Builds the diagram from the session, which also writes the size labels, and returns only its
    // picture.
    return [](Session& s) { return ZumenSakusei::Zumen(s).picture; };
}

}  // namespace quillora::SettingsTab
