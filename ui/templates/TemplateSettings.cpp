/*
 * Moves settings between the form and a template through two shared tables of text fields that sit
 * on either side of the choice fields. capture reads the form into a fresh SettingsTemplate, and
 * apply writes one back in the same field order. The 2 leading texts, the 7 fields written
 * directly (name, layout and five choices) and the 16 trailing texts make 25 fields, one per line
 * of a template in the preference file. checkCapture finds a taken name through findByName, and
 * both compare texts through same().
 */
#include "ui/templates/TemplateSettings.h"

#include "engine/SettingsTabForm.h"

namespace quillora::TemplateSettings {

namespace {

using F = SettingsTemplate::Field;

// Used for names and for every stored word alike, so "on" matches "On". Blanks are not trimmed, so
// "A4 " and "A4" differ.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The text fields before and after the choices, in field order, with their
// controls.
struct TextField {
    int field;
    ControlName control;
};
// Each entry pairs a field with its control. capture and apply both loop over these tables, so an
// entry added here is saved and restored alike.
constexpr TextField kLeadingTexts[] = {{F::PageX, SettingsTab::names::PageX}, {F::PageY, SettingsTab::names::PageY}};
constexpr TextField kTrailingTexts[] = {
    {F::SeihanTen, SettingsTab::names::SeihanTen},
    {F::SeihanKuwae, SettingsTab::names::SeihanKuwae},
    {F::SeihanSayuu, SettingsTab::names::SeihanSayuu},
    {F::Nuritashi, SettingsTab::names::Nuritashi},
    {F::Yokoaki, SettingsTab::names::Yokoaki},
    {F::TateAki, SettingsTab::names::TateAki},
    {F::TonboTyou, SettingsTab::names::TonboTyou},
    {F::TonboHaba, SettingsTab::names::TonboHaba},
    {F::DobuTate, SettingsTab::names::DobuTate},
    {F::Kamiatsu, SettingsTab::names::kamiatsu},
    {F::Tune1, SettingsTab::names::Tune1},
    {F::Tune2, SettingsTab::names::Tune2},
    {F::Tune3, SettingsTab::names::Tune3},
    {F::Tune4, SettingsTab::names::Tune4},
    {F::OmotePage, SettingsTab::names::omotePage},
    {F::UraPage, SettingsTab::names::uraPage},
};

}  // namespace

// A linear scan that stops at the first hit. With rows "a4" and "A4", a search for "A4" returns
// whichever of the two comes first. An empty list gives -1.
int findByName(const TemplateRows& rows, const QString& wanted)
{
    for (int r = 0; r < rows.size(); ++r)
        if (same(rows[r].name(), wanted))
            return r;
    return -1;
}

// An empty name returns before findByName and before the form is read, so a blank name on an empty
// form reports EmptyName. Only PageX, PageY and the layout are required; the trailing texts may be
// left empty.
CaptureCheck checkCapture(const TemplateRows& rows, const QString& templateName, const ImpositionSettings& form)
{
    if (templateName.isEmpty())
        return CaptureCheck::EmptyName;
    if (findByName(rows, templateName) >= 0)
        return CaptureCheck::NameTaken;
    if (form.text(SettingsTab::names::PageX).isEmpty() || form.text(SettingsTab::names::PageY).isEmpty() ||
        form.layout() == ImpositionLayout::NoLayout)
        return CaptureCheck::SettingsIncomplete;
    return CaptureCheck::Accepted;
}

// Accepted leaves the switch, as would any value the cases do not name, and gets the empty text.
QString refusalMessage(CaptureCheck check)
{
    switch (check) {
    case CaptureCheck::EmptyName: return QStringLiteral("新規テンプレート名を入力して下さい。");
    case CaptureCheck::NameTaken: return QStringLiteral("同じテンプレート名が有ります。変更して下さい。");
    case CaptureCheck::SettingsIncomplete:
        return QStringLiteral("必要な数値が設定されていません。もう一度確認して下さい。");
    case CaptureCheck::Accepted: break;
    }
    return {};
}

// Fields are filled in file order: name, page size, layout text, the five choice fields, then the
// trailing texts.
SettingsTemplate capture(const ImpositionSettings& form, const QString& templateName)
{
    SettingsTemplate t;
    t[F::Name] = templateName;
    for (const auto& [field, control] : kLeadingTexts)
        t[field] = form.text(control);
    t[F::Layout] = form.layoutText();
    if (form.pagesTurned()) {
        // Turned pages are always saddle-stitched, bound left and closed at
        // the foot: the turn sets them, so the controls are not read.
        t[F::Rotation] = TemplateWord::On;
        t[F::Binding] = TemplateWord::SaddleStitch;
        // No rotary fold is stored as the empty text; apply checks RintenOri only for the
        // RotaryFold word.
        t[F::RotaryFold] = QString();
        t[F::BindingSide] = TemplateWord::LeftBinding;
        t[F::ClosedEdge] = TemplateWord::FootClosed;
    } else {
        t[F::Rotation] = TemplateWord::Off;
        t[F::Binding] = form.saddleStitch() ? TemplateWord::SaddleStitch : TemplateWord::PerfectBinding;
        t[F::RotaryFold] = form.rotaryFold() ? TemplateWord::RotaryFold : QString();
        t[F::BindingSide] = form.leftBinding() ? TemplateWord::LeftBinding : TemplateWord::RightBinding;
        t[F::ClosedEdge] = form.footClosed() ? TemplateWord::FootClosed : TemplateWord::HeadClosed;
    }
    for (const auto& [field, control] : kTrailingTexts)
        t[field] = form.text(control);
    return t;
}

// With Rotation "On" the stored binding fields are ignored and the saddle, left and foot buttons
// are set, which matches what capture writes for turned pages.
void apply(Session& session, const SettingsTemplate& t)
{
    ImpositionSettings& form = session.form;

    for (const auto& [field, control] : kLeadingTexts)
        form.setText(control, t[field]);

    // An unknown layout text (the empty text and "…" included) leaves the
    // layout as it is.
    const QStringList& layouts = SettingsTab::layoutMenuTexts();
    // Only menu rows from TwoPage to FourPanel are tried, and the first equal text wins.
    for (int row = int(ImpositionLayout::TwoPage); row <= int(ImpositionLayout::FourPanel); ++row) {
        if (same(t[F::Layout], layouts[row])) {
            form.setIndex(SettingsTab::names::ruvuvora, row);
            break;
        }
    }

    if (same(t[F::Rotation], TemplateWord::On)) {
        form.setChecked(SettingsTab::names::Pagekaiten, true);
        // The page rotation is kept in session.zumen, not in the form, so it is set directly next
        // to its check box: 90 when turned, 0 otherwise.
        session.zumen.RotatePage = 90;
        form.setChecked(SettingsTab::names::Nakatoji, true);
        form.setChecked(SettingsTab::names::Hidaritoji, true);
        form.setChecked(SettingsTab::names::Chibukuro, true);
    } else {
        form.setChecked(SettingsTab::names::Pagekaiten, false);
        session.zumen.RotatePage = 0;
        // Only the chosen button of each pair is set. For example, a Binding of "" checks
        // Musentoji.
        form.setChecked(same(t[F::Binding], TemplateWord::SaddleStitch) ? SettingsTab::names::Nakatoji
                                                                        : SettingsTab::names::Musentoji,
                        true);
        // RintenOri is a single check box, so it is set to true or false rather than choosing a
        // partner.
        form.setChecked(SettingsTab::names::RintenOri, same(t[F::RotaryFold], TemplateWord::RotaryFold));
        form.setChecked(same(t[F::BindingSide], TemplateWord::LeftBinding) ? SettingsTab::names::Hidaritoji
                                                                           : SettingsTab::names::Migitoji,
                        true);
        form.setChecked(same(t[F::ClosedEdge], TemplateWord::FootClosed) ? SettingsTab::names::Chibukuro
                                                                         : SettingsTab::names::Tenbukuro,
                        true);
    }

    for (const auto& [field, control] : kTrailingTexts)
        form.setText(control, t[field]);
}

}  // namespace quillora::TemplateSettings
