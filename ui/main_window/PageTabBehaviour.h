#pragma once
// The page tab's editing of the page list, without widgets: the handlers of
// the eight buttons, the drop of files, dragging rows to a new place, the
// page-count label and the renumbering. The main window binds the page
// tab's controls (PageTab::names, ui/main_window/PageTabForm.h) to a
// PageTab::Behaviour; tests drive it directly.

#include "engine/PageList.h"
#include "form_model/MessageSink.h"
#include "ui/main_window/PDFAnalyze.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quillora {

// The selection marks of the page list, as the list control keeps them: a
// mark belongs to its row and moves with it when rows are inserted, removed
// or moved.
class RowMarks {
public:
    virtual ~RowMarks() = default;
    virtual bool isSelected(int row) const = 0;
    virtual void setSelected(int row, bool on) = 0;
    virtual int rowCount() const = 0;

    // The lowest selected row, -1 when none is selected.
    int firstSelected() const;
    int selectedCount() const;
    std::vector<int> selectedRows() const;
};

// Marks kept beside a PageList, following its changes.
class MarkSet : public RowMarks {
public:
    explicit MarkSet(PageList& list);
    ~MarkSet() override;
    MarkSet(const MarkSet&) = delete;
    MarkSet& operator=(const MarkSet&) = delete;

    bool isSelected(int row) const override;
    void setSelected(int row, bool on) override;
    int rowCount() const override { return int(marks_.size()); }

private:
    PageList& list_;
    int subscription_;
    std::vector<bool> marks_;
};

namespace PageTab {

// What the behaviour needs of the widgets; each may be left empty.
struct Hooks {
    std::function<void(const QString&)> setPageNumText;  // the label under the list
    std::function<void()> clearPreviewName;              // the preview's file-name label
    std::function<QString()> chooseFile;                 // open dialog; empty on Cancel
};

class Behaviour {
public:
    // Edits `list` (its model) with the selection `marks`. Everything the
    // import has to tell the operator (an unsupported file, a file that
    // cannot be read) goes to `messages`; the message of `import` is not
    // used.
    Behaviour(PageList& list, RowMarks& marks, PDFAnalyze::ImportServices services, Hooks hooks, MessageSink messages);

    // "ファイル取込み": one file through the open dialog.
    void PushButton1_Action();
    // Files dropped on the list, in drop order; an empty text stands for an
    // item that carries no file.
    void ListBox1_DropObject(const QStringList& files);
    // "白ページ追加": a blank page after the first selected row, or at the end.
    void PushButton2_Action();
    // "全ページ削除"
    void PushButton3_Action();
    // "選択ページ削除"
    void PushButton4_Action();
    // "選択ページを先頭に", "順番を一つ上げる", "選択ページを末尾に", "順番を一つ下げる":
    // the first selected row moves, with all five cells; nothing renumbers.
    void PushButton5_Action();
    void PushButton6_Action();
    void PushButton7_Action();
    void PushButton8_Action();

    // Rows dragged to a new place: `rows` move together, in their order,
    // to stand before the row that was at `before` (rowCount: the end).
    // Whole rows move and keep their marks; nothing renumbers.
    void dragRows(std::vector<int> rows, int before);

    // Writes the page-count label, then renumbers. Also called by the
    // imposition start after it has appended blank pages.
    void PageCount();
    void Derenum() { list_.renumber(); }

    PageList& model() { return list_; }

private:
    // Imports one file; on failure tells the operator which file and why and
    // returns false. Rows already in the list stay.
    bool importOne(const QString& path);
    void exchange(int a, int b);

    PageList& list_;
    RowMarks& marks_;
    PDFAnalyze::ImportServices import_;
    Hooks hooks_;
    MessageSink messages_;
};

}  // namespace PageTab
}  // namespace quillora
