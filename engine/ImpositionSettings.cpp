/*
 * Implements the form's reading rules. Each accessor reads a control through FormModel, turns its
 * text into a number with readNumber, and gives 0 where the control is disabled or the value is
 * negative. The tables map layout menu indices to the sheet grid, and readPageOrder splits a
 * folded layout's page order. The constructor loads the controls from the settings-tab table, and
 * openWindow then moves the alignment menus to their opened state.
 */
#include "engine/ImpositionSettings.h"

#include "engine/NumberText.h"

#include <stdexcept>

namespace quillora {

int layoutColumns(int layoutIndex)
{
    // Indexed by ImpositionLayout: EightPage (3) is 4 by 2 and ThreePanel (4) is 3 by 1; a
    // negative index or one of 6 or more gives 0.
    static const int cols[] = {0, 2, 2, 4, 3, 4};
    return layoutIndex >= 0 && layoutIndex < 6 ? cols[layoutIndex] : 0;
}

int layoutRows(int layoutIndex)
{
    static const int rows[] = {0, 1, 2, 2, 1, 1};
    return layoutIndex >= 0 && layoutIndex < 6 ? rows[layoutIndex] : 0;
}

std::vector<PageOrderField> readPageOrder(const QString& order)
{
    std::vector<PageOrderField> fields;
    // Empty parts are kept, so "3,,5" gives three fields naming pages 3, 0 and 5.
    for (const QString& text : order.split(QLatin1Char(',')))
        fields.push_back({text, toInt64(readNumber(text))});
    return fields;
}

ImpositionSettings::ImpositionSettings() { addFromTable(SettingsTab::table()); }

void ImpositionSettings::openWindow()
{
    for (const ControlName& ps :
         {SettingsTab::names::PS1, SettingsTab::names::PS2, SettingsTab::names::PS3, SettingsTab::names::PS4})
        setIndex(ps, 1);
}

double ImpositionSettings::number(const QString& name) const { return readNumber(text(name)); }

namespace {

// The control of panel 1..4 among four; another panel is a programming error.
const ControlName& ofPanel(const ControlName (&four)[4], int panel)
{
    // Throws so that tune(0) or panelAlignment(5) fails loudly instead of reading some other
    // control.
    if (panel < 1 || panel > 4)
        throw std::out_of_range("no panel " + std::to_string(panel) + " (panels are 1 to 4)");
    return four[panel - 1];
}

}  // namespace

double ImpositionSettings::tune(int panel) const
{
    static constexpr ControlName tunes[] = {SettingsTab::names::Tune1, SettingsTab::names::Tune2,
                                            SettingsTab::names::Tune3, SettingsTab::names::Tune4};
    return number(ofPanel(tunes, panel));
}

int ImpositionSettings::panelAlignment(int panel) const
{
    static constexpr ControlName menus[] = {SettingsTab::names::PS1, SettingsTab::names::PS2, SettingsTab::names::PS3,
                                            SettingsTab::names::PS4};
    return index(ofPanel(menus, panel));
}

double ImpositionSettings::yokoakiIfEnabled() const { return enabled(SettingsTab::names::Yokoaki) ? yokoaki() : 0.0; }

double ImpositionSettings::dobuTateIfEnabled() const
{
    if (!enabled(SettingsTab::names::DobuTate))
        return 0.0;
    const double v = dobuTate();
    // A negative gutter such as -2 reads as 0.
    return v > 0.0 ? v : 0.0;
}

double ImpositionSettings::creepThickness() const
{
    if (!enabled(SettingsTab::names::kamiatsu))
        return 0.0;
    const double v = number(SettingsTab::names::kamiatsu);
    return v > 0.0 ? v : 0.0;
}

bool ImpositionSettings::collationMarksWanted() const
{
    // Both conditions must hold: a ticked box on a disabled control draws no marks.
    return checked(SettingsTab::names::setyou) && enabled(SettingsTab::names::setyou);
}

bool ImpositionSettings::registerMarksWanted() const
{
    return checked(SettingsTab::names::naktojiregi) && enabled(SettingsTab::names::naktojiregi);
}

ImpositionLayout ImpositionSettings::layout() const
{
    const int i = layoutIndex();
    // An index outside 0..5 gives NoLayout instead of an enum value that has no name.
    return i >= 0 && i <= 5 ? static_cast<ImpositionLayout>(i) : ImpositionLayout::NoLayout;
}

}  // namespace quillora
