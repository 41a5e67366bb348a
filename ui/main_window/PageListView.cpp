/*
 * Sets a QTreeView up as a flat, multi-select list with drag and drop, and turns drops into two
 * signals instead of changing the model. Drags start from the selected rows through the model's
 * mimeData. Drag enter, drag move and drop all accept URLs, or rows whose token matches this
 * model. A drop of rows reports the row numbers and the row they land before; a drop of files
 * reports one text per URL.
 */
#include "ui/main_window/PageListView.h"

#include "ui/main_window/PageListModel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

namespace quillora {

PageListView::PageListView(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drag events arrive at the viewport, not at the view itself, so the viewport must accept
    // drops too.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideMiddle);
}

void PageListView::setPageModel(PageListModel* model)
{
    pageModel_ = model;
    // setModel comes first: the header has no sections to size or hide until the model gives it
    // columns.
    setModel(model);
    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setSectionsMovable(false);
    h->setSectionsClickable(false);
    h->setMinimumSectionSize(0);
    h->setSectionResizeMode(QHeaderView::Fixed);
    // Widths 40, 200, 0 and 50: the path column is there but never seen and
    // cannot be widened. The file name gives way to the list's frame and to
    // the scroll bar once the rows need one, so the page column stays in view.
    setColumnWidth(0, 40);
    setColumnWidth(1, 200);
    setColumnWidth(2, 0);
    setColumnWidth(3, 50);
    h->setSectionHidden(2, true);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
}

int PageListView::dropRowAt(const QPoint& pos) const
{
    const QModelIndex at = indexAt(pos);
    // A point below the last row lands after every row: with 5 rows it gives 5, and with an empty
    // list it gives 0.
    if (!at.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect r = visualRect(at);
    // The upper half of a row drops before it and the lower half after it. For a row 3 spanning y
    // 60 to 79 the centre is 69, so y 65 gives 3 and y 70 gives 4.
    return pos.y() >= r.center().y() ? at.row() + 1 : at.row();
}

void PageListView::startDrag(Qt::DropActions)
{
    // Whole selected rows, taken from the selection model whatever actions the view passes in.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() || !model())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(rows));
    // The drop moves the rows itself; whatever the drag reports, the view
    // removes nothing afterwards.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool PageListView::acceptable(const QMimeData* mime) const
{
    // Rows from another model or program fail the token check in draggedRows and are refused
    // unless the drag also carries URLs.
    return mime && (mime->hasUrls() || (pageModel_ && !pageModel_->draggedRows(mime).empty()));
}

void PageListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageListView::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (pageModel_) {
        const std::vector<int> rows = pageModel_->draggedRows(mime);
        if (!rows.empty()) {
            // The drop position is in viewport coordinates, as dropRowAt expects.
            const int before = dropRowAt(event->position().toPoint());
            // Accepted as a copy; the rows are reordered by whoever handles rowsDragged, not by
            // the drag's result.
            event->setDropAction(Qt::CopyAction);
            event->accept();
            emit rowsDragged(rows, before);
            return;
        }
    }
    if (mime && mime->hasUrls()) {
        QStringList files;
        for (const QUrl& url : mime->urls())
            files.append(url.isLocalFile() ? url.toLocalFile() : QString());
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit filesDropped(files);
        return;
    }
    event->ignore();
}

}  // namespace quillora
