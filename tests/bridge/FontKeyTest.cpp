#include "bridge/FontKey.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace quillora;

namespace quillora {
void PrintTo(const FontKey& k, std::ostream* os)
{
    *os << '"' << k.family.toStdString() << '"';
    if (k.style)
        *os << " style \"" << k.style->toStdString() << '"';
    else
        *os << " any style";
}
}  // namespace quillora

TEST(FontKey, ReadsAndWritesTheSameText)
{
    struct Case {
        const char* text;
        FontKey key;
    };
    const Case cases[] = {
        {"IPAex明朝\tRegular", {"IPAex明朝", QString("Regular")}},
        {"游明朝", {"游明朝", std::nullopt}},
        // a tab with nothing after it names the empty style, not any style
        {"Helvetica\t", {"Helvetica", QString("")}},
        {"\tBold", {"", QString("Bold")}},
        {"", {"", std::nullopt}},
        // only the first tab divides: later ones belong to the style
        {"Family\tW3\tOblique", {"Family", QString("W3\tOblique")}},
        // blanks, commas and quotes are the names' own; nothing is trimmed
        {" Hiragino Sans , \"W6\" \t W6 ", {" Hiragino Sans , \"W6\" ", QString(" W6 ")}},
        {"Noto Sans CJK JP\nBold", {"Noto Sans CJK JP\nBold", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FontKey::read(c.text), c.key);
        EXPECT_EQ(c.key.text().toStdString(), c.text);
    }
}

TEST(FontKey, AnInstalledFontRowWithoutAStyleIsItsFamilyAlone)
{
    EXPECT_EQ(FontKey::ofRow("游明朝", "").text().toStdString(), "游明朝");
    EXPECT_EQ(FontKey::ofRow("IPAex明朝", "Regular").text().toStdString(), "IPAex明朝\tRegular");
    // A family with a tab in it cannot be told from a family and a style.
    EXPECT_EQ(FontKey::read(FontKey::ofRow("A\tB", "C").text()), (FontKey{"A", QString("B\tC")}));
}
