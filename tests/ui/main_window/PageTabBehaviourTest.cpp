// Editing the page list from the page tab: the eight buttons, drops, dragged
// rows, the label and the numbering, with the list box's selection marks.

#include "ui/main_window/PageTabBehaviour.h"
#include "ui/main_window/Pictures.h"
#include "ui/main_window/PreviewBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace quillora;

namespace {

// A page tab over a list of rows "p1".."pn", each with its own path, page
// and count, numbered; selection marks as given.
class Tab {
public:
    // Declared before marks because MarkSet is built over this list, and members are constructed
    // in declaration order.
    PageList list;
    MarkSet marks{list};
    QStringList labels, messages;
    // Counts the calls to the clearPreviewName hook.
    int previewCleared = 0;
    // What the chooseFile hook returns. An empty string stands for a cancelled dialog.
    QString chosen;
    // The folder where file() creates the files that are dropped or chosen.
    QTemporaryDir dir;
    std::set<QString> failing;  // paths whose count throws
    // Built last in the constructor, after the services and hooks that capture this, so a Tab is
    // used where it was made and never copied.
    std::unique_ptr<PageTab::Behaviour> tab;

    // Row i gets the name pi, the path /src/pi.pdf, page i and count 10 + i. Column 0 starts empty
    // and is filled by renumber().
    explicit Tab(int rows = 0, std::set<int> selected = {})
    {
        for (int i = 1; i <= rows; ++i)
            list.addRow({QString(), QStringLiteral("p%1").arg(i), QStringLiteral("/src/p%1.pdf").arg(i),
                         QString::number(i), QString::number(10 + i)});
        // With fewer than ten rows this gives plain "1".."n".
        list.renumber();
        for (int r : selected)
            marks.setSelected(r, true);
        PDFAnalyze::ImportServices services;
        // Every PDF counts two pages unless its path is in failing, in which case the count
        // throws.
        services.pdfPageCount = [this](const QString& p) {
            if (failing.count(p))
                throw std::runtime_error("cannot count");
            return 2;
        };
        PageTab::Hooks hooks;
        hooks.setPageNumText = [this](const QString& t) { labels.append(t); };
        hooks.clearPreviewName = [this] { ++previewCleared; };
        hooks.chooseFile = [this] { return chosen; };
        tab = std::make_unique<PageTab::Behaviour>(list, marks, services, hooks,
                                                   [this](const QString& m) { messages.append(m); });
    }

    // An empty file is enough, because the name decides the kind and the counter is faked.
    QString file(const QString& name)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        return p;
    }
    QStringList names() const { return column(1); }
    QStringList numbers() const { return column(0); }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out.append(list.cell(r, c));
        return out;
    }
    std::vector<int> selected() const { return marks.selectedRows(); }
    // Each name still carries its own path, page and count.
    bool rowsIntact() const
    {
        for (int r = 0; r < list.rowCount(); ++r) {
            const QString n = list.cell(r, 1);
            if (n == blankPageName()) {
                if (!list.cell(r, 2).isEmpty() || !list.cell(r, 3).isEmpty() || !list.cell(r, 4).isEmpty())
                    return false;
                continue;
            }
            if (!n.startsWith('p'))
                continue;
            const int i = n.mid(1).toInt();
            if (list.cell(r, 2) != QStringLiteral("/src/p%1.pdf").arg(i) || list.cell(r, 3) != QString::number(i) ||
                list.cell(r, 4) != QString::number(10 + i))
                return false;
        }
        return true;
    }
};

// Builds the expected names, with 0 giving the blank-page name and any other i giving "pi".
QStringList ps(std::initializer_list<int> ids)
{
    QStringList out;
    for (int i : ids)
        out.append(i == 0 ? blankPageName() : QStringLiteral("p%1").arg(i));
    return out;
}

}  // namespace

