/*
 * Runs the page tab's buttons and drops against the PageList, with row selection held behind the
 * RowMarks interface. MarkSet is a RowMarks that subscribes to the list and keeps one mark per
 * row, shifting marks as rows are inserted, removed or moved; its destructor ends the
 * subscription. Behaviour imports files through PDFAnalyze and edits the list through its row
 * operations. After imports, insertions, clearing and removal it refreshes the page-count label
 * through PageCount. The import's own messages and the reports of failed imports go to the same
 * MessageSink.
 */
#include "ui/main_window/PageTabBehaviour.h"

#include "engine/ErrorText.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace quillora {

// Each of these scans every row; firstSelected gives -1 when nothing is selected or the list is
// empty.
int RowMarks::firstSelected() const
{
    for (int r = 0, n = rowCount(); r < n; ++r)
        if (isSelected(r))
            return r;
    return -1;
}

int RowMarks::selectedCount() const
{
    int k = 0;
    for (int r = 0, n = rowCount(); r < n; ++r)
        k += isSelected(r) ? 1 : 0;
    return k;
}

std::vector<int> RowMarks::selectedRows() const
{
    std::vector<int> rows;
    for (int r = 0, n = rowCount(); r < n; ++r)
        if (isSelected(r))
            rows.push_back(r);
    return rows;
}

// Every mark starts off unselected.
MarkSet::MarkSet(PageList& list) : list_(list), marks_(std::size_t(list.rowCount()), false)
{
    subscription_ = list_.subscribe([this](PageList::Change change, int first, int last) {
        switch (change) {
        case PageList::Change::Inserted: marks_.insert(marks_.begin() + first, false); break;
        case PageList::Change::Removed: marks_.erase(marks_.begin() + first); break;
        case PageList::Change::Moved: {
            const bool m = marks_[std::size_t(first)];
            marks_.erase(marks_.begin() + first);
            // The mark leaves first and comes back in at last, mirroring the list's move, so a
            // selected row stays selected after moveRow.
            marks_.insert(marks_.begin() + last, m);
            break;
        }
        case PageList::Change::Reset: marks_.assign(std::size_t(list_.rowCount()), false); break;
        // Cell edits leave rows where they are, so marks stay as they are.
        case PageList::Change::CellChanged: break;
        }
    });
}

MarkSet::~MarkSet() { list_.unsubscribe(subscription_); }

// at() throws std::out_of_range for a row outside the marks.
bool MarkSet::isSelected(int row) const { return marks_.at(std::size_t(row)); }
void MarkSet::setSelected(int row, bool on) { marks_.at(std::size_t(row)) = on; }

