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

    // Whether a font could be loaded at all (false only on a system
    // without any usable font).
    bool usable();

    // Width of one line of text at the given size, in points.
    double lineWidth(const QString& fontSpec, const QString& text, double sizePt);

    // Path operators (m, l, c, h and one fill per glyph run) that set `text`
    // into `frame` (PDF points, y upwards, frame.top() the lower edge as in
    // QRectF's y-down view: the frame spans x..x+w and y..y+h, text starts at
    // the upper edge y+h). Lines break at line ends in the text; a line wider
    // than the frame is set one character per line, top down. No clipping and
    // no colour: the caller adds both.
    std::string frameText(const QString& fontSpec, const QString& text, double sizePt,
                          const QRectF& frame);

    // One line, its baseline starting at (x, y).
    std::string lineText(const QString& fontSpec, const QString& text, double sizePt,
                         double x, double y);

    // The ascent of the font in points at the given size.
    double ascent(const QString& fontSpec, double sizePt);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace quillora::host
