/*
 * Tests how a pictogram is chosen for each cell from the layout index and the turned, rotary fold,
 * left binding and foot closed settings, how those settings are read from a session's form and
 * page rotation, and how the Pictograms store loads, keeps and retries picture files. A helper
 * turns a run of cell numbers into one space-separated string of names, so a whole table row can
 * be compared in one step. Further tests check that InfoZu insets the chosen picture inside its
 * cell and draws nothing without room or a file. The last tests check the artwork: each head band
 * faces the side its letter names, and the committed pictures match the generator within a
 * tolerance.
 */
#include "geometry/diagram/Pictograms.h"
#include "tools/pictograms/PictogramArt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillora::ZumenSakusei;

namespace {

// Covers cell numbers first through last inclusive and writes "-" where choosePictogram gives no
// value; for example, layout 1, not turned, with left binding gives "- p4 p1" for cells 0 to 2.
std::string names(const PictogramInputs& in, std::int64_t first, std::int64_t last)
{
    std::string out;
    for (std::int64_t n = first; n <= last; ++n) {
        const auto id = choosePictogram(in, n);
        if (!out.empty())
            out += ' ';
        out += id ? pictogramName(*id).toStdString() : "-";
    }
    return out;
}

}  // namespace

TEST(PictogramChoice, WholeTable)
{
    // layout, turned, rotary fold, left binding, foot closed -> cells 0 .. 9
    // (cells 0 and 9 never have a picture in a grid layout).
    struct Row {
        // The fields follow the order of PictogramInputs, so each row can be brace-initialised
        // into it below.
        int layout;
        bool turned, rotary, left, foot;
        const char* cells;
    };
    // Rows with the same layout and result but different flags show which inputs are ignored:
    // layouts 1 and 2 ignore rotary, left and foot when turned, and turned layout 3 depends on
    // rotary alone.
    const std::vector<Row> rows{
        {1, true, false, false, false, "- l4 l1 - - - - - - -"},
        {1, true, true, true, true, "- l4 l1 - - - - - - -"},
        {1, false, false, false, true, "- p1 p4 - - - - - - -"},
        {1, false, true, false, false, "- p1 p4 - - - - - - -"},
        {1, false, false, true, false, "- p4 p1 - - - - - - -"},
        {1, false, true, true, true, "- p4 p1 - - - - - - -"},
        {2, true, false, true, true, "- l8 r5 l1 r4 - - - - -"},
        {2, true, true, false, false, "- l8 r5 l1 r4 - - - - -"},
        {2, false, false, false, false, "- n4 p1 n5 p8 - - - - -"},
        {2, false, true, false, true, "- p1 n4 p8 n5 - - - - -"},
        {2, false, false, true, false, "- n5 p8 n4 p1 - - - - -"},
        {2, false, true, true, true, "- p8 n5 p1 n4 - - - - -"},
        {3, true, false, true, true, "- l16 r9 l1 r8 l4 r5 l13 r12 -"},
        {3, true, false, false, false, "- l16 r9 l1 r8 l4 r5 l13 r12 -"},
        {3, true, true, true, true, "- l4 r5 l13 r12 l16 r9 l1 r8 -"},
        {3, true, true, false, false, "- l4 r5 l13 r12 l16 r9 l1 r8 -"},
        {3, false, false, false, false, "- n12 p13 n5 p4 n8 p1 n9 p16 -"},
        {3, false, false, false, true, "- p1 n8 p16 n9 p13 n12 p4 n5 -"},
        {3, false, false, true, false, "- n5 p4 n12 p13 n9 p16 n8 p1 -"},
        {3, false, false, true, true, "- p16 n9 p1 n8 p4 n5 p13 n12 -"},
        {3, false, true, false, false, "- n8 p1 n9 p16 n12 p13 n5 p4 -"},
        {3, false, true, false, true, "- p13 n12 p4 n5 p1 n8 p16 n9 -"},
        {3, false, true, true, false, "- n9 p16 n8 p1 n5 p4 n12 p13 -"},
        {3, false, true, true, true, "- p4 n5 p13 n12 p16 n9 p1 n8 -"},
        // Folded panels: the typed page number, always upright.
        {4, true, true, false, false, "- p1 p2 p3 p4 p5 p6 - - -"},
        {4, false, false, true, true, "- p1 p2 p3 p4 p5 p6 - - -"},
        {5, true, false, false, true, "- p1 p2 p3 p4 p5 p6 p7 p8 -"},
        {5, false, true, true, false, "- p1 p2 p3 p4 p5 p6 p7 p8 -"},
        // No layout, or an index outside the menu.
        {0, false, false, true, true, "- - - - - - - - - -"},
        {6, false, false, true, true, "- - - - - - - - - -"},
        {-1, true, false, true, true, "- - - - - - - - - -"},
    };
    for (const Row& r : rows) {
        // Aggregate initialisation depends on the members of PictogramInputs being declared as
        // layout, turned, rotary, left, foot.
        const PictogramInputs in{r.layout, r.turned, r.rotary, r.left, r.foot};
        EXPECT_EQ(names(in, 0, 9), r.cells) << "layout " << r.layout << " turned " << r.turned << " rotary " << r.rotary
                                            << " left " << r.left << " foot " << r.foot;
    }
    // Negative and far-off numbers choose nothing either.
    EXPECT_FALSE(choosePictogram({3, false, false, true, true}, -1));
    // 2 to the 40th lies far past any cell, so it checks that a large 64-bit number selects
    // nothing rather than landing on a real cell.
    EXPECT_FALSE(choosePictogram({5, false, false, true, true}, std::int64_t(1) << 40));
}

