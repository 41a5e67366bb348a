/*
 * Keeps the page rows in a vector and tells every subscribed listener about each change only after
 * the vector holds it, with the kind of change and the rows it touched.
 */
#include "engine/PageList.h"

#include <stdexcept>

namespace quillora {

void PageList::addRow(const QStringList& cells)
{
    PageEntry e;
    for (int i = 0; i < cells.size() && i < PageEntry::CellCount; ++i)
        e.cells[std::size_t(i)] = cells[i];
    rows_.push_back(std::move(e));
    notify(Change::Inserted, rowCount() - 1, rowCount() - 1);
}

void PageList::addBlank() { addRow({QString(), blankPageName()}); }

void PageList::insertRow(int before, const PageEntry& entry)
{
    // before may equal the row count, which appends.
    if (before < 0 || before > rowCount())
        throw std::out_of_range("page list: insert position out of range");
    rows_.insert(rows_.begin() + before, entry);
    notify(Change::Inserted, before, before);
}

void PageList::setCell(int r, int c, const QString& text)
{
    auto& cell = rows_.at(std::size_t(r)).cells.at(std::size_t(c));
    // An unchanged cell sends no notice, so renumber only reports the rows whose number really
    // changes.
    if (cell == text)
        return;
    cell = text;
    notify(Change::CellChanged, r, r);
}

void PageList::removeRow(int r)
{
    if (r < 0 || r >= rowCount())
        throw std::out_of_range("page list: row out of range");
    rows_.erase(rows_.begin() + r);
    notify(Change::Removed, r, r);
}

void PageList::moveRow(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount())
        throw std::out_of_range("page list: row out of range");
    if (from == to)
        return;
    PageEntry e = std::move(rows_[std::size_t(from)]);
    rows_.erase(rows_.begin() + from);
    // Inserting at to after the erase leaves the row at index to: moving row 0 to 2 among three
    // rows puts it last.
    rows_.insert(rows_.begin() + to, std::move(e));
    notify(Change::Moved, from, to);
}

void PageList::clear()
{
    rows_.clear();
    // Last -1 marks an empty range; setRows with an empty vector sends the same pair.
    notify(Change::Reset, 0, -1);
}

void PageList::setRows(std::vector<PageEntry> rows)
{
    rows_ = std::move(rows);
    notify(Change::Reset, 0, rowCount() - 1);
}

void PageList::renumber()
{
    const int count = rowCount();
    // 12 rows give width 2, so row 0 reads "01" and row 11 "12".
    const int width = int(QString::number(count).size());
    for (int j = 0; j < count; ++j)
        setCell(j, 0, QStringLiteral("%1").arg(j + 1, width, 10, QLatin1Char('0')));
}

QString PageList::pageCountText() const
{
    return QStringLiteral("登録頁数：") + (rows_.empty() ? QStringLiteral("--") : QString::number(rowCount()));
}

}  // namespace quillora
