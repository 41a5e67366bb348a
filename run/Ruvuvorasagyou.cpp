#include "run/Ruvuvorasagyou.h"

#include "engine/SettingsTabForm.h"

#include <cmath>
#include <stdexcept>

namespace quillora::MakeRuvuvora {

using quillora::ProgressControl;

namespace {

template <class F>
const F& need(const F& step, const char* name)
{
    if (!step)
        throw std::logic_error(std::string("the step ") + name + " is not available");
    return step;
}

}  // namespace

bool NewDocu(quillora::Session& s, quillora::LayoutBridge& bridge)
{
    const auto& f = s.form;
    const QString width = f.hanYokoText();
    const QString height = f.hanTateText();

    const quillora::ImpositionLayout layout = f.layout();
    QString sides;
    if (quillora::isFolded(layout)) {
        sides = QStringLiteral("2");
    } else {
        // Pages on one sheet side. The grid follows the layout menu; should it
        // not have been set yet, the layout itself gives it, so the division
        // never goes by zero.
        std::int64_t perSide = s.zumen.Yoko * s.zumen.Tate;
        if (perSide <= 0)
            perSide = std::int64_t(quillora::layoutColumns(layout)) * quillora::layoutRows(layout);
        if (perSide <= 0)
            throw std::logic_error("no layout is chosen");
        sides = QString::number(s.run.PNum / perSide);
    }

    const quillora::ScriptValues values{
        width,
        height,
        sides,
        f.text(quillora::SettingsTab::names::SeihanTen),
        f.text(quillora::SettingsTab::names::SeihanKuwae),
        f.text(quillora::SettingsTab::names::SeihanSayuu),
    };
    const QString reply = bridge.ScriptCall(QStringLiteral("makedocu"), values);
    return reply.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void Shintyoku(quillora::Session& s, quillora::RunUi& ui, std::int64_t done)
{
    const std::int64_t total = s.run.PNum;
    // The quotient first, then the product, as the bar has always been fed;
    // rounded and held to the bar's range so no rounding error shows.
    double value = total > 0 ? (100.0 / double(total)) * double(done) : 0.0;
    value = std::round(value);
    if (!(value >= 0.0))
        value = 0.0;
    if (value > 100.0)
        value = 100.0;
    ui.progressSetValue(int(value));
    ui.progressSetCounter(QString::number(done) + QLatin1Char('/') + QString::number(total));
    ui.progressRepaint();
}

bool Ruvuvorasagyou(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui, const RunSteps& steps)
{
    s.run.PNum = s.pages.rowCount();
    s.run.failureReasons.clear();

    // Document and marks phase: the wheel and "面付け作業中...".
    ui.progressSetVisible(ProgressControl::ProgressBar1, false);
    ui.progressSetVisible(ProgressControl::PageNum, false);
    ui.progressSetVisible(ProgressControl::StaticText1, false);
    ui.progressSetVisible(ProgressControl::ChasingArrows1, true);
    ui.progressSetVisible(ProgressControl::StaticText2, true);
    ui.progressShow();

    if (!NewDocu(s, bridge)) {
        ui.progressHide();
        return false;
    }

    // One reading of the layout decides both the marks and the placement.
    const bool folded = s.form.isFoldedLayout();

    const bool marksOk =
        folded ? need(steps.makeTonbo34, "MakeTonbo34")(s, bridge) : need(steps.makeTonbo, "MakeTonbo")(s, bridge);
    if (!marksOk) {
        ui.progressHide();
        return false;
    }

    // Placement phase: bar, counter and "貼り込み中しばらくお待ち下さい。".
    ui.progressSetVisible(ProgressControl::ChasingArrows1, false);
    ui.progressSetVisible(ProgressControl::StaticText2, false);
    ui.progressSetVisible(ProgressControl::ProgressBar1, true);
    ui.progressSetVisible(ProgressControl::PageNum, true);
    ui.progressSetVisible(ProgressControl::StaticText1, true);

    bool placed = false;
    if (folded) {
        placed = need(steps.addPage34, "AddPage34")(s, bridge);
    } else {
        const GridMarkHooks hooks = steps.markHooks ? steps.markHooks(s, bridge) : GridMarkHooks{};
        const ProgressStep progress = [&s, &ui](std::int64_t done) { Shintyoku(s, ui, done); };
        placed = need(steps.addPage, "AddPage")(s, bridge, progress, hooks);
    }

    ui.progressHide();
    return placed;
}

}  // namespace quillora::MakeRuvuvora
