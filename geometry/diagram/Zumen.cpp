#include "geometry/diagram/Zumen.h"

#include "geometry/diagram/TomboLine.h"

#include <cmath>

namespace quillora::ZumenSakusei {

namespace {

bool hasArea(const SheetGeometry& g)
{
    return std::isfinite(g.plateW) && std::isfinite(g.plateH) && g.plateW > 0 && g.plateH > 0;
}

}  // namespace

Drawing drawSheet(quillora::Session& s, const SheetGeometry& g, Pictograms& store)
{
    Drawing d;
    if (!hasArea(g))
        return d;
    // One pixel more across and two more down hold the outlines drawn on the
    // plate's far edges.
    d.width = std::trunc(double(g.plateW) + 1);
    d.height = std::trunc(double(g.plateH) + 2);

    d.fill(colours::sheet, 0, 0, g.plateW, g.plateH);

    // Cells, column by column from the left, each column top row first.
    // The grid layouts number their cells 1, 2 ...; the folded layouts show
    // the page the front order names for the panel.
    const bool numbered = !s.form.isFoldedLayout();
    const std::int64_t columns = s.zumen.Yoko;
    float left = g.originX - g.gapX - g.pageW;
    float width = g.pageW;
    std::int64_t n = 0;
    for (std::int64_t j = 0; j < columns; ++j) {
        float top = g.originY - g.pageH - g.gapY;
        const bool centreColumn = columns % 2 == 0 && j == columns / 2;
        if (centreColumn && g.centreBand) {
            // The pages beside the middle keep their bleed, with the gutter
            // between them, instead of the column gap.
            float t = left + width;
            t = t + g.gapX;
            if (g.gutter > 0)
                t = t + g.gutter;
            left = float(double(t) + double(g.bleed) * 2 - double(g.gapX));
        } else {
            left = left + width;
            left = left + g.gapX;
        }
        const std::size_t panel = std::size_t(j);
        width = g.pageW - (j < 4 ? g.narrowing[panel] : 0.0f);
        for (std::int64_t k = 0; k < s.zumen.Tate; ++k) {
            n = numbered ? n + 1 : (j < 4 ? g.panelPage[panel] : 0);
            top = top + g.pageH;
            top = top + g.gapY;
            d.fill(colours::cell, left, top, width, g.pageH);
            d.outline(colours::cellOutline, left, top, width, g.pageH);
            InfoZu(s, d, store, left, top, width, g.pageH, n);
        }
    }

    const MarkLineSizes sizes{g.pageW, g.pageH, g.marginTop, g.marginBottom, g.marginSide, g.bleed,
                              g.gapX,  g.gapY,  g.gutter,    g.markLen,      g.plateW,     g.plateH};
    tomboLine(s, d, sizes, g.centreBand);

    d.outline(colours::plateOutline, 0, 0, g.plateW, g.plateH);
    return d;
}

SheetDiagram Zumen(quillora::Session& s, Pictograms& store, PictureBuffers& buffers)
{
    SheetDiagram out;
    out.geometry = updateSheetGeometry(s);
    out.drawing = drawSheet(s, out.geometry, store);
    out.scale = pictureScale(out.drawing.width, out.drawing.height);
    out.picture = paintDrawing(out.drawing, &buffers);
    return out;
}

}  // namespace quillora::ZumenSakusei
