#include "geometry/Geometry.h"

#include "engine/NumberText.h"
#include "engine/SettingsTabForm.h"

#include <QStringList>

namespace quillora::ZumenSakusei {

using quillora::ImpositionLayout;
using quillora::ImpositionSettings;

float lengthPx(double millimetres) { return static_cast<float>(millimetres * 4.0); }

SheetGeometry measureSheet(const ImpositionSettings& form, const State& zumen)
{
    SheetGeometry g;
    g.columns = zumen.Yoko;
    g.rows = zumen.Tate;

    g.pageW = lengthPx(form.pageX());
    g.pageH = lengthPx(form.pageY());
    g.marginTop = lengthPx(form.seihanTen());
    g.marginBottom = lengthPx(form.seihanKuwae());
    g.marginSide = lengthPx(form.seihanSayuu());
    g.bleed = lengthPx(form.nuritashi());
    g.gapX = lengthPx(form.yokoakiIfEnabled());
    // A sheet of one row has no gap between rows, so the field counts 0
    // there whatever it holds: the start checks do not read it for such a
    // sheet, and a huge value would overflow single precision and, times no
    // gap at all, leave the sheet with no height.
    g.gapY = zumen.Tate == 1 ? 0.0f : lengthPx(form.tateAki());
    // A negative gutter counts as 0 here as in the placement and the marks,
    // so that the plate, the frames and the marks agree.
    g.gutter = lengthPx(form.dobuTateIfEnabled());
    g.markLen = lengthPx(form.tonboTyou());

    g.layoutIndex = form.layoutIndex();
    const ImpositionLayout layout = form.layout();
    const int panels = panelCount(layout);
    // The page numbers as the placement reads them; a missing field gives 0.
    const std::vector<quillora::PageOrderField> front = quillora::readPageOrder(form.omotePage());
    for (int j = 0; j < panels; ++j) {
        g.narrowing[std::size_t(j)] = lengthPx(form.tune(j + 1));
        g.panelPage[std::size_t(j)] = std::size_t(j) < front.size() ? front[std::size_t(j)].page : 0;
    }

    g.centreBand = (zumen.Yoko % 2 == 0 && g.gutter > 0.0f) || layout == ImpositionLayout::EightPage;

    // Each size is summed in double precision, left to right, and rounded
    // once at the end.
    const double cols = static_cast<double>(zumen.Yoko);
    const double rows = static_cast<double>(zumen.Tate);
    double a = double(g.pageW) * cols + double(g.gapX) * (cols - 1.0);
    if (g.centreBand)
        a = a + double(g.gutter) + double(g.bleed) * 2.0 - double(g.gapX);
    for (float t : g.narrowing)
        a = a - double(t);
    g.finishW = static_cast<float>(a);
    g.finishH = static_cast<float>(double(g.pageH) * rows + double(g.gapY) * (rows - 1.0));

    g.plateW = static_cast<float>(double(g.finishW) + double(g.bleed) * 2.0 + double(g.marginSide) * 2.0);
    g.plateH =
        static_cast<float>(double(g.finishH) + double(g.bleed) * 2.0 + double(g.marginTop) + double(g.marginBottom));

    g.originX = g.bleed + g.marginSide;
    g.originY = g.bleed + g.marginTop;
    return g;
}

QString sizeLabelText(float pixels)
{
    // Dividing by 4 is exact, so the millimetre value is itself a float.
    return quillora::writeNumber(static_cast<float>(double(pixels) / 4.0));
}

SheetGeometry updateSheetGeometry(ImpositionSettings& form, State& zumen)
{
    const SheetGeometry g = measureSheet(form, zumen);
    for (std::size_t j = 0; j < zumen.tyousei.size(); ++j)
        zumen.tyousei[j] = g.narrowing[j];
    form.setText(quillora::SettingsTab::names::ShiagariYoko, sizeLabelText(g.finishW));
    form.setText(quillora::SettingsTab::names::ShiagariTate, sizeLabelText(g.finishH));
    form.setText(quillora::SettingsTab::names::HanYoko, sizeLabelText(g.plateW));
    form.setText(quillora::SettingsTab::names::HanTate, sizeLabelText(g.plateH));
    return g;
}

void setSheetGrid(State& zumen, int layoutIndex)
{
    zumen.Yoko = quillora::layoutColumns(layoutIndex);
    zumen.Tate = quillora::layoutRows(layoutIndex);
}

}  // namespace quillora::ZumenSakusei
