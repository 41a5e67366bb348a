#pragma once
// Text for the layout host, drawn as filled glyph outlines in PDF content
// operators, so that the written document needs no embedded font. Fonts are
// found with fontconfig by family, or family and style; characters the
// chosen font lacks come from a Japanese-capable fallback font.

#include <QRectF>
#include <QString>

#include <memory>
#include <string>

namespace quillora::host {

class TextOutliner {
public:
    TextOutliner();
    ~TextOutliner();
    TextOutliner(const TextOutliner&) = delete;
    TextOutliner& operator=(const TextOutliner&) = delete;

    // Whether the font names an installed font: "family" or "family<TAB>style",
    // matched against every name fontconfig knows for a font (any language,
    // letter case aside). An empty name names none.
    bool hasFont(const QString& fontName);

    // Width of one line of text at the given size, in points.
    double lineWidth(const QString& fontName, const QString& text, double sizePt);

    // Path operators (m, l, c, h and a fill per glyph) that set `text` into
    // `frame`, given in PDF points with y upwards: the frame spans x to x+w
    // and y to y+h, and the first line hangs from its upper edge y+h. Lines
    // break at line ends in the text; a line wider than the frame is set one
    // character per line, top down. Neither clip nor colour: the caller adds
    // both.
    std::string frameText(const QString& fontName, const QString& text, double sizePt, const QRectF& frame);

    // One line, its baseline starting at (x, y).
    std::string lineText(const QString& fontName, const QString& text, double sizePt, double x, double y);

    // The ascent of the font in points at the given size.
    double ascent(const QString& fontName, double sizePt);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Lets fontconfig free its configuration and caches. For a program that
// ends: call it last, once nothing that uses fonts (Qt included) is left.
void releaseFonts();

}  // namespace quillora::host
