#include "run/Start.h"

#include "bridge/LayoutQueries.h"
#include "engine/ErrorReason.h"
#include "engine/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <vector>

namespace quillora::StartButton {

using quillora::ImpositionSettings;
using quillora::LayoutBridge;
using quillora::PageOrderField;
using quillora::RunUi;
using quillora::Session;

bool inddversion(LayoutBridge& bridge, std::chrono::milliseconds timeout)
{
    // Asked on the calling thread: nothing of the check is left behind to
    // hold the bridge once the call has returned. A backend that waits for
    // another process bounds that wait itself; an answer that still comes
    // later than the timeout is not trusted.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool running = false;
    try {
        running = quillora::inddversion(bridge);
    } catch (...) {
        return false;
    }
    return running && std::chrono::steady_clock::now() <= deadline;
}

namespace {

int fieldCount(const QString& order) { return int(readPageOrder(order).size()); }

QString join(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// The one line of every reason in the order given, each once, each kept
// short, at most a few in all: the message must stay readable on screen.
QString failureDetail(const QStringList& reasons)
{
    constexpr int maxLines = 6;
    constexpr int maxLine = 200;
    QStringList lines;
    bool more = false;
    for (const QString& reason : reasons) {
        for (QString line : reason.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.isEmpty() || lines.contains(line))
                continue;
            if (lines.size() == maxLines) {
                more = true;
                break;
            }
            if (line.size() > maxLine)
                line = line.left(maxLine - 1) + QStringLiteral("…");
            lines.append(line);
        }
    }
    if (more)
        lines.append(QStringLiteral("…"));
    return join(lines);
}

}  // namespace

namespace {

// Sizes below 0 are no settings at all: plate margins and gaps below 0 cut
// pages and their bleed off or put frames off the plate, the marks would be
// drawn inside the trim, as hairlines, or not where asked, and the run would
// still report success. Each field is read as the run reads it: the leading
// number of its text, the horizontal gap and the paper thickness only while
// their fields are enabled, the vertical gap only where a sheet side has two
// rows of pages. A field holds such a value when a template or the run tool
// sets it, or, for the paper thickness, when it is typed.
// Two fields keep their negative values: a gutter below 0 is no gutter, in
// the plate as in the frames and marks, and a narrowing below 0 widens its
// panel, the plate and the marks with it, so that neither cuts a page off.
// Empty when every value is 0 or more; otherwise one line per field and
// what to do.
QString negativeSizes(const ImpositionSettings& f)
{
    struct Field {
        const char* caption;
        const char* unit;
        double value;
    };
    const bool twoRows = layoutRows(f.layout()) == 2;
    // In the tab's order, so the lines read as the operator sees the fields.
    const Field fields[] = {
        {"製版余白（天）", "mm", f.seihanTen()},
        {"製版余白（咬）", "mm", f.seihanKuwae()},
        {"製版余白（左右）", "mm", f.seihanSayuu()},
        {"塗り足し", "mm", f.nuritashi()},
        {"横アキ", "mm", f.yokoakiIfEnabled()},
        {"縦アキ", "mm", twoRows ? f.tateAki() : 0.0},
        {"トンボ長", "mm", f.tonboTyou()},
        {"線幅", "pt", f.number(SettingsTab::names::TonboHaba)},
        {"用紙厚", "mm", f.enabled(SettingsTab::names::kamiatsu) ? f.number(SettingsTab::names::kamiatsu) : 0.0},
    };
    QStringList lines;
    for (const Field& field : fields)
        if (field.value < 0.0)
            lines << QStringLiteral("%1が%2%3になっています。")
                         .arg(QString::fromUtf8(field.caption), writeShortNumber(field.value),
                              QString::fromUtf8(field.unit));
    if (lines.isEmpty())
        return {};
    lines << QStringLiteral("0以上の数値を設定して下さい。");
    return join(lines);
}

}  // namespace

bool PushButton11_Checks(Session& s, LayoutBridge& bridge, RunUi& ui, const StartOptions& options)
{
    const auto& f = s.form;

    // Sizes below 0 first, before anything is asked or sent.
    if (const QString refused = negativeSizes(f); !refused.isEmpty()) {
        ui.message(refused);
        return false;
    }

    // 1. Whether the centre gutter leaves room for the register marks, where
    // the eight-page layout puts them at the gutter. Reported last.
    bool gutterOk = true;
    if (f.saddleStitch()) {
        if (f.layout() == ImpositionLayout::EightPage && f.dobuTate() < 4.0 && f.registerMarksTicked()) {
            const bool normal = s.run.registerMarks.gyakuRegi == 1;
            const bool headClosed = f.headClosed();
            gutterOk = normal ? !headClosed : headClosed;
        }

        // 2. Register-mark limits: one signature per four pages.
        QStringList warnings;
        if (f.registerMarksTicked()) {
            const double signatures = double(s.pages.rowCount()) / 4.0;
            if (signatures > 20.0)
                warnings << texts::tooManySignatures;
            const double fit = std::floor((f.pageY() - 10.0) / 16.0);
            if (signatures > fit)
                warnings << texts::noHeight + QLatin1Char('\n') + QString::number(fit + 0.0, 'f', 0) + texts::onlyUpTo;
        }
        // 3. The operator decides whether to go on.
        if (!warnings.isEmpty() && !ui.askYesNo(join(warnings) + QLatin1Char('\n') + texts::goOn))
            return false;
    }

    // 4. The layout application must be there.
    if (!inddversion(bridge, options.runningCheckTimeout)) {
        // A backend that knows why it cannot work (an output folder that
        // cannot be written) says so; otherwise the application is not there.
        QString why;
        try {
            why = bridge.notRunningReason();
        } catch (...) {
        }
        ui.message(why.isEmpty() ? texts::notRunning : why);
        return false;
    }

    // 5. The page orders of the folded layouts need one field per panel.
    if (f.isFoldedLayout()) {
        const int panels = panelCount(f.layout());
        const int front = fieldCount(f.omotePage());
        const int back = fieldCount(f.uraPage());
        if (front != panels || back != panels) {
            ui.message(texts::missingValues);
            return false;
        }
    }

    // 6. Finished size and layout. A menu with no entry selected counts as no
    // layout, like "…".
    if (f.pageX() <= 0.0 || f.pageY() <= 0.0 || f.layoutText().compare(QStringLiteral("…"), Qt::CaseInsensitive) == 0 ||
        f.layout() == quillora::ImpositionLayout::NoLayout) {
        ui.message(texts::missingValues);
        return false;
    }

    // 7. Something to place.
    if (s.pages.rowCount() == 0) {
        ui.message(texts::emptyList);
        return false;
    }

    // 8. The gutter, settled in step 1.
    if (!gutterOk) {
        ui.message(texts::gutter);
        return false;
    }
    return true;
}

int missingPages(ImpositionLayout layout, int rowCount)
{
    // The folded layouts take a fixed number of pages: both sides of every panel.
    if (isFolded(layout)) {
        const int pages = 2 * panelCount(layout);
        return rowCount < pages ? pages - rowCount : 0;
    }
    // Grid layouts fill to whole sheets, both sides. The unit comes from the
    // layout itself, never from a sheet grid that may still be 0 × 0.
    const int unit = 2 * layoutColumns(layout) * layoutRows(layout);
    if (unit <= 0)
        return 0;
    const int rest = rowCount % unit;
    return rest == 0 ? 0 : unit - rest;
}

QString finishedMessage(const LayoutBridge::Delivery& delivery)
{
    // The result is a file the operator has to find: say where it is, and
    // whether the viewer that should show it could not be started.
    QStringList lines{texts::finished};
    if (!delivery.file.isEmpty()) {
        lines << QDir::toNativeSeparators(QFileInfo(delivery.file).absoluteFilePath());
        if (!delivery.viewerProblem.isEmpty())
            lines << delivery.viewerProblem + texts::fileIsThere;
    }
    return join(lines);
}

QString pageOrderProblem(const ImpositionSettings& form, int rowCount)
{
    const struct {
        const char* side;
        QString order;
    } sides[] = {{"表", form.omotePage()}, {"裏", form.uraPage()}};
    for (const auto& side : sides) {
        const std::vector<PageOrderField> fields = readPageOrder(side.order);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].row(rowCount) >= 0)
                continue;
            const QString typed = fields[i].text.trimmed();
            return QStringLiteral("頁順（%1）の左から%2番目の%3に当たるページがリストにありません。\n"
                                  "頁順には1から%4までの頁番号をカンマで区切って入力して下さい。")
                .arg(QString::fromUtf8(side.side))
                .arg(i + 1)
                .arg(typed.isEmpty() ? QStringLiteral("空欄") : QStringLiteral("「%1」").arg(typed))
                .arg(rowCount);
        }
    }
    return QString();
}

