#pragma once
// The settings form: one entry per control of the settings tab that a reader
// uses. It is the one store of the imposition settings; the widgets of the
// main window bind to it and the settings tab's behaviour listens to it.

#include "engine/SettingsTabForm.h"
#include "form_model/FormModel.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quillora {

enum class ImpositionLayout { NoLayout = 0, TwoPage, FourPage, EightPage, ThreePanel, FourPanel };

// Columns × rows of one sheet side; 0 × 0 for NoLayout or an unknown index.
int layoutColumns(int layoutIndex);
int layoutRows(int layoutIndex);
inline int layoutColumns(ImpositionLayout layout) { return layoutColumns(int(layout)); }
inline int layoutRows(ImpositionLayout layout) { return layoutRows(int(layout)); }
// The folded layouts: three or four panels side by side, one sheet.
inline bool isFolded(ImpositionLayout layout)
{
    return layout == ImpositionLayout::ThreePanel || layout == ImpositionLayout::FourPanel;
}
// Panels of a folded layout; 0 for the grid layouts.
inline int panelCount(ImpositionLayout layout)
{
    return layout == ImpositionLayout::ThreePanel ? 3 : layout == ImpositionLayout::FourPanel ? 4 : 0;
}

// One field of a folded layout's page order (omotePage, uraPage): the text
// between two commas as typed, and the page-list number it names. The number
// is read as the numeric fields read theirs (full-width digits too) and
// truncated toward zero; an empty or non-numeric field names page 0. The
// diagram, the placement and the start all read the fields through this, so
// what the diagram shows is what is placed and what the start accepts.
struct PageOrderField {
    QString text;
    std::int64_t page = 0;
    // The 0-based row of a list of rowCount rows that the field names, or -1
    // when it names none (page 0 or less, or beyond the list).
    std::int64_t row(std::int64_t rowCount) const { return page >= 1 && page <= rowCount ? page - 1 : -1; }
};
// The fields of a page order from the left, split at every ",": empty fields
// count, and an empty text is one empty field.
std::vector<PageOrderField> readPageOrder(const QString& order);

class ImpositionSettings : public FormModel {
public:
    // The design state of the settings tab, as the main window's form
    // creates it (before any handler runs): alignment menus on row 0.
    ImpositionSettings();

    // The state once the window has opened: the alignment menus PS1..PS4
    // select "中". Call after the listeners are attached when their handlers
    // should see it; the run tool and tests call it on a fresh form.
    void openWindow();

    // A control's text read as a number: readNumber(text(name)).
    double number(const QString& name) const;

    // --- the reading rules: named accessors so no reader re-implements them.
    double pageX() const { return number(SettingsTab::names::PageX); }
    double pageY() const { return number(SettingsTab::names::PageY); }
    double seihanTen() const { return number(SettingsTab::names::SeihanTen); }
    double seihanKuwae() const { return number(SettingsTab::names::SeihanKuwae); }
    double seihanSayuu() const { return number(SettingsTab::names::SeihanSayuu); }
    double nuritashi() const { return number(SettingsTab::names::Nuritashi); }
    double tateAki() const { return number(SettingsTab::names::TateAki); }
    double tonboTyou() const { return number(SettingsTab::names::TonboTyou); }
    QString tonboHabaText() const { return text(SettingsTab::names::TonboHaba); }
    double tune(int panel) const;         // panel 1..4
    int panelAlignment(int panel) const;  // PS1..PS4 index: 0 left, 1 centre, 2 right

    // The horizontal gap as the content offsets and collation marks read it
    // (whatever its Enabled state) ...
    double yokoaki() const { return number(SettingsTab::names::Yokoaki); }
    // ... and as the grid placement, grid crop marks and diagram read it:
    // 0 while the field is disabled.
    double yokoakiIfEnabled() const;
    // The gutter as the start checks and the register marks read it.
    double dobuTate() const { return number(SettingsTab::names::DobuTate); }
    // The gutter as the geometry, grid placement and grid crop marks read it:
    // 0 while disabled, and a negative gutter counts as 0 so that plate,
    // frames and marks agree.
    double dobuTateIfEnabled() const;
    // The paper thickness for creep: only while enabled and above 0, else 0.
    double creepThickness() const;
    // Collation / register marks as the grid placement draws them: ticked
    // and enabled.
    bool collationMarksWanted() const;
    bool registerMarksWanted() const;
    // The register-mark box as the start checks read it: ticked alone.
    bool registerMarksTicked() const { return checked(SettingsTab::names::naktojiregi); }

    int layoutIndex() const { return index(SettingsTab::names::ruvuvora); }
    QString layoutText() const { return menuText(SettingsTab::names::ruvuvora); }
    ImpositionLayout layout() const;  // by index; NoLayout when out of range
    bool isFoldedLayout() const { return isFolded(layout()); }

    bool saddleStitch() const { return checked(SettingsTab::names::Nakatoji); }
    bool leftBinding() const { return checked(SettingsTab::names::Hidaritoji); }
    bool footClosed() const { return checked(SettingsTab::names::Chibukuro); }
    bool headClosed() const { return checked(SettingsTab::names::Tenbukuro); }
    bool rotaryFold() const { return checked(SettingsTab::names::RintenOri); }
    bool pagesTurned() const { return checked(SettingsTab::names::Pagekaiten); }
    QString omotePage() const { return text(SettingsTab::names::omotePage); }
    QString uraPage() const { return text(SettingsTab::names::uraPage); }

    // The four size labels (SheetGeometry), written only by the geometry.
    QString hanYokoText() const { return text(SettingsTab::names::HanYoko); }
    QString hanTateText() const { return text(SettingsTab::names::HanTate); }
    QString shiagariYokoText() const { return text(SettingsTab::names::ShiagariYoko); }
    QString shiagariTateText() const { return text(SettingsTab::names::ShiagariTate); }
    double hanYoko() const { return number(SettingsTab::names::HanYoko); }
    double hanTate() const { return number(SettingsTab::names::HanTate); }
    double shiagariYoko() const { return number(SettingsTab::names::ShiagariYoko); }
};

}  // namespace quillora
