#include "run/Start.h"

#include "bridge/LayoutLimits.h"
#include "bridge/LayoutQueries.h"
#include "engine/ErrorReason.h"
#include "engine/NumberText.h"
#include "placement/Creep.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <limits>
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

// A length as the run reads it, and as a message writes it. A number too
// large for a double, which the run reads as 0, counts as an endless length
// of its sign here: it is no setting the operator meant as 0.
struct Length {
    double value = 0.0;
    QString written;
};

Length readLength(const ImpositionSettings& f, const QString& name)
{
    const QString text = f.text(name);
    if (const QString huge = tooLargeNumber(text); !huge.isEmpty()) {
        const double endless = std::numeric_limits<double>::infinity();
        return {huge.startsWith(QLatin1Char('-')) ? -endless : endless, huge};
    }
    const double value = readNumber(text);
    return {value, writeShortNumber(value)};
}

// Sizes the run cannot use, told before anything is asked or sent.
//
// Below 0: plate margins and gaps below 0 cut pages and their bleed off or
// put frames off the plate, the marks would be drawn inside the trim, as
// hairlines, or not where asked, and the run would still report success.
// Two fields keep their negative values: a gutter below 0 is no gutter, in
// the plate as in the frames and marks, and a narrowing below 0 widens its
// panel, the plate and the marks with it, so that neither cuts a page off.
// The finished size of 0 or less is a missing value, told by a later check.
//
// Too large: no length beyond the largest page can be placed, and a stroke
// heavier than the layout application draws fails every mark, so such values
// could only fail later, with coordinates nobody can read. A narrowing counts
// either way: beyond the largest page it leaves no panel or makes one wider
// than any page. Smaller values that add up to too large a plate are left to
// the plate-size check of the run, which names the plate.
//
// Too thick a paper: creep moves the inner pages toward the spine by whole
// steps of the thickness, and a page moved by its own width has left its
// frame; the run would place nothing of it and still report success. The
// limit depends on the job (the layout, the sheets the list fills, the page
// width), so the message names it.
//
// A narrowing of the page width or more leaves its panel no width at all, and
// the plate with it; the message names the panel.
//
// Each field is read as the run reads it: the leading number of its text,
// the horizontal gap, the gutter and the paper thickness only while their
// fields are enabled, the vertical gap only where a sheet side has two rows,
// the narrowings of the panels the folded layout has. A field holds such a
// value when a template or the run tool sets it, or when it is typed.
// Empty when every value is fine; otherwise one line per field in the tab's
// order, then what to do for each kind of fault.
QString badSizes(const ImpositionSettings& f, int rowCount)
{
    namespace names = SettingsTab::names;
    enum class Range { UpToPage, ZeroToPage, ZeroToStroke, Narrowing };
    struct Field {
        const char* caption;
        const char* unit;
        QString name;
        Range range;
        bool read;
    };
    const bool twoRows = layoutRows(f.layout()) == 2;
    const int panels = panelCount(f.layout());
    // In the tab's order, so the lines read as the operator sees the fields.
    const Field fields[] = {
        {"ページ仕上りサイズ（横）", "mm", names::PageX, Range::UpToPage, true},
        {"ページ仕上りサイズ（縦）", "mm", names::PageY, Range::UpToPage, true},
        {"製版余白（天）", "mm", names::SeihanTen, Range::ZeroToPage, true},
        {"製版余白（咬）", "mm", names::SeihanKuwae, Range::ZeroToPage, true},
        {"製版余白（左右）", "mm", names::SeihanSayuu, Range::ZeroToPage, true},
        {"塗り足し", "mm", names::Nuritashi, Range::ZeroToPage, true},
        {"横アキ", "mm", names::Yokoaki, Range::ZeroToPage, f.enabled(names::Yokoaki)},
        {"縦アキ", "mm", names::TateAki, Range::ZeroToPage, twoRows},
        {"ドブ幅", "mm", names::DobuTate, Range::UpToPage, f.enabled(names::DobuTate)},
        {"トンボ長", "mm", names::TonboTyou, Range::ZeroToPage, true},
        {"線幅", "pt", names::TonboHaba, Range::ZeroToStroke, true},
        {"用紙厚", "mm", names::kamiatsu, Range::ZeroToPage, f.enabled(names::kamiatsu)},
        {"折頁調整（左から1頁目）", "mm", names::Tune1, Range::Narrowing, panels >= 1},
        {"折頁調整（左から2頁目）", "mm", names::Tune2, Range::Narrowing, panels >= 2},
        {"折頁調整（左から3頁目）", "mm", names::Tune3, Range::Narrowing, panels >= 3},
        {"折頁調整（左から4頁目）", "mm", names::Tune4, Range::Narrowing, panels >= 4},
    };
    // The page width the creep and the narrowings are measured against, where
    // it is one the run can use; a bad one is told on its own line. The creep
    // counts the sheets the list fills once the blank pages are in.
    const double pageWidth = readLength(f, names::PageX).value;
    const bool widthKnown = pageWidth > 0.0 && pageWidth <= kMaxPageMm;
    const int pagesPerSheet = 2 * layoutColumns(f.layout()) * layoutRows(f.layout());
    const std::int64_t sheets = pagesPerSheet > 0 ? (std::int64_t(rowCount) + pagesPerSheet - 1) / pagesPerSheet : 0;
    const double thickest = widthKnown
                                ? MakeRuvuvora::largestCreepThickness(f.layout(), f.footClosed(), sheets, pageWidth)
                                : std::numeric_limits<double>::infinity();

    QStringList lines;
    bool belowZero = false, beyondPage = false, beyondStroke = false, badNarrowing = false;
    bool tooThick = false, noPanelLeft = false;
    for (const Field& field : fields) {
        if (!field.read)
            continue;
        const Length length = readLength(f, field.name);
        const double v = length.value;
        bool bad = false;
        switch (field.range) {
        case Range::UpToPage:
            bad = v > kMaxPageMm;
            beyondPage |= bad;
            break;
        case Range::ZeroToPage:
            if (v < 0.0)
                bad = belowZero = true;
            else if (v > kMaxPageMm)
                bad = beyondPage = true;
            else if (field.name == names::kamiatsu && v > thickest)
                bad = tooThick = true;
            break;
        case Range::ZeroToStroke:
            if (v < 0.0)
                bad = belowZero = true;
            else if (v > kMaxStrokePt)
                bad = beyondStroke = true;
            break;
        case Range::Narrowing:
            if (std::fabs(v) > kMaxPageMm)
                bad = badNarrowing = true;
            else if (widthKnown && v >= pageWidth)
                bad = noPanelLeft = true;
            break;
        }
        if (bad)
            lines << QStringLiteral("%1が%2%3になっています。")
                         .arg(QString::fromUtf8(field.caption), length.written, QString::fromUtf8(field.unit));
    }
    if (lines.isEmpty())
        return {};
    const QString page = writeShortNumber(kMaxPageMm);
    if (belowZero)
        lines << QStringLiteral("0以上の数値を設定して下さい。");
    if (beyondPage)
        lines << QStringLiteral("%1mm以下の数値を設定して下さい。").arg(page);
    if (beyondStroke)
        lines << QStringLiteral("%1pt以下の数値を設定して下さい。").arg(writeShortNumber(kMaxStrokePt));
    if (tooThick)
        lines << QStringLiteral("この面付けでは用紙厚が%1mmを超えるとページが貼り込み枠から外れます。"
                                "%1mm以下の数値を設定して下さい。")
                     .arg(writeShortNumber(thickest));
    if (badNarrowing)
        lines << QStringLiteral("折頁調整には-%1mmから%1mmまでの数値を設定して下さい。").arg(page);
    if (noPanelLeft)
        lines << QStringLiteral("折頁調整にはページ仕上りサイズ（横）の%1mmより小さい数値を設定して下さい。")
                     .arg(writeShortNumber(pageWidth));
    return join(lines);
}

}  // namespace

bool PushButton11_Checks(Session& s, LayoutBridge& bridge, RunUi& ui, const StartOptions& options)
{
    const auto& f = s.form;

    // Sizes below 0 or too large first, before anything is asked or sent.
    if (const QString refused = badSizes(f, s.pages.rowCount()); !refused.isEmpty()) {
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
