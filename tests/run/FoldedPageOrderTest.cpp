// The folded layouts' page orders as the three readers see them: the diagram
// numbers the panels, the placement places the pages, and the start accepts
// or refuses the orders. For every order they must agree, whatever the
// operator typed (full-width digits through an input method, fractions).

#include "RunFakes.h"
#include "geometry/Geometry.h"
#include "run/Start.h"

#include <gtest/gtest.h>

using namespace quillora;
using namespace runtest;

TEST(FoldedPageOrder, DiagramPlacementAndStartAgree)
{
    struct Case {
        int layout;
        const char* front;
        std::vector<std::int64_t> pages;  // shown and placed, left to right
        bool runs;
    };
    const std::vector<Case> cases{
        {4, "1,2,3", {1, 2, 3}, true},          {4, "１,２,３", {1, 2, 3}, true},
        {4, "３，１,２", {3, 2, 0}, false},  // a full-width comma is no field separator
        {4, "2.9,1,3", {2, 1, 3}, true},        {4, " ２ , 1 ,＋3", {2, 1, 3}, true},
        {4, "6,5,4", {6, 5, 4}, true},          {4, "0.5,2,3", {0, 2, 3}, false},
        {4, "1,7,3", {1, 7, 3}, false},         {4, "1,,3", {1, 0, 3}, false},
        {5, "４,３,２,１", {4, 3, 2, 1}, true}, {5, "8,1,2.5,７．２", {8, 1, 2, 7}, true},
        {5, "1,2,3,9", {1, 2, 3, 9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.front);
        const int panels = c.layout == 5 ? 4 : 3;
        Session s;
        setUp(s, c.layout, 2 * panels);
        s.form.setText(QStringLiteral("omotePage"), QString::fromUtf8(c.front));
        s.form.setText(QStringLiteral("uraPage"), panels == 3 ? QStringLiteral("4,5,6") : QStringLiteral("5,6,7,8"));

        const ZumenSakusei::SheetGeometry g = ZumenSakusei::measureSheet(s.form, s.zumen);
        for (int p = 0; p < panels; ++p)
            EXPECT_EQ(g.panelPage[std::size_t(p)], c.pages[std::size_t(p)]) << "diagram, panel " << p + 1;

        RecordingBridge bridge;
        FakeUi ui;
        const auto outcome = StartButton::PushButton11_Action(s, bridge, ui);
        if (!c.runs) {
            EXPECT_EQ(outcome, StartButton::StartOutcome::Refused);
            EXPECT_EQ(bridge.count(QStringLiteral("makerectangle")), 0);
            continue;
        }
        EXPECT_EQ(outcome, StartButton::StartOutcome::Succeeded);
        // Row r of the list holds page r + 1 of its source: the frames of the
        // front side name the pages the diagram shows.
        QStringList placed;
        for (const auto& call : bridge.calls())
            if (call.operation == QLatin1String("makerectangle") && call.text(0) == QLatin1String("1"))
                placed << call.text(2);
        QStringList shown;
        for (std::int64_t page : c.pages)
            shown << QString::number(page);
        EXPECT_EQ(placed, shown);
    }
}
