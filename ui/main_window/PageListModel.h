#pragma once
// The page list as the list box shows it: four columns over the first four
// cells of each row ("登録", "ファイル名", the hidden path, "頁"); the fifth
// cell travels with the row and is never shown. Rows dragged inside the list
// carry their row numbers in a private MIME type.

#include "engine/PageList.h"

#include <QAbstractTableModel>

#include <vector>

namespace quillora {

class PageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;
    static QString rowsMimeType() { return QStringLiteral("application/x-pdfquillora-page-rows"); }

    explicit PageListModel(PageList& list, QObject* parent = nullptr);
    ~PageListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The row as the list box shows it at this moment: while a change of the
    // list is being reported, the view and its selection still count the
    // rows from before it, and so does this. Null outside the rows shown.
    const PageEntry* entry(int row) const;

    // The rows a drag of this model carries; empty for any other drag.
    std::vector<int> draggedRows(const QMimeData* mime) const;

private:
    QByteArray dragToken() const;
    PageList& list_;
    std::vector<PageEntry> shown_;
    int subscription_;
};

}  // namespace quillora