TEST(PageTabEditing, EveryButtonOnRowsAndMarks)
{
    // PushButton2 to PushButton8 in order. PushButton1 is the import dialog and is tested
    // separately.
    enum Op { Blank, DeleteAll, DeleteSelected, ToTop, Up, ToEnd, Down };
    struct Case {
        const char* what;
        int rows;
        std::set<int> selected;
        Op op;
        QStringList names;       // 0 stands for a blank page
        std::vector<int> marks;  // selected rows afterwards
        QStringList numbers;     // cell 0 afterwards
        QStringList labels;      // label writes
    };
    // The label is written by adding a page and by the deletes, never by moves. After deleting
    // everything it reads "--", and a delete that removes nothing writes no label.
    const QString L = QStringLiteral("登録頁数：");
    // Blank goes after the first selected row, or at the end if nothing is selected: with rows 2
    // and 5 selected it goes in at 3, and the mark on row 5 moves to 6. The moves act on the first
    // selected row and keep the numbers. Marks follow their rows, except that in "down with s and
    // s+1 marked" only the moved row stays marked.
    const Case cases[] = {
        {"empty: delete all", 0, {}, DeleteAll, {}, {}, {}, {L + "--"}},
        {"empty: delete selected", 0, {}, DeleteSelected, {}, {}, {}, {}},
        {"empty: to top", 0, {}, ToTop, {}, {}, {}, {}},
        {"empty: down", 0, {}, Down, {}, {}, {}, {}},
        {"empty: blank page", 0, {}, Blank, ps({0}), {}, {"1"}, {L + "1"}},
        {"nine rows: blank at the end",
         9,
         {},
         Blank,
         ps({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}),
         {},
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"},
         {L + "10"}},
        {"blank after the first selected row",
         7,
         {2, 5},
         Blank,
         ps({1, 2, 3, 0, 4, 5, 6, 7}),
         {2, 6},
         {"1", "2", "3", "4", "5", "6", "7", "8"},
         {L + "8"}},
        {"delete three of seven", 7, {1, 3, 6}, DeleteSelected, ps({1, 3, 5, 6}), {}, {"1", "2", "3", "4"}, {L + "4"}},
        {"delete all", 4, {1}, DeleteAll, {}, {}, {}, {L + "--"}},
        {"to top: keeps its number", 3, {2}, ToTop, ps({3, 1, 2}), {0}, {"3", "1", "2"}, {}},
        {"to top: other marks stay", 5, {2, 4}, ToTop, ps({3, 1, 2, 4, 5}), {0, 4}, {"3", "1", "2", "4", "5"}, {}},
        {"to top on the first row", 3, {0}, ToTop, ps({1, 2, 3}), {0}, {"1", "2", "3"}, {}},
        {"up", 4, {2}, Up, ps({1, 3, 2, 4}), {1}, {"1", "3", "2", "4"}, {}},
        {"up on the first row", 3, {0, 2}, Up, ps({1, 2, 3}), {0, 2}, {"1", "2", "3"}, {}},
        {"to end: other marks stay", 5, {1, 3}, ToEnd, ps({1, 3, 4, 5, 2}), {2, 4}, {"1", "3", "4", "5", "2"}, {}},
        {"to end on the last row", 3, {2}, ToEnd, ps({1, 2, 3}), {2}, {"1", "2", "3"}, {}},
        {"down", 4, {1}, Down, ps({1, 3, 2, 4}), {2}, {"1", "3", "2", "4"}, {}},
        {"down with s and s+1 marked", 4, {1, 2}, Down, ps({1, 3, 2, 4}), {2}, {"1", "3", "2", "4"}, {}},
        {"down on the last row", 3, {2}, Down, ps({1, 2, 3}), {2}, {"1", "2", "3"}, {}},
        {"single row: to end", 1, {0}, ToEnd, ps({1}), {0}, {"1"}, {}},
        {"single row: up", 1, {0}, Up, ps({1}), {0}, {"1"}, {}},
        {"no selection: to top", 3, {}, ToTop, ps({1, 2, 3}), {}, {"1", "2", "3"}, {}},
        {"no selection: up", 3, {}, Up, ps({1, 2, 3}), {}, {"1", "2", "3"}, {}},
        {"no selection: to end", 3, {}, ToEnd, ps({1, 2, 3}), {}, {"1", "2", "3"}, {}},
        {"no selection: down", 3, {}, Down, ps({1, 2, 3}), {}, {"1", "2", "3"}, {}},
        {"no selection: delete selected", 3, {}, DeleteSelected, ps({1, 2, 3}), {}, {"1", "2", "3"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tab for each case, so labels, messages and previewCleared start at zero.
        Tab t(c.rows, c.selected);
        PageTab::Behaviour& tab = *t.tab;
        switch (c.op) {
        case Blank: tab.PushButton2_Action(); break;
        case DeleteAll: tab.PushButton3_Action(); break;
        case DeleteSelected: tab.PushButton4_Action(); break;
        case ToTop: tab.PushButton5_Action(); break;
        case Up: tab.PushButton6_Action(); break;
        case ToEnd: tab.PushButton7_Action(); break;
        case Down: tab.PushButton8_Action(); break;
        }
        EXPECT_EQ(t.names(), c.names);
        EXPECT_EQ(t.selected(), c.marks);
        EXPECT_EQ(t.numbers(), c.numbers);
        EXPECT_EQ(t.labels, c.labels);
        // Moves and deletes take whole rows, so no row's path, page or count may end up under
        // another name.
        EXPECT_TRUE(t.rowsIntact());
        // Only deleting all rows clears the preview name.
        EXPECT_EQ(t.previewCleared, c.op == DeleteAll ? 1 : 0);
    }
}

TEST(PageTabEditing, MovedRowsKeepTheirNumbersUntilTheNextRenumbering)
{
    Tab t(3, {2});
    // Moving to the top keeps the numbers "3","1","2". The next renumbering comes from the blank
    // page.
    t.tab->PushButton5_Action();
    EXPECT_EQ(t.numbers(), (QStringList{"3", "1", "2"}));
    // Row 0 is unmarked so that the blank page goes at the end and not after a selected row.
    t.marks.setSelected(0, false);
    t.tab->PushButton2_Action();
    EXPECT_EQ(t.names(), ps({3, 1, 2, 0}));
    EXPECT_EQ(t.numbers(), (QStringList{"1", "2", "3", "4"}));
}

TEST(PageTabEditing, DraggedRowsMoveWholeAndKeepTheirMarks)
{
    struct Case {
        const char* what;
        std::vector<int> rows;
        // An insertion index into the list as it was before the drag, so 5 on five rows means the
        // end, and 2 or 3 for row 2 leaves it in place.
        int before;
        QStringList names;
    };
    const Case cases[] = {
        {"one row up", {3}, 1, ps({1, 4, 2, 3, 5})},
        {"one row to the top", {4}, 0, ps({5, 1, 2, 3, 4})},
        {"one row to the end", {0}, 5, ps({2, 3, 4, 5, 1})},
        {"one row down", {1}, 4, ps({1, 3, 4, 2, 5})},
        {"onto itself", {2}, 2, ps({1, 2, 3, 4, 5})},
        {"just below itself", {2}, 3, ps({1, 2, 3, 4, 5})},
        {"two rows apart, to the top", {1, 3}, 0, ps({2, 4, 1, 3, 5})},
        {"two rows apart, to the end", {0, 2}, 5, ps({2, 4, 5, 1, 3})},
        {"two rows into their middle", {0, 4}, 2, ps({2, 1, 5, 3, 4})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tab t(5);
        for (int r : c.rows)
            t.marks.setSelected(r, true);
        t.tab->dragRows(c.rows, c.before);
        EXPECT_EQ(t.names(), c.names);
        EXPECT_TRUE(t.rowsIntact());
        EXPECT_TRUE(t.labels.isEmpty());
        // The numbers travel with the rows: nothing renumbers.
        for (int r = 0; r < t.list.rowCount(); ++r)
            EXPECT_EQ(t.list.cell(r, 0), t.list.cell(r, 1).mid(1));
        // The marks went with the dragged rows.
        std::vector<int> expected;
        // The expected marks are the new positions of the dragged rows' names, in ascending row
        // order.
        for (int r = 0; r < 5; ++r)
            for (int d : c.rows)
                if (c.names[r] == QStringLiteral("p%1").arg(d + 1))
                    expected.push_back(r);
        EXPECT_EQ(t.selected(), expected);
    }
}

TEST(PageTabImport, DropWithAnUnsupportedFileInTheMiddle)
{
    Tab t(1);
    // The refused b.psd yields one message and the drop carries on: a.pdf gives two rows and c.png
    // one, so four rows in all.
    t.tab->ListBox1_DropObject({t.file("a.pdf"), t.file("b.psd"), t.file("c.png")});
    EXPECT_EQ(t.messages, QStringList{QStringLiteral("このタイプのファイルには対応していません。\nb.psd")});
    EXPECT_EQ(t.names(), (QStringList{"p1", "a.pdf", "a.pdf", "c.png"}));
    EXPECT_EQ(t.numbers(), (QStringList{"1", "2", "3", "4"}));
    // The label is written once, after the whole drop.
    EXPECT_EQ(t.labels, QStringList{QStringLiteral("登録頁数：4")});
}

TEST(PageTabImport, DropStopsAtAFailingFileNamesItAndKeepsTheLabelTrue)
{
    Tab t;
    const QString bad = t.file("bad.pdf");
    t.failing.insert(bad);
    // Import stops at bad.pdf, so c.png and the missing file are never tried. Only bad.pdf is
    // named, and the label still counts the two rows that went in.
    t.tab->ListBox1_DropObject({t.file("a.pdf"), bad, t.file("c.png"), t.dir.filePath("missing.pdf")});
    EXPECT_EQ(t.names(), (QStringList{"a.pdf", "a.pdf"}));
    EXPECT_EQ(t.numbers(), (QStringList{"1", "2"}));
    ASSERT_EQ(t.messages.size(), 1);
    EXPECT_TRUE(t.messages[0].contains("bad.pdf"));
    EXPECT_EQ(t.labels, QStringList{QStringLiteral("登録頁数：2")});
}

TEST(PageTabImport, DropWhoseFirstItemIsNoFileDoesNothing)
{
    Tab t(2);
    // An empty first item makes the whole drop do nothing, even with a real file after it. An
    // empty drop does nothing too, and neither writes the label.
    t.tab->ListBox1_DropObject({QString(), t.file("a.pdf")});
    t.tab->ListBox1_DropObject({});
    EXPECT_EQ(t.list.rowCount(), 2);
    EXPECT_TRUE(t.labels.isEmpty());
}

TEST(PageTabImport, ImportByDialog)
{
    Tab t(1);
    t.chosen.clear();  // Cancel
    // A cancelled dialog adds nothing and leaves the label alone.
    t.tab->PushButton1_Action();
    EXPECT_EQ(t.list.rowCount(), 1);
    EXPECT_TRUE(t.labels.isEmpty());

    t.chosen = t.file("two.ai");
    // .ai goes through the PDF counter, so two.ai adds two rows.
    t.tab->PushButton1_Action();
    EXPECT_EQ(t.names(), (QStringList{"p1", "two.ai", "two.ai"}));
    EXPECT_EQ(t.labels, QStringList{QStringLiteral("登録頁数：3")});

    // A folder: the operator is told which, nothing is lost, the label is redone.
    ASSERT_TRUE(QDir(t.dir.path()).mkdir("Folder.pdf"));
    t.chosen = t.dir.filePath("Folder.pdf");
    t.tab->PushButton1_Action();
    EXPECT_EQ(t.list.rowCount(), 3);
    ASSERT_EQ(t.messages.size(), 1);
    EXPECT_TRUE(t.messages[0].contains("Folder.pdf"));
    // The folder adds no row, but the label is still written a second time.
    EXPECT_EQ(t.labels.size(), 2);
}

TEST(PreviewBox, FitsAndCentresInThePreviewFrame)
{
    // These cases fit the picture into a frame at (326, 55) that is 280 wide and 396 high, keeping
    // its shape and centring it. For example, 560×396 halves to 280×198, and y = 55 + (396 − 198)
    // / 2 = 154.
    EXPECT_EQ(previewBox(QSize(560, 792)), QRect(326, 55, 280, 396));
    EXPECT_EQ(previewBox(QSize(280, 396)), QRect(326, 55, 280, 396));
    EXPECT_EQ(previewBox(QSize(560, 396)), QRect(326, 154, 280, 198));
    // The scale is single precision: an A4 page stays one pixel inside.
    EXPECT_EQ(previewBox(QSize(595, 842)), QRect(326, 55, 279, 395));
    EXPECT_EQ(previewBox(QSize(842, 595)), QRect(326, 154, 279, 197));
    // 100×100 scales by 2.8 to 279, and y = 55 + (396 − 279) / 2 = 113.5, which becomes 113.
    EXPECT_EQ(previewBox(QSize(100, 100)), QRect(326, 113, 279, 279));
    EXPECT_EQ(previewBox(QSize(128, 128)), QRect(326, 113, 280, 280));
    EXPECT_EQ(previewBox(QSize(1, 1)), QRect(326, 113, 280, 280));
    EXPECT_EQ(previewBox(QSize(1000, 100)), QRect(326, 239, 280, 28));
    // 100×1000 scales to 39×395, and x = 326 + (280 − 39) / 2 = 446.5, which becomes 446.
    EXPECT_EQ(previewBox(QSize(100, 1000)), QRect(446, 55, 39, 395));
    // A picture without width or height has no box (and divides by nothing).
    for (const QSize empty : {QSize(0, 0), QSize(0, 842), QSize(595, 0), QSize(-1, 10)})
        EXPECT_TRUE(previewBox(empty).isEmpty()) << empty.width() << " × " << empty.height();
}

TEST(Pictures, AreOpenedOnceAndShared)
{
    Pictures pictures;
    // Each of the five names gives a picture that is not null.
    for (const char* name : {"quillora", "NoImage", "INDDDOC", "icon32", "icon48"})
        EXPECT_FALSE(pictures.get(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_EQ(pictures.icon32().size(), QSize(32, 32));
    EXPECT_EQ(pictures.icon48().size(), QSize(48, 48));
    // Asking twice gives the same cached pixmap, not a second load.
    EXPECT_EQ(pictures.quillora().cacheKey(), pictures.quillora().cacheKey());
    // Five loads for five names, even with the repeated quillora() calls and the icon accessors,
    // so each picture is read only once.
    EXPECT_EQ(pictures.loads(), 5);
}

TEST(Pictures, AMissingPictureIsTriedAgain)
{
    // A folder that does not exist, so every picture fails to load.
    Pictures pictures(QStringLiteral("/nonexistent/folder"));
    EXPECT_TRUE(pictures.quillora().isNull());
    EXPECT_TRUE(pictures.quillora().isNull());
    // A null result is not kept: each request tries the load again, so two requests give two
    // loads.
    EXPECT_EQ(pictures.loads(), 2);
}
