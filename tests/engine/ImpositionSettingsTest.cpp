/*
 * Checks ImpositionSettings, the control state of the imposition form: the values it starts with,
 * what opening the window changes, how readers treat disabled or unreadable fields, and when
 * subscribers are told. Subscribers are called synchronously from each setter, only on a real
 * change. They may set other controls from inside the handler.
 */
#include "engine/ImpositionSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quillora;

TEST(ImpositionSettings, DesignStateAndOpenedWindow)
{
    ImpositionSettings f;
    EXPECT_EQ(f.text("PageX"), "0");
    EXPECT_EQ(f.text("SeihanTen"), "10");
    EXPECT_EQ(f.text("Nuritashi"), "3");
    EXPECT_EQ(f.text("Yokoaki"), "6");
    EXPECT_EQ(f.text("TonboHaba"), "0.2");
    EXPECT_EQ(f.layoutIndex(), 0);
    // Index 0 is selected at start and its text is "…".
    EXPECT_EQ(f.layoutText(), QStringLiteral("…"));
    EXPECT_TRUE(f.saddleStitch());
    EXPECT_TRUE(f.leftBinding());
    EXPECT_TRUE(f.footClosed());
    EXPECT_FALSE(f.headClosed());
    // These controls start disabled; the ones in the next loop start enabled.
    for (const char* off : {"RintenOri", "Yokoaki", "DobuTate", "kamiatsu", "Tune1", "Tune4", "PS1", "PS4", "omotePage",
                            "uraPage", "setyou", "PushButton12"})
        EXPECT_FALSE(f.enabled(off)) << off;
    for (const char* on : {"Chibukuro", "Tenbukuro", "naktojiregi", "PushButton16", "TateAki"})
        EXPECT_TRUE(f.enabled(on)) << on;
    EXPECT_FALSE(f.visible("Pagekaiten"));
    for (const char* label : {"HanYoko", "HanTate", "ShiagariYoko", "ShiagariTate"})
        EXPECT_EQ(f.text(label), "0");
    EXPECT_EQ(f.panelAlignment(1), 0);  // the form selects 左 ...
    // openWindow is what moves every panel's alignment from 0 to 1, so code that needs the
    // window's state must call it first.
    f.openWindow();
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(f.panelAlignment(p), 1);  // ... and opening selects 中
    // Unknown control names throw std::out_of_range instead of giving empty text.
    EXPECT_THROW(f.text("NoSuchControl"), std::out_of_range);
}

TEST(ImpositionSettings, DisabledFieldsCountAsZeroForGatedReaders)
{
    ImpositionSettings f;
    // Disabled horizontal gap: 6 for the offsets, 0 for placement/marks/diagram.
    EXPECT_EQ(f.yokoaki(), 6);
    // The IfEnabled readers return 0 while the control is disabled, but the plain reader still
    // gives the stored 6.
    EXPECT_EQ(f.yokoakiIfEnabled(), 0);
    f.setEnabled("Yokoaki", true);
    EXPECT_EQ(f.yokoakiIfEnabled(), 6);

    f.setText("DobuTate", "10");
    EXPECT_EQ(f.dobuTate(), 10);
    EXPECT_EQ(f.dobuTateIfEnabled(), 0);
    f.setEnabled("DobuTate", true);
    EXPECT_EQ(f.dobuTateIfEnabled(), 10);
    f.setText("DobuTate", "-4");
    EXPECT_EQ(f.dobuTateIfEnabled(), 0);  // a negative gutter counts as 0
    EXPECT_EQ(f.dobuTate(), -4);

    f.setText("kamiatsu", "0.1");
    // creepThickness is gated and floors at 0: 0.1 while disabled gives 0, enabled gives 0.1, and
    // -0.1 gives 0.
    EXPECT_EQ(f.creepThickness(), 0);
    f.setEnabled("kamiatsu", true);
    EXPECT_EQ(f.creepThickness(), 0.1);
    f.setText("kamiatsu", "-0.1");
    EXPECT_EQ(f.creepThickness(), 0);

    f.setChecked("setyou", true);
    EXPECT_FALSE(f.collationMarksWanted());  // ticked but disabled
    f.setEnabled("setyou", true);
    EXPECT_TRUE(f.collationMarksWanted());

    // Ticked and wanted are read apart: wanted needs the box both ticked and enabled.
    f.setChecked("naktojiregi", true);
    f.setEnabled("naktojiregi", false);
    EXPECT_TRUE(f.registerMarksTicked());
    EXPECT_FALSE(f.registerMarksWanted());

    // Empty and non-numeric text both read as 0.
    f.setText("Nuritashi", "");
    EXPECT_EQ(f.nuritashi(), 0);
    f.setText("Nuritashi", "abc");
    EXPECT_EQ(f.nuritashi(), 0);
}

TEST(ImpositionSettings, NotifiesSynchronouslyOnRealChangesOnly)
{
    ImpositionSettings f;
    std::vector<std::pair<QString, SettingChange>> seen;
    const int id = f.subscribe([&](const QString& n, SettingChange w) { seen.emplace_back(n, w); });

    // Setting the same text raises no notice.
    f.setText("PageX", "0");  // unchanged: nothing
    EXPECT_TRUE(seen.empty());
    f.setText("PageX", "148");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "PageX");
    EXPECT_EQ(seen[0].second, SettingChange::Text);

    seen.clear();
    // Musentoji and Nakatoji exclude each other: ticking one first turns the other off, and the
    // other's notice arrives first.
    f.setChecked("Musentoji", true);  // the partner goes off first
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "Nakatoji");
    EXPECT_EQ(seen[1].first, "Musentoji");
    EXPECT_FALSE(f.saddleStitch());

    seen.clear();
    // Index 9 is out of range, so the selection becomes -1 and the layout NoLayout.
    f.setIndex("ruvuvora", 9);  // out of range selects nothing
    EXPECT_EQ(f.layoutIndex(), -1);
    EXPECT_EQ(f.layout(), ImpositionLayout::NoLayout);
    f.setIndex("ruvuvora", 4);
    EXPECT_EQ(f.layoutText(), QStringLiteral("3面付け（巻き・Z折）"));
    EXPECT_TRUE(f.isFoldedLayout());
    // Both setIndex calls changed the selection (0 to -1, then -1 to 4), so each notified once.
    EXPECT_EQ(seen.size(), 2u);

    // A handler that changes another control runs nested inside the set.
    seen.clear();
    f.unsubscribe(id);
    // This handler sets HanYoko while handling PageY, so HanYoko's notice is recorded inside the
    // outer setText, before that call returns.
    f.subscribe([&](const QString& n, SettingChange) {
        seen.emplace_back(n, SettingChange::Text);
        if (n == "PageY")
            f.setText("HanYoko", "1");
    });
    f.setText("PageY", "210");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "HanYoko");
}
