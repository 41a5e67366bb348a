#pragma once
// The font a text operation names: the family, then a tab and the style when
// a style is named ("IPAex明朝\tRegular", or "游明朝" alone). The collation
// marks write it, the layout host reads it to find the face, and the
// collation window and quillora-run read it to find the installed-font row;
// stored settings and traces hold the text, so it stays exactly this.

#include <QString>

#include <optional>

namespace quillora {

struct FontKey {
    QString family;
    // None: any style of the family. A key that ends in a tab names the
    // empty style, which is not the same.
    std::optional<QString> style;

    // The key of an installed-font row: a row without a style names none.
    static FontKey ofRow(const QString& family, const QString& style)
    {
        return {family, style.isEmpty() ? std::nullopt : std::optional<QString>(style)};
    }

    // Split at the first tab; the style keeps any later one. A family with a
    // tab in it is not told apart from a family and a style.
    static FontKey read(const QString& text)
    {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            return {text, std::nullopt};
        return {text.left(tab), text.mid(tab + 1)};
    }

    QString text() const { return style ? family + QLatin1Char('\t') + *style : family; }

    bool operator==(const FontKey&) const = default;
};

}  // namespace quillora
