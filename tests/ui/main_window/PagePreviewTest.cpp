// The page preview's decision without a window: which picture and which two
// label texts a row gives, through stand-in sources that record what was
// asked of them.

// The case tables below are laid out by hand, one case to a row; the
// formatter would put every value of a long row on a line of its own.
// clang-format off

#include "ui/main_window/PagePreview.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quillora;
using B = PreviewShown::Backdrop;

namespace {

// How a stand-in source answers.
enum class Answer { Picture, NoPicture, ZeroWidth, Throws };

struct Sources {
    QStringList calls;
    Answer answer = Answer::Picture;
    bool exists = true;

    PreviewPicture answered(QSize size) const
    {
        switch (answer) {
        case Answer::Picture:
            return {QImage(size, QImage::Format_RGB32), size, {}};
        case Answer::NoPicture:
            return {};
        case Answer::ZeroWidth:
            return {QImage(4, 4, QImage::Format_RGB32), QSize(0, 842), {}};
        case Answer::Throws:
            throw std::runtime_error("unreadable");
        }
        return {};
    }

    PreviewSources get()
    {
        PreviewSources s;
        s.exists = [this](const QString& p) {
            calls << "exists " + p;
            return exists;
        };
        s.readImage = [this](const QString& p) {
            calls << "image " + p;
            return answered(QSize(100, 50));
        };
        s.renderPdf = [this](const QString& p, int page) {
            calls << QStringLiteral("pdf %1 %2").arg(p).arg(page);
            return answered(QSize(595, 842));
        };
        s.renderEps = [this](const QString& p) {
            calls << "eps " + p;
            return answered(QSize(144, 72));
        };
        return s;
    }
};

PageEntry row(const QString& path, const QString& page = QStringLiteral("1"))
{
    PageEntry e;
    e.cells = {QStringLiteral("0001"), path.section(QLatin1Char('/'), -1), path, page, QStringLiteral("3")};
    return e;
}

PageEntry blankRow()
{
    PageEntry e;
    e.cells[0] = QStringLiteral("0002");
    e.cells[1] = blankPageName();
    return e;
}

const QString A4 = QStringLiteral("Width 209.9mm Height 297.04mm");

}  // namespace

