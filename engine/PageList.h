#pragma once
// The page list: one PageEntry per row, five text cells each. The main
// window's list box shows it; the engine reads and extends it, never a widget.

#include "form_model/Listeners.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace quillora {

// Cells of a row: 0 number, 1 file name or "白ページ", 2 full path (empty for
// a blank page), 3 page in the file from 1 (empty for a blank page), 4 the
// file's page count (never shown).
struct PageEntry {
    static constexpr int CellCount = 5;
    std::array<QString, CellCount> cells;

    QString number() const { return cells[0]; }
    QString name() const { return cells[1]; }
    QString path() const { return cells[2]; }
    QString page() const { return cells[3]; }
    bool isBlank() const { return cells[3].isEmpty(); }
};

inline const QString& blankPageName()
{
    static const QString name = QStringLiteral("白ページ");
    return name;
}

class PageList {
public:
    enum class Change { Reset, Inserted, Removed, Moved, CellChanged };
    // first/last: affected rows (for Moved: from, to).
    using Listener = Listeners<Change, int, int>::Listener;

    int rowCount() const { return int(rows_.size()); }
    const PageEntry& row(int r) const { return rows_.at(std::size_t(r)); }
    QString cell(int r, int c) const { return rows_.at(std::size_t(r)).cells.at(std::size_t(c)); }

    // Appends a row whose cells are filled from cell 0 with the given texts;
    // the remaining cells stay empty. Extra texts beyond cell 4 are ignored.
    void addRow(const QStringList& cells);
    void addBlank();  // cell 1 "白ページ", the rest empty
    void insertRow(int before, const PageEntry& entry);
    void setCell(int r, int c, const QString& text);
    void removeRow(int r);
    void moveRow(int from, int to);  // the whole row moves, all five cells
    void clear();
    void setRows(std::vector<PageEntry> rows);
    const std::vector<PageEntry>& rows() const { return rows_; }

    // Renumbers cell 0: row j gets j + 1 with leading zeros to as many
    // digits as the row count has.
    void renumber();
    // "登録頁数：" and the row count, or "--" for an empty list.
    QString pageCountText() const;

    // Listening as Listeners.h describes: a handler may subscribe or
    // unsubscribe while it runs.
    int subscribe(Listener l) { return listeners_.add(std::move(l)); }
    void unsubscribe(int id) { listeners_.remove(id); }

private:
    void notify(Change c, int first, int last) { listeners_.notify(c, first, last); }
    std::vector<PageEntry> rows_;
    Listeners<Change, int, int> listeners_;
};

}  // namespace quillora