TEST(PictogramChoice, ReadsTheSessionAsItStands)
{
    quillora::Session s;
    s.form.setIndex("ruvuvora", 2);
    // With layout 2, this yields the same names as the turned rows of the table.
    s.zumen.RotatePage = 1;  // any value other than 0 counts as turned
    EXPECT_EQ(names(pictogramInputs(s), 1, 4), "l8 r5 l1 r4");
    s.zumen.RotatePage = 0;
    s.form.setChecked("Tenbukuro", true);
    // With these two fields checked, the result matches the table row for layout 2 with rotary,
    // left binding and foot closed all false.
    s.form.setChecked("Migitoji", true);
    // Disabled controls still count.
    s.form.setEnabled("Hidaritoji", false);
    s.form.setEnabled("Migitoji", false);
    s.form.setEnabled("Chibukuro", false);
    s.form.setEnabled("Tenbukuro", false);
    EXPECT_EQ(names(pictogramInputs(s), 1, 4), "n4 p1 n5 p8");
    s.form.setIndex("ruvuvora", 3);
    s.form.setChecked("RintenOri", true);  // disabled at start, still read
    s.form.setChecked("Chibukuro", true);
    // The field reads as disabled, yet its checked state still gives rotary true, which matches
    // the layout 3 row with rotary and foot true and left false.
    EXPECT_FALSE(s.form.enabled("RintenOri"));
    EXPECT_EQ(names(pictogramInputs(s), 1, 8), "p13 n12 p4 n5 p1 n8 p16 n9");
}

TEST(PictogramNames, TwentyFiveDistinctFiles)
{
    std::vector<std::string> seen;
    for (Pictogram id : allPictograms()) {
        const QString name = pictogramName(id);
        // Each name is rebuilt from its letter and number, so the name functions cannot disagree.
        EXPECT_EQ(name, QString(QChar(pictogramLetter(id))) + QString::number(pictogramNumber(id)));
        seen.push_back(name.toStdString());
    }
    std::sort(seen.begin(), seen.end());
    // After sorting, std::unique returns end only when no two names are equal.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 25u);
}

TEST(PictogramStore, BuiltInPicturesAreAll400Square)
{
    // A default-constructed store reads the built-in pictures; opens counts reads, one per
    // pictogram here.
    Pictograms store;
    for (Pictogram id : allPictograms()) {
        const QImage img = store.picture(id);
        ASSERT_FALSE(img.isNull()) << pictogramName(id).toStdString();
        EXPECT_EQ(img.size(), QSize(400, 400));
    }
    EXPECT_EQ(store.opens(), 25);
    store.picture(Pictogram::p1);
    EXPECT_EQ(store.opens(), 25);  // kept, not read again
}

