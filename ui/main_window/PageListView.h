#pragma once
// The list box of the page list: a flat list with headings, several rows
// selectable, rows reordered by dragging them, files accepted by dropping
// them. It only reports drops; the page tab decides what they do.

#include <QStringList>
#include <QTreeView>

#include <vector>

namespace quillora {

class PageListModel;

class PageListView : public QTreeView {
    Q_OBJECT
public:
    explicit PageListView(QWidget* parent = nullptr);

    void setPageModel(PageListModel* model);

    // The row a drop at `pos` (viewport coordinates) lands before.
    int dropRowAt(const QPoint& pos) const;

signals:
    // Every item of a drop of files, in order; an empty text for an item
    // that is not a local file.
    void filesDropped(const QStringList& files);
    // Rows of this list dragged to stand before row `before`.
    void rowsDragged(const std::vector<int>& rows, int before);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptable(const QMimeData* mime) const;
    PageListModel* pageModel_ = nullptr;
};

}  // namespace quillora
