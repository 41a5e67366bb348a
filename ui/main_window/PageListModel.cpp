/*
 * Shows a PageList to a Qt item view as a flat four-column table and carries drags of its rows.
 * The model keeps its own copy of the rows, shown_, and changes it only inside Qt's begin/end
 * notifications, which the list's change callback triggers. As a result, every read (rowCount,
 * data, entry, draggedRows) counts the rows the view currently knows. A drag writes the selected
 * row numbers under the private MIME type, after a token naming this process and this model, and
 * draggedRows reads them back only when the token matches. The destructor drops the subscription
 * taken in the constructor, so the list must outlive the model.
 */
#include "ui/main_window/PageListModel.h"

#include <QCoreApplication>
#include <QMimeData>

#include <set>

namespace quillora {

PageListModel::PageListModel(PageList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), shown_(list.rows())
{
    // The list tells us after it changed. The view is shown a copy that
    // follows each change inside the model's begin/end brackets, so the view
    // and its row-bound state (selection marks) never see a half-done change.
    subscription_ = list_.subscribe([this](PageList::Change change, int first, int last) {
        switch (change) {
        case PageList::Change::Inserted:
            // Each new row is copied in at its own index in ascending order, so after the loop
            // shown_ holds rows first to last exactly as the list does; the list already holds
            // them because it reports after the change.
            beginInsertRows({}, first, last);
            for (int r = first; r <= last; ++r)
                shown_.insert(shown_.begin() + r, list_.row(r));
            endInsertRows();
            break;
        case PageList::Change::Removed:
            beginRemoveRows({}, first, last);
            // The range is inclusive, hence last + 1 as the end iterator: removing rows 2 to 4
            // erases three entries.
            shown_.erase(shown_.begin() + first, shown_.begin() + last + 1);
            endRemoveRows();
            break;
        case PageList::Change::Moved:
            // Qt counts the destination in the numbering before the move, so a move down needs one
            // past the target: row 1 to row 3 passes 4, while row 3 to row 1 passes 1. Qt refuses
            // a move onto itself (first == last), and then shown_ is left untouched.
            if (beginMoveRows({}, first, first, {}, last > first ? last + 1 : last)) {
                PageEntry moved = std::move(shown_[std::size_t(first)]);
                // Taking the entry out before inserting it at last gives it the index last in the
                // new numbering, the same place the list gave it.
                shown_.erase(shown_.begin() + first);
                shown_.insert(shown_.begin() + last, std::move(moved));
                endMoveRows();
            }
            break;
        case PageList::Change::Reset:
            beginResetModel();
            // A reset copies the whole list again, since any row may differ.
            shown_ = list_.rows();
            endResetModel();
            break;
        case PageList::Change::CellChanged:
            // The changed rows, first to last inclusive, are copied again and reported across
            // every column.
            for (int r = first; r <= last; ++r)
                shown_[std::size_t(r)] = list_.row(r);
            emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
            break;
        }
    });
}

PageListModel::~PageListModel() { list_.unsubscribe(subscription_); }

const PageEntry* PageListModel::entry(int row) const
{
    return row >= 0 && row < int(shown_.size()) ? &shown_[std::size_t(row)] : nullptr;
}

int PageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }
int PageListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(shown_.size()))
        return {};
    const PageEntry& row = shown_[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return row.cells[std::size_t(index.column())];
    // The path column is never shown; the file name shows it on hovering.
    if (role == Qt::ToolTipRole && index.column() == 1)
        return row.cells[2];
    // Columns 0 and 3 are right-aligned; the other columns take the view's default alignment.
    if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 3))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Column 2 holds the path, which the view hides, so it has an empty heading.
    static const char* const headings[ColumnCount] = {"登録", "ファイル名", "", "頁"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(headings[section]) : QVariant();
}

Qt::ItemFlags PageListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the area around the rows; accepting drops there lets files or
    // rows be dropped below the last row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

// Drops may be moves or copies, which matches what PageListView::startDrag offers; drags start
// only as moves.
Qt::DropActions PageListModel::supportedDropActions() const { return Qt::MoveAction | Qt::CopyAction; }
Qt::DropActions PageListModel::supportedDragActions() const { return Qt::MoveAction; }
QStringList PageListModel::mimeTypes() const { return {rowsMimeType(), QStringLiteral("text/uri-list")}; }

QByteArray PageListModel::dragToken() const
{
    // Gives "<pid>:<address>". A drag from another running program or from another model of this
    // one carries a different token, and draggedRows refuses it.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(this));
}

QMimeData* PageListModel::mimeData(const QModelIndexList& indexes) const
{
    // A set, because a row may arrive once per column. It also sorts the rows: rows 5, 0 and 2
    // give the payload "<token>;0,2,5".
    std::set<int> rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid())
            rows.insert(i.row());
    QByteArray payload = dragToken() + ';';
    bool firstRow = true;
    for (int r : rows) {
        if (!firstRow)
            payload += ',';
        payload += QByteArray::number(r);
        firstRow = false;
    }
    // The caller takes ownership of the returned object, as QAbstractItemModel::mimeData requires.
    auto* mime = new QMimeData;
    mime->setData(rowsMimeType(), payload);
    return mime;
}

std::vector<int> PageListModel::draggedRows(const QMimeData* mime) const
{
    if (!mime || !mime->hasFormat(rowsMimeType()))
        return {};
    const QByteArray payload = mime->data(rowsMimeType());
    const qsizetype semicolon = payload.indexOf(';');
    // The text before the first ';' must equal this model's token; otherwise the drag is not this
    // model's rows.
    if (semicolon < 0 || payload.left(semicolon) != dragToken())
        return {};
    std::vector<int> rows;
    // A part that does not parse or lies outside the rows shown is skipped. "<token>;" splits into
    // one empty part and so gives no rows.
    for (const QByteArray& part : payload.mid(semicolon + 1).split(',')) {
        bool ok = false;
        const int r = part.toInt(&ok);
        if (ok && r >= 0 && r < int(shown_.size()))
            rows.push_back(r);
    }
    return rows;
}

}  // namespace quillora
