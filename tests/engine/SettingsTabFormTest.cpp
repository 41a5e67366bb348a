// The settings tab's control table: the one list of its controls.

#include "engine/SettingsTabForm.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quillora;

// The settings tab's table is the glossary and the settings form's source:
// every name once, each glossed, parents before members, radio pairs that
// point at each other.
TEST(SettingsTable, NamesOnceGlossedParentsFirstPairsMutual)
{
    QSet<QString> seen;
    for (const auto& row : SettingsTab::table()) {
        const QString name = row.name;
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        EXPECT_STRNE(row.name.gloss, "") << name.toStdString();
        if (!row.parent.isEmpty()) {
            EXPECT_TRUE(seen.contains(row.parent)) << name.toStdString();
            EXPECT_EQ(findControl(SettingsTab::table(), row.parent)->kind, ControlKind::GroupBox);
        }
        if (!row.radioPartner.isEmpty()) {
            const ControlSpec* partner = findControl(SettingsTab::table(), row.radioPartner);
            ASSERT_NE(partner, nullptr) << name.toStdString();
            EXPECT_EQ(QString(partner->radioPartner), name);
        }
        seen.insert(name);
    }
    EXPECT_EQ(findControl(SettingsTab::table(), QStringLiteral("NoSuchControl")), nullptr);
}
