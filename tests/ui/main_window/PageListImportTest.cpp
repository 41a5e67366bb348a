// The page-list import: file kinds by name, rows per page, numbering, and
// what happens to files that cannot be imported.

#include "ui/main_window/PDFAnalyze.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::PDFAnalyze;
using quillora::PageList;

namespace {

struct Fakes {
    int pdfPages = 3;
    int inddPages = 2;
    QStringList pdfCalls, inddCalls, messages;
    bool pdfThrows = false;

    // The lambdas capture this, so a Fakes must outlive the ImportServices it returns. The fixture
    // keeps fakes as a member for that reason.
    ImportServices services()
    {
        ImportServices s;
        s.pdfPageCount = [this](const QString& p) {
            pdfCalls.append(p);
            // Lets a test check that an exception from the counter passes out of the import
            // untouched.
            if (pdfThrows)
                throw std::runtime_error("engine failure");
            return pdfPages;
        };
        s.inddPageCount = [this](const QString& p) {
            inddCalls.append(p);
            return inddPages;
        };
        s.message = [this](const QString& m) { messages.append(m); };
        return s;
    }
};

// Each test gets a new temporary folder, new fakes and an empty page list.
class ImportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Fakes fakes;
    PageList list;

    // A file of that name with contents that are no PDF at all: the name
    // alone must decide.
    QString file(const QString& name)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a real file of any kind");
        return p;
    }
    // Gathers one column's cell from every row, top to bottom.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out.append(list.cell(r, c));
        return out;
    }
    // The earlier rows all carry the number "9" and the names old0, old1 and so on, so any
    // renumbering or reordering shows.
    void addRows(int n)
    {
        for (int i = 0; i < n; ++i)
            list.addRow({QStringLiteral("9"), QStringLiteral("old%1").arg(i)});
    }
};

}  // namespace

// The kind comes from the text after the last dot. The name "pdf" has no dot and counts as a PDF
// because the whole name becomes the type, while "README" is treated the same way and is
// unsupported.
TEST(FileKind, IsTakenFromTheLastDotOfTheNameIgnoringCase)
{
    struct Case {
        const char* name;
        SourceKind kind;
    };
    const Case cases[] = {
        {"a.pdf", SourceKind::PdfOrIllustrator},     {"a.PDF", SourceKind::PdfOrIllustrator},
        {"a.Pdf", SourceKind::PdfOrIllustrator},     {"art.Ai", SourceKind::PdfOrIllustrator},
        {"pdf", SourceKind::PdfOrIllustrator},       {"doc.indd", SourceKind::InDesign},
        {"DOC.INDD", SourceKind::InDesign},          {".eps", SourceKind::SinglePage},
        {"x.JPEG", SourceKind::SinglePage},          {"x.jpg", SourceKind::SinglePage},
        {"x.Tif", SourceKind::SinglePage},           {"x.tiff", SourceKind::SinglePage},
        {"x.png", SourceKind::SinglePage},           {"x.GIF", SourceKind::SinglePage},
        {"x.bmp", SourceKind::SinglePage},           {"scan.pdf.jpg", SourceKind::SinglePage},
        {"archive.tar.gz", SourceKind::Unsupported}, {"photo.psd", SourceKind::Unsupported},
        {"notes.", SourceKind::Unsupported},         {"README", SourceKind::Unsupported},
        {"x.pdf ", SourceKind::Unsupported},  // nothing is trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(sourceKind(QString::fromUtf8(c.name)), c.kind) << c.name;
    // fileType returns the text after the last dot, the whole name when there is no dot, and an
    // empty string when the name ends with a dot.
    EXPECT_EQ(fileType("archive.tar.gz"), "gz");
    EXPECT_EQ(fileType("pdf"), "pdf");
    EXPECT_EQ(fileType("notes."), "");
}

TEST_F(ImportTest, MultiPagePdfGivesOneRowPerPage)
{
    const QString path = file("Brochure.PDF");
    pdflist(list, path, fakes.services());
    // Column 2 holds the absolute path with native separators, and this is also the path the
    // counter receives.
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(1), (QStringList{"Brochure.PDF", "Brochure.PDF", "Brochure.PDF"}));
    EXPECT_EQ(column(2), (QStringList{native, native, native}));
    // Column 3 is the page within the file, and column 4 is the file's page count, repeated on
    // each of its rows.
    EXPECT_EQ(column(3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(4), (QStringList{"3", "3", "3"}));
    EXPECT_EQ(fakes.pdfCalls, QStringList{native});
    EXPECT_TRUE(fakes.messages.isEmpty());
}

TEST_F(ImportTest, NumberingPadsToTheDigitsOfTheRowCount)
{
    struct Case {
        int before, pages;
        QString first, last;
    };
    // The width of the numbers is the number of digits in the final row count. 8 + 3 = 11 rows
    // gives "01" to "11", 995 + 5 = 1000 rows gives "0001" to "1000", and 0 + 9 gives plain "1" to
    // "9".
    const Case cases[] = {{0, 9, "1", "9"}, {8, 3, "01", "11"}, {0, 120, "001", "120"}, {995, 5, "0001", "1000"}};
    for (const auto& c : cases) {
        // The list is cleared for each case so that the row count starts from that case's before
        // value, and a.pdf is simply written again.
        list.clear();
        addRows(c.before);
        fakes.pdfPages = c.pages;
        pdflist(list, file("a.pdf"), fakes.services());
        ASSERT_EQ(list.rowCount(), c.before + c.pages);
        EXPECT_EQ(list.cell(0, 0), c.first);
        EXPECT_EQ(list.cell(list.rowCount() - 1, 0), c.last);
        // The earlier rows are renumbered too and keep their contents.
        if (c.before > 0) {
            // old0 is still at row 0, which shows that the new pages go after the existing rows.
            EXPECT_EQ(list.cell(0, 1), "old0");
        }
    }
}

TEST_F(ImportTest, OnePageKindsAndIllustratorAndInDesign)
{
    // These are single-page kinds, so each adds one row with page "1" and count "1" and never
    // reaches a counter.
    for (const char* name : {"a.eps", "b.JPG", "c.jpeg", "d.TIF", "e.tiff", "f.png", "g.gif", "h.Bmp", "scan.jpg"})
        pdflist(list, file(QString::fromLatin1(name)), fakes.services());
    EXPECT_EQ(list.rowCount(), 9);
    EXPECT_TRUE(fakes.pdfCalls.isEmpty());  // pictures are never opened
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(list.cell(r, 3), "1");
        EXPECT_EQ(list.cell(r, 4), "1");
    }
    pdflist(list, file("art.ai"), fakes.services());
    pdflist(list, file("book.Indd"), fakes.services());
    // art.ai goes through the PDF counter (3 pages) and book.Indd through the InDesign counter (2
    // pages), which makes 14 rows.
    EXPECT_EQ(list.rowCount(), 9 + 3 + 2);
    EXPECT_EQ(fakes.pdfCalls.size(), 1);
    EXPECT_EQ(fakes.inddCalls.size(), 1);
    EXPECT_EQ(list.cell(13, 1), "book.Indd");
    EXPECT_EQ(list.cell(13, 3), "2");
    // Fourteen rows have two digits, so the first row now reads "01".
    EXPECT_EQ(list.cell(0, 0), "01");
}