TEST(PictogramStore, MissingFileIsSoughtAgainUntilItIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The store looks in an empty temporary directory, so every lookup fails at first.
    Pictograms store(dir.path());
    EXPECT_TRUE(store.picture(Pictogram::n12).isNull());
    EXPECT_TRUE(store.picture(Pictogram::n12).isNull());
    // A failed lookup is not remembered, so the second call reads again and the count reaches 2.
    EXPECT_EQ(store.opens(), 2);
    // A file that is there but is no picture is no picture either.
    QFile junk(QDir(dir.path()).filePath("n12.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // The unreadable file costs one more open (3) and still yields a null image.
    EXPECT_TRUE(store.picture(Pictogram::n12).isNull());
    ASSERT_TRUE(QFile::remove(junk.fileName()));
    ASSERT_TRUE(QFile::copy(":/pictograms/n12.png", junk.fileName()));
    EXPECT_FALSE(store.picture(Pictogram::n12).isNull());
    EXPECT_FALSE(store.picture(Pictogram::n12).isNull());
    // Opens run 2 for the missing file, then 3 for the junk file and 4 for the real copy; the last
    // call is served from the kept picture.
    EXPECT_EQ(store.opens(), 4);
}

TEST(InfoZu, InsetsThePictureAndOpensOnlyWhatItDraws)
{
    quillora::Session s;
    s.form.setIndex("ruvuvora", 1);  // two pages, left binding: p4 p1
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(":/pictograms/p4.png", QDir(dir.path()).filePath("p4.png")));
    Pictograms store(dir.path());
    Drawing d;
    // Arguments are the cell's x, y, width and height, then the cell number; the picture is inset
    // 20 on each side: 100 + 20 = 120 and 160 − 40 = 120.
    InfoZu(s, d, store, 100, 60, 160, 200, 1);
    ASSERT_EQ(d.items.size(), 1u);
    const Primitive& p = d.items[0];
    EXPECT_EQ(p.kind, Primitive::Kind::Picture);
    EXPECT_EQ(p.picture, "p4");
    EXPECT_DOUBLE_EQ(p.x, 120);
    EXPECT_DOUBLE_EQ(p.y, 80);
    EXPECT_DOUBLE_EQ(p.w, 120);
    EXPECT_DOUBLE_EQ(p.h, 160);
    EXPECT_EQ(store.opens(), 1);

    // p1 is missing: nothing is drawn, and the next call looks again.
    InfoZu(s, d, store, 1000, 60, 160, 200, 2);
    // Both calls for the missing p1 read the directory again, so opens goes from 1 to 3 and no
    // item is added.
    InfoZu(s, d, store, 1000, 60, 160, 200, 2);
    EXPECT_EQ(d.items.size(), 1u);
    EXPECT_EQ(store.opens(), 3);

    // Cells without a picture open nothing.
    InfoZu(s, d, store, 0, 0, 160, 200, 0);
    // Layout 1 has no pictogram in cells 0 and 3, so neither call touches the store.
    InfoZu(s, d, store, 0, 0, 160, 200, 3);
    EXPECT_EQ(store.opens(), 3);

    // A cell 40 px or less across leaves no room: nothing is drawn.
    InfoZu(s, d, store, 0, 0, 40, 200, 1);
    // A width of 40 leaves 40 − 40 = 0 for the picture, and a height of 39.5 leaves less than
    // nothing.
    InfoZu(s, d, store, 0, 0, 200, 39.5f, 1);
    EXPECT_EQ(d.items.size(), 1u);

    // Single-precision arguments are widened before the inset.
    Drawing e;
    // Exact equality holds only if each float is widened to double before 20 is added or 40 taken
    // away.
    InfoZu(s, e, store, 0.1f, 0.2f, 100.3f, 100.7f, 1);
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items[0].x, double(0.1f) + 20);
    EXPECT_EQ(e.items[0].h, double(100.7f) - 40);
}

namespace {

// Which side of the picture the head band lies on, found by sampling the
// middle of each edge strip for the band colour.
char headSide(const QImage& img)
{
    // A pixel counts as band colour when each channel differs from it by less than 8.
    const QColor band = quillora::pictogram_art::headBandColour();
    auto isBand = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return std::abs(c.red() - band.red()) < 8 && std::abs(c.green() - band.green()) < 8 &&
               std::abs(c.blue() - band.blue()) < 8;
    };
    std::string sides;
    // The probes sit 40 px in from each edge and 110 px along it; a result of '?' means no side or
    // more than one side matched.
    if (isBand(110, 40))
        sides += 't';
    if (isBand(110, 360))
        sides += 'b';
    if (isBand(40, 110))
        sides += 'l';
    if (isBand(360, 110))
        sides += 'r';
    return sides.size() == 1 ? sides[0] : '?';
}

}  // namespace

TEST(PictogramArt, HeadPointsTheWayTheLayoutHostTurnsThePage)
{
    // Rotation 90 turns a page counter-clockwise (head to the left), -90
    // clockwise (head to the right); l and r stand for 90 and -90.
    Pictograms store;
    for (Pictogram id : allPictograms()) {
        const char letter = pictogramLetter(id);
        // p is expected to have its head at the top and n at the bottom, while l and r are their
        // own side letters.
        const char expected = letter == 'p' ? 't' : letter == 'n' ? 'b' : letter;  // l: left, r: right
        EXPECT_EQ(headSide(store.picture(id)), expected) << pictogramName(id).toStdString();
    }
}

TEST(PictogramArt, CommittedPicturesMatchTheGenerator)
{
    // The macro is joined with the literal at compile time, so this store reads the source tree's
    // files instead of the built-in resources.
    Pictograms store(QStringLiteral(QUILLORA_SOURCE_DIR "/resources/pictograms"));
    for (Pictogram id : allPictograms()) {
        // Both images are converted to ARGB32 so that pixel() returns values in the same format.
        const QImage committed = store.picture(id).convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = quillora::pictogram_art::drawPictogram(pictogramLetter(id), pictogramNumber(id))
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(committed.size(), drawn.size()) << pictogramName(id).toStdString();
        // Allow for small rasteriser differences between Qt releases along
        // anti-aliased edges, not for different artwork.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = committed.pixel(x, y), b = drawn.pixel(x, y);
                // A pixel counts as different when any channel, alpha included, is off by more
                // than 48.
                if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
                    std::abs(qBlue(a) - qBlue(b)) > 48 || std::abs(qAlpha(a) - qAlpha(b)) > 48)
                    ++differing;
            }
        // The limit is 1600 pixels, which is 1% of a 400 × 400 picture.
        EXPECT_LT(differing, 400 * 4) << pictogramName(id).toStdString();
    }
}