TEST(PagePreview, WhatEachRowShows)
{
    struct Case {
        const char* what;
        PageEntry entry;
        Answer answer;
        bool exists;
        B backdrop;
        QString name, size;
        QStringList calls;
    };
    const QString none = noPreviewText();
    const Case cases[] = {
        {"PDF in mixed case, page of cell 3", row("/j/PAGE.Pdf", "2"), Answer::Picture, true, B::Picture, "PAGE.Pdf", A4,
         {"exists /j/PAGE.Pdf", "pdf /j/PAGE.Pdf 2"}},
        {"Illustrator", row("/j/art.ai", "3.9"), Answer::Picture, true, B::Picture, "art.ai", A4,
         {"exists /j/art.ai", "pdf /j/art.ai 3"}},
        {"JPEG in capitals", row("/j/photo.JPEG"), Answer::Picture, true, B::Picture, "photo.JPEG",
         "Width 35.28mm Height 17.64mm", {"exists /j/photo.JPEG", "image /j/photo.JPEG"}},
        {"a file named png", row("/j/png"), Answer::Picture, true, B::Picture, "png", "Width 35.28mm Height 17.64mm",
         {"exists /j/png", "image /j/png"}},
        {"EPS through its page", row("/j/logo.Eps"), Answer::Picture, true, B::Picture, "logo.Eps",
         "Width 50.8mm Height 25.4mm", {"exists /j/logo.Eps", "eps /j/logo.Eps"}},
        {"InDesign", row("/j/doc.indd"), Answer::Picture, true, B::INDDDOC, "doc.indd", "", {"exists /j/doc.indd"}},
        {"double extension", row("/j/archive.tar.gz"), Answer::Picture, true, B::NoImage, "archive.tar.gz", "", {}},
        {"name ending in a dot", row("/j/scan."), Answer::Picture, true, B::NoImage, "scan.", "", {}},
        {"name without a dot", row("/j/README"), Answer::Picture, true, B::NoImage, "README", "", {}},
        {"a folder path", row("/j/"), Answer::Picture, true, B::NoImage, "", "", {}},
        {"blank page", blankRow(), Answer::Picture, true, B::NoImage, "白ページ", "", {}},
        // An image the reader cannot make anything of, and one whose reading fails.
        {"unreadable image", row("/j/bad.png"), Answer::NoPicture, true, B::NoImage, "bad.png", "",
         {"exists /j/bad.png", "image /j/bad.png"}},
        {"image reading fails", row("/j/bad.tif"), Answer::Throws, true, B::Keep, "bad.tif", none,
         {"exists /j/bad.tif", "image /j/bad.tif"}},
        {"image of no width", row("/j/flat.gif"), Answer::ZeroWidth, true, B::NoImage, "flat.gif", "",
         {"exists /j/flat.gif", "image /j/flat.gif"}},
        // Files gone since they were listed, of every kind: nothing is
        // opened, and the operator is told by name (the message below).
        {"moved image", row("/j/gone.bmp"), Answer::Picture, false, B::NoImage, "gone.bmp", none, {"exists /j/gone.bmp"}},
        {"moved EPS", row("/j/gone.eps"), Answer::Picture, false, B::NoImage, "gone.eps", none, {"exists /j/gone.eps"}},
        {"moved InDesign", row("/j/gone.indd"), Answer::Picture, false, B::NoImage, "gone.indd", none,
         {"exists /j/gone.indd"}},
        {"moved PDF", row("/j/gone.pdf", "9"), Answer::Picture, false, B::NoImage, "gone.pdf", none,
         {"exists /j/gone.pdf"}},
        // A PDF that is there but yields no page: the engine says why.
        {"PDF without a picture", row("/j/bad.pdf", "9"), Answer::NoPicture, true, B::NoImage, "bad.pdf", none,
         {"exists /j/bad.pdf", "pdf /j/bad.pdf 9"}},
        {"PDF render fails", row("/j/bad.pdf"), Answer::Throws, true, B::NoImage, "bad.pdf", none,
         {"exists /j/bad.pdf", "pdf /j/bad.pdf 1"}},
        {"PDF page of no width", row("/j/flat.pdf"), Answer::ZeroWidth, true, B::NoImage, "flat.pdf", none,
         {"exists /j/flat.pdf", "pdf /j/flat.pdf 1"}},
        {"EPS conversion fails", row("/j/bad.eps"), Answer::NoPicture, true, B::NoImage, "bad.eps", none,
         {"exists /j/bad.eps", "eps /j/bad.eps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sources s;
        s.answer = c.answer;
        s.exists = c.exists;
        PreviewShown shown;
        EXPECT_NO_THROW(shown = preview(c.entry, s.get()));
        EXPECT_EQ(shown.backdrop, c.backdrop);
        EXPECT_EQ(shown.fileName, c.name);
        EXPECT_EQ(shown.sizeText, c.size);
        EXPECT_EQ(s.calls, c.calls);
        EXPECT_EQ(shown.backdrop == B::Picture, !shown.picture.isNull());
        EXPECT_EQ(shown.message, c.exists ? QString() : QStringLiteral("ファイルが見つかりません。\n") + c.name);
    }
}

TEST(PagePreview, RefreshFollowsTheCheckBoxAndTheSelection)
{
    const PageEntry pdf = row("/j/a.pdf");
    struct Case {
        const PageEntry* selected;
        bool on;
        B backdrop;
        QString name, size;
    };
    const Case cases[] = {
        {nullptr, true, B::quillora, "", ""},
        {nullptr, false, B::quillora, "", ""},
        {&pdf, false, B::quillora, "", ""},
        {&pdf, true, B::Picture, "a.pdf", A4},
    };
    for (const Case& c : cases) {
        Sources s;
        const PreviewShown shown = refreshPreview(c.selected, c.on, s.get());
        EXPECT_EQ(shown.backdrop, c.backdrop);
        EXPECT_EQ(shown.fileName, c.name);
        EXPECT_EQ(shown.sizeText, c.size);
        // Nothing is read while the logo shows.
        EXPECT_EQ(s.calls.isEmpty(), c.backdrop == B::quillora);
    }
}

TEST(PagePreview, PreviousAndNextRow)
{
    struct Case {
        int s, n, previous, next;
    };
    const Case cases[] = {
        {-1, 0, -1, -1},  // empty list: both do nothing
        {-1, 3, -1, 0},   // nothing selected: next takes the first row
        {0, 3, -1, 1},    // first row
        {1, 3, 0, 2},
        {2, 3, 1, -1},    // last row
        {0, 1, -1, -1},   // the only row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(previousRow(c.s, c.n), c.previous) << c.s << " of " << c.n;
        EXPECT_EQ(nextRow(c.s, c.n), c.next) << c.s << " of " << c.n;
    }
}

TEST(PagePreview, PointsToMillimetres)
{
    const std::pair<const char*, const char*> cases[] = {
        {"595", "209.9"}, {"842", "297.04"}, {"612", "215.9"}, {"72", "25.4"}, {"720", "254"},
        {"0", "0"},       {"1", "0.35"},     {"", "0"},        {"abc", "0"},  {"2834.65", "1000"},
    };
    for (const auto& [points, mm] : cases)
        EXPECT_EQ(tani::pixl(QString::fromLatin1(points)), QString::fromLatin1(mm)) << points;
    EXPECT_EQ(sizeText(QSize(595, 842)), A4);
    // An image placed at 300 ppi: its points are fractions.
    EXPECT_EQ(sizeText(QSizeF(1200 * 72.0 / 300, 1805 * 72.0 / 300)), QStringLiteral("Width 101.6mm Height 152.82mm"));
}

TEST(PagePreview, TheSizeLabelReadsTheSizeOnTheSheet)
{
    // A picture whose size on the sheet is given reads that, not its pixels.
    Sources s;
    PreviewSources sources = s.get();
    sources.readImage = [](const QString&) {
        return PreviewPicture{QImage(1200, 1800, QImage::Format_RGB32), QSize(1200, 1800), QSizeF(288, 432)};
    };
    const PreviewShown shown = preview(row("/j/photo300.jpg"), sources);
    EXPECT_EQ(shown.sizeText, QStringLiteral("Width 101.6mm Height 152.4mm"));
    EXPECT_EQ(shown.picture.size, QSize(1200, 1800));  // the fit still reads the pixels
}
// clang-format on