TEST_F(ImportTest, UnsupportedTypeIsRefusedWithTheMessageAndTheListRenumbered)
{
    addRows(3);  // all numbered "9"
    // Refused by name before any counter is asked, and the operator is told with the file name on
    // the second line.
    pdflist(list, file("photo.psd"), fakes.services());
    EXPECT_EQ(fakes.messages, QStringList{QStringLiteral("このタイプのファイルには対応していません。\nphoto.psd")});
    EXPECT_EQ(list.rowCount(), 3);
    // No row is added, yet the existing rows are renumbered from "9" to 1..3, unlike the raised
    // failures further down.
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
}

TEST_F(ImportTest, InDesignDocumentWithoutPagesIsReportedNotIgnored)
{
    fakes.inddPages = 0;
    pdflist(list, file("empty.indd"), fakes.services());
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(fakes.messages.size(), 1);
    EXPECT_TRUE(fakes.messages[0].contains("empty.indd"));
    // A PDF that counts 0 was already reported by the engine: no second message.
    fakes.pdfPages = 0;
    pdflist(list, file("empty.pdf"), fakes.services());
    EXPECT_EQ(fakes.messages.size(), 1);
}

TEST_F(ImportTest, AbsurdInDesignPageCountIsRefusedByName)
{
    // Damaged metadata can claim billions of pages: refused, nothing added.
    fakes.inddPages = 2000000000;
    try {
        pdflist(list, file("broken.indd"), fakes.services());
        ADD_FAILURE() << "no error for an absurd page count";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.fileName(), "broken.indd");
    }
    EXPECT_EQ(list.rowCount(), 0);
    // A count of 9999 is still accepted, and it adds one row for each page.
    fakes.inddPages = 9999;  // the largest document InDesign makes still imports
    pdflist(list, file("big.indd"), fakes.services());
    EXPECT_EQ(list.rowCount(), 9999);
}

TEST_F(ImportTest, FilesThatCannotBeImportedRaiseNamingTheFileAndAddNothing)
{
    addRows(2);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    // A name whose bytes were not UTF-8 holds replacement characters: it is
    // not called missing, it is called unreadable.
    const QString unreadable = dir.filePath(QString("na") + QChar::ReplacementCharacter + "me.pdf");
    // The cases are a folder with a PDF name, a missing PDF, a missing picture, an empty path, and
    // a name that holds a replacement character.
    const QString cases[] = {dir.filePath("folder.pdf"), dir.filePath("gone.pdf"), dir.filePath("gone.png"), QString(),
                             unreadable};
    for (const QString& path : cases) {
        try {
            pdflist(list, path, fakes.services());
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const ImportError& e) {
            // The error names what QFileInfo gives as the file name, which is empty for the empty
            // path.
            EXPECT_EQ(e.fileName(), QFileInfo(path).fileName());
            EXPECT_FALSE(e.reason().isEmpty());
            // Only the unreadable name is explained in terms of UTF-8. Every other reason must be
            // non-empty and say nothing about UTF-8.
            EXPECT_EQ(e.reason().contains("UTF-8"), path == unreadable) << e.reason().toStdString();
        }
    }
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(column(0), (QStringList{"9", "9"}));  // not renumbered
    // Every path is turned away before any page is counted, so the PDF counter never runs.
    EXPECT_TRUE(fakes.pdfCalls.isEmpty());
}

TEST_F(ImportTest, CounterFailurePassesUpWithNoRowAdded)
{
    fakes.pdfThrows = true;
    // The counter's std::runtime_error is not wrapped in ImportError, and no partial rows are left
    // behind.
    EXPECT_THROW(pdflist(list, file("a.pdf"), fakes.services()), std::runtime_error);
    EXPECT_EQ(list.rowCount(), 0);
}