namespace PageTab {

Behaviour::Behaviour(PageList& list, RowMarks& marks, PDFAnalyze::ImportServices services, Hooks hooks,
                     MessageSink messages)
    : list_(list), marks_(marks), import_(std::move(services)), hooks_(std::move(hooks)), messages_(std::move(messages))
{
    // The import's own messages (a kind of file not handled, a document
    // without pages) reach the operator the same way as the behaviour's.
    import_.message = messages_;
}

bool Behaviour::importOne(const QString& path)
{
    try {
        PDFAnalyze::pdflist(list_, path, import_);
        return true;
    } catch (const PDFAnalyze::ImportError& e) {
        if (messages_)
            messages_(PDFAnalyze::importFailedMessage(e.fileName(), e.reason()));
    } catch (const std::exception& e) {
        if (messages_)
            messages_(PDFAnalyze::importFailedMessage(QFileInfo(path).fileName(), quillora::errorText(e)));
    }
    return false;
}

void Behaviour::PushButton1_Action()
{
    const QString path = hooks_.chooseFile ? hooks_.chooseFile() : QString();
    if (path.isEmpty())
        return;
    importOne(path);
    // The label is refreshed whether or not the import succeeded.
    PageCount();
}

void Behaviour::ListBox1_DropObject(const QStringList& files)
{
    // An empty first entry means the first dropped item is not a local file: nothing is imported
    // and the label is left as it is.
    if (files.isEmpty() || files.first().isEmpty())
        return;
    // A file that cannot be imported ends the drop: the operator is told
    // which one, the files before it stay, and the label shows the truth.
    for (const QString& path : files) {
        if (path.isEmpty() || !importOne(path))
            break;
    }
    PageCount();
}

void Behaviour::PushButton2_Action()
{
    const int n = list_.rowCount();
    const int s = marks_.firstSelected();
    PageEntry blank;
    // The number comes from the row count, padded to four digits: with 6 rows the blank page gets
    // "0007", wherever it is placed.
    blank.cells[0] = QStringLiteral("%1").arg(n + 1, 4, 10, QLatin1Char('0'));
    blank.cells[1] = blankPageName();
    list_.insertRow(s < 0 ? n : s + 1, blank);
    PageCount();
}

void Behaviour::PushButton3_Action()
{
    list_.clear();
    if (hooks_.clearPreviewName)
        hooks_.clearPreviewName();
    PageCount();
}

void Behaviour::PushButton4_Action()
{
    if (marks_.firstSelected() < 0)
        return;
    // The count is taken once, and then the first selected row is removed that many times. Each
    // pass reaches the next selected row only because the marks drop a removed row's mark, as
    // MarkSet does on Removed.
    for (int k = marks_.selectedCount(); k > 0; --k)
        list_.removeRow(marks_.firstSelected());
    PageCount();
}

void Behaviour::exchange(int a, int b)
{
    // Both rows are copied before any setCell. Swapping cell by cell leaves the rows in place, so
    // their marks do not follow, and the callers move the marks by hand.
    const PageEntry ea = list_.row(a);
    const PageEntry eb = list_.row(b);
    for (int c = 0; c < PageEntry::CellCount; ++c) {
        list_.setCell(a, c, eb.cells[std::size_t(c)]);
        list_.setCell(b, c, ea.cells[std::size_t(c)]);
    }
}

void Behaviour::PushButton5_Action()
{
    const int s = marks_.firstSelected();
    if (s <= 0)
        return;
    list_.moveRow(s, 0);
    // The top row is marked selected after the move.
    marks_.setSelected(0, true);
}

void Behaviour::PushButton6_Action()
{
    const int s = marks_.firstSelected();
    if (s <= 0)
        return;
    exchange(s, s - 1);
    marks_.setSelected(s, false);
    marks_.setSelected(s - 1, true);
}

void Behaviour::PushButton7_Action()
{
    const int s = marks_.firstSelected();
    const int n = list_.rowCount();
    // Nothing happens with no selection, on the last row, or on an empty list (where n - 1 is -1).
    if (s < 0 || s >= n - 1)
        return;
    list_.moveRow(s, n - 1);
    marks_.setSelected(n - 1, true);
}

void Behaviour::PushButton8_Action()
{
    const int s = marks_.firstSelected();
    const int n = list_.rowCount();
    if (s < 0 || s >= n - 1)
        return;
    exchange(s, s + 1);
    marks_.setSelected(s, false);
    marks_.setSelected(s + 1, true);
}

void Behaviour::dragRows(std::vector<int> rows, int before)
{
    const int n = list_.rowCount();
    // Sorting keeps the dragged rows in their current order at the target; duplicates and rows
    // outside the list are dropped.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [n](int r) { return r < 0 || r >= n; });
    if (rows.empty())
        return;
    // Out-of-range targets are pulled in: a target past the end means after the last row.
    before = std::clamp(before, 0, n);

    // The order wanted, as original row indices.
    std::vector<int> order;
    std::vector<bool> moving(static_cast<std::size_t>(n), false);
    for (int r : rows)
        moving[std::size_t(r)] = true;
    // For n = 5, rows {1, 3} and before = 2, the order is 0, then 1 and 3 at row 2, then 2 and 4,
    // giving 0, 1, 3, 2, 4. A target row that is itself dragged still marks where the block goes.
    for (int r = 0; r < n; ++r) {
        if (r == before)
            order.insert(order.end(), rows.begin(), rows.end());
        if (!moving[std::size_t(r)])
            order.push_back(r);
    }
    if (before == n)
        order.insert(order.end(), rows.begin(), rows.end());

    // Reach it by whole-row moves, so every cell and mark travels with its row.
    std::vector<int> current(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
        current[std::size_t(r)] = r;
    // Each step finds the wanted row among those not yet placed and moves it to i, and current
    // mirrors the list so later searches see current positions. In the example above only one call
    // is made, moveRow(3, 2).
    for (int i = 0; i < n; ++i) {
        const auto it = std::find(current.begin() + i, current.end(), order[std::size_t(i)]);
        const int from = int(it - current.begin());
        if (from == i)
            continue;
        list_.moveRow(from, i);
        const int id = *it;
        current.erase(it);
        current.insert(current.begin() + i, id);
    }
}

void Behaviour::PageCount()
{
    if (hooks_.setPageNumText)
        hooks_.setPageNumText(list_.pageCountText());
    Derenum();
}

}  // namespace PageTab
}  // namespace quillora
