// The form model as a control table fills it.

#include "form_model/FormModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillora;

namespace {

namespace demo {
inline constexpr ControlName Box{"Box", "group"};
inline constexpr ControlName Caption{"Caption", "static caption"};
inline constexpr ControlName Value{"Value", "label the program writes"};
inline constexpr ControlName Left{"Left", "radio, left"};
inline constexpr ControlName Right{"Right", "radio, right"};
inline constexpr ControlName Menu{"Menu", "menu"};
inline constexpr ControlName Picture{"Picture", "canvas"};
}  // namespace demo

// One row for each way the model treats a control: a group, a static label and a bound label
// inside it, a radio pair pointing at each other with one checked and one disabled, a menu
// starting on its second item, and a canvas.
ControlTable demoTable()
{
    using K = ControlKind;
    return {
        {.name = demo::Box, .kind = K::GroupBox, .box = {0, 0, 100, 100}, .text = "box"},
        {.name = demo::Caption, .kind = K::Label, .parent = demo::Box, .text = "caption"},
        {.name = demo::Value, .kind = K::Label, .parent = demo::Box, .text = "0", .bound = true},
        {.name = demo::Left, .kind = K::RadioButton, .text = "L", .checked = true, .radioPartner = demo::Right},
        {.name = demo::Right, .kind = K::RadioButton, .text = "R", .enabled = false, .radioPartner = demo::Left},
        {.name = demo::Menu, .kind = K::PopupMenu, .items = {"a", "b"}, .index = 1},
        {.name = demo::Picture, .kind = K::Canvas},
    };
}

}  // namespace

TEST(FormModel, TableGivesTheValuedControlsWithTheirStartState)
{
    FormModel m;
    // Only the group, the bound label, the two radios and the menu become controls here, so asking
    // the unbound caption for its text throws std::out_of_range.
    m.addFromTable(demoTable());
    // Static captions and canvases hold no value.
    EXPECT_EQ(m.controlNames(), QStringList({"Box", "Value", "Left", "Right", "Menu"}));
    EXPECT_EQ(m.text(demo::Value), "0");
    EXPECT_EQ(m.control(demo::Value).parent, "Box");
    EXPECT_TRUE(m.checked(demo::Left));
    EXPECT_FALSE(m.enabled(demo::Right));
    // The row's index 1 over items {"a", "b"} gives "b".
    EXPECT_EQ(m.menuText(demo::Menu), "b");
    EXPECT_THROW(m.text(demo::Caption), std::out_of_range);

    QStringList heard;
    m.subscribe([&](const QString& name, SettingChange) { heard << name; });
    // Checking Right turns its partner Left off before Right itself changes, so the listener hears
    // two names in that order.
    m.setChecked(demo::Right, true);
    EXPECT_EQ(heard, QStringList({"Left", "Right"}));  // the partner goes off first
    EXPECT_FALSE(m.checked(demo::Left));

    // New rows keep a selection they still have and drop one they do not.
    std::vector<SettingChange> changes;
    m.subscribe([&](const QString&, SettingChange what) { changes.push_back(what); });
    // The old index 1 is still inside three rows, so it stays and now reads "y"; only an Items
    // notice goes out.
    m.setItems(demo::Menu, {"x", "y", "z"});
    EXPECT_EQ(m.menuText(demo::Menu), "y");
    // With a single row, index 1 is out of range and becomes -1, so listeners hear Items and then
    // Index.
    m.setItems(demo::Menu, {"x"});
    EXPECT_EQ(m.index(demo::Menu), -1);
    m.setItems(demo::Menu, {"x"});  // the same rows: nobody hears of it
    // The three notices come from the two calls that changed something; the third call sent none.
    EXPECT_EQ(changes, (std::vector<SettingChange>{SettingChange::Items, SettingChange::Items, SettingChange::Index}));
}