StartOutcome PushButton11_Run(Session& s, LayoutBridge& bridge, RunUi& ui, const MakeRuvuvora::RunSteps& steps)
{
    const ImpositionLayout layout = s.form.layout();
    const int rows = s.pages.rowCount();
    const int missing = missingPages(layout, rows);

    // The folded page orders must name rows of the list as it will be once
    // the blank pages are in. Checked before the blank pages are offered, so
    // a refused start asks nothing and leaves the list as it was.
    if (isFolded(layout)) {
        const QString problem = pageOrderProblem(s.form, rows + missing);
        if (!problem.isEmpty()) {
            ui.message(problem);
            return StartOutcome::Refused;
        }
    }

    // The dialog's answer from an earlier start never decides this one.
    if (missing > 0) {
        const QString answer = ui.askBlankPages();
        if (answer.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
            return StartOutcome::Cancelled;
    }

    if (missing > 0) {
        for (int i = 0; i < missing; ++i) {
            const int count = s.pages.rowCount();
            s.pages.addRow({QStringLiteral("%1").arg(count + 1, 4, 10, QLatin1Char('0'))});
            s.pages.setCell(count, 1, quillora::blankPageName());
        }
        ui.PageCount(s.pages);
    }

    // The run. Whatever it raises ends it as a failure the operator is told
    // about; the result is activated in any case.
    bool succeeded = false;
    QStringList reasons;
    const QString running = QStringLiteral("面付け中");
    const QString delivering = QStringLiteral("面付け結果の書き出し中");
    try {
        succeeded = MakeRuvuvora::Ruvuvorasagyou(s, bridge, ui, steps);
    } catch (...) {
        reasons.append(quillora::currentErrorReason(running));
    }
    if (!reasons.isEmpty()) {
        succeeded = false;
        try {
            ui.progressHide();
        } catch (...) {
        }
    }
    if (!succeeded) {
        reasons += s.run.failureReasons;
        try {
            reasons += bridge.problems();
            bridge.runFailed();
        } catch (...) {
        }
    }

    try {
        bridge.ScriptCall(QStringLiteral("activate"), {});
    } catch (...) {
        // After a successful run the result was not delivered, which is a
        // failure; after a failed run this reason joins the others.
        succeeded = false;
        reasons.append(quillora::currentErrorReason(delivering));
    }

    if (succeeded) {
        ui.message(finishedMessage(bridge.delivery()));
        return StartOutcome::Succeeded;
    }
    const QString detail = failureDetail(reasons);
    ui.message(detail.isEmpty() ? texts::failed : texts::failed + QLatin1Char('\n') + detail);
    return StartOutcome::Failed;
}

StartOutcome PushButton11_Action(Session& s, LayoutBridge& bridge, RunUi& ui, const MakeRuvuvora::RunSteps& steps,
                                 const StartOptions& options)
{
    if (!PushButton11_Checks(s, bridge, ui, options))
        return StartOutcome::Refused;
    return PushButton11_Run(s, bridge, ui, steps);
}

}  // namespace quillora::StartButton
