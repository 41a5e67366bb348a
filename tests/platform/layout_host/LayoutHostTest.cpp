// The layout host's operations one by one: what they accept, what they
// refuse, and how they answer.
#include "tests/support/PdfTestSupport.h"
#include "tests/support/QuietHost.h"

#include "bridge/ScriptValueText.h"
#include "bridge/SwatchList.h"
#include "platform/layout_host/HostSources.h"
#include "platform/layout_host/LayoutHost.h"
#include "platform/layout_host/PdfNumber.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using namespace quillora;
using namespace quillora::host;
using namespace pdftest;

namespace {

// Places a source page into a frame through makerectangle, with the arguments in this order: side,
// path, page, the four frame edges, then rotation and the two offsets, all zero. The defaults
// place page 1 on side 1 in the 10,10 to 150,110 frame that most cases use. The reply is "0" when
// the page is placed and "1" when it is refused.
QString frameCall(LayoutHost& host, const QString& path, const QString& page = "1",
                  const QStringList& frame = {"10", "10", "150", "110"}, const QString& side = "1")
{
    // The edges sit between the page number and the three trailing zeros, so this order must match
    // the order in which makerectangle reads its values.
    return host.run("makerectangle", texts(QStringList{side, path, page} + frame + QStringList{"0", "0", "0"}));
}

// The CRC of a PNG chunk, over its type and data.
quint32 pngCrc(const QByteArray& typeAndData)
{
    // This is the reflected CRC-32 that PNG chunks carry. It starts with all bits set, shifts each
    // byte through the polynomial bit by bit, and inverts the result at the end. The hairline PNG
    // below is edited in place, and this recomputes its pHYs checksum to match.
    quint32 c = 0xFFFFFFFF;
    for (const char b : typeAndData) {
        c ^= quint8(b);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

}  // namespace

TEST(LayoutHost, ContentStreamNumbersArePlainDecimals)
{
    // Written with to_chars, so a user locale with a decimal comma cannot
    // leak into the content stream.
    struct Case {
        double v;
        const char* text;
    };
    // These cases pin the format. Values keep at most four decimals with trailing zeros dropped:
    // 2.83464566 gives 2.8346, while 1234.5678 keeps all four. 1e6 is written without an exponent.
    // A value that rounds to minus zero and NaN both come out as "0".
    const Case cases[] = {{0, "0"},
                          {-0.00004, "0"},
                          {1, "1"},
                          {-2.5, "-2.5"},
                          {0.12345, "0.1235"},
                          {1234.5678, "1234.5678"},
                          {2.83464566, "2.8346"},
                          {1e6, "1000000"},
                          {std::numeric_limits<double>::quiet_NaN(), "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(pdfNumber(c.v), c.text) << c.v;
}

TEST(LayoutHost, DocumentCreationAcceptsOnlyAValidDocument)
{
    struct Case {
        QStringList values;
        const char* reply;
    };
    // The values are width, height, page count and three margins, in that order. Width and height
    // must be finite, positive and at most 5080, which is 14400 pt (5080 / 25.4 × 72). The page
    // count must be a whole number of at least 1. Margins are not checked: empty or odd margins
    // still give "true".
    const Case cases[] = {
        {{"420", "297", "2", "10", "12", "10"}, "true"},
        {{"420.5", "297.25", "1", "", "", ""}, "true"},   // margins may be empty
        {{"420", "297", "3", "10+5", "x", "7"}, "true"},  // margins as typed
        {{"0", "297", "2", "10", "10", "10"}, "false"},
        {{"420", "-1", "2", "10", "10", "10"}, "false"},
        {{"abc", "297", "2", "10", "10", "10"}, "false"},
        {{"420", "297", "0", "10", "10", "10"}, "false"},
        {{"420", "297", "1.5", "10", "10", "10"}, "false"},
        {{"420", "297", "", "10", "10", "10"}, "false"},
        {{"6000", "297", "2", "10", "10", "10"}, "false"},  // beyond the PDF page-size limit
        {{"5080", "5080", "1", "0", "0", "0"}, "true"},     // the largest page itself, 14400 pt
        {{"420", "5080.001", "1", "0", "0", "0"}, "false"},
        {{"420", "nan", "2", "10", "10", "10"}, "false"},
        {{"420", "1e999", "2", "10", "10", "10"}, "false"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh host, so hasDocument reflects only this one call and never a
        // document left by an earlier case.
        LayoutHost host(test::quietHost());
        EXPECT_EQ(host.run("makedocu", texts(c.values)), c.reply) << c.values.join(",").toStdString();
        EXPECT_EQ(host.hasDocument(), QString(c.reply) == "true");
    }
    LayoutHost host(test::quietHost());
    // The first margin is typed as "10+5", yet guides() returns 10 for it, so a margin keeps its
    // leading number. The count 3 becomes pageCount().
    host.run("makedocu", texts({"420", "297", "3", "10+5", "8", "7"}));
    EXPECT_EQ(host.pageCount(), 3);
    EXPECT_EQ(host.guides(), QList<double>({10, 8, 7}));
}

TEST(LayoutHost, NothingIsDrawnWithoutADocument)
{
    // Before any document, and after a document creation that failed: an
    // earlier run's document must neither be drawn on nor written again.
    QTemporaryDir out;
    // The first pass never makes a document. The second pass makes one, draws a line on it, then
    // fails a second makedocu because its width is zero. Both passes must end the same way: every
    // drawing call refused with "1", activate answering "", and no file in the output folder.
    for (const bool earlierRun : {false, true}) {
        LayoutHost host(test::quietHost(out.path()));
        if (earlierRun) {
            ASSERT_EQ(host.run("makedocu", texts({"200", "200", "2", "0", "0", "0"})), "true");
            ASSERT_EQ(host.run("makeline", texts({"0", "0", "10", "0", "0.2"})), "0");
            // A failed makedocu drops the document made just before it instead of leaving it in
            // place, and hasDocument() confirms this before any drawing call.
            ASSERT_EQ(host.run("makedocu", texts({"0", "200", "2", "0", "0", "0"})), "false");
            EXPECT_FALSE(host.hasDocument());
        }
        EXPECT_EQ(frameCall(host, "/x.pdf"), "1");
        EXPECT_EQ(host.run("makeline", texts({"0", "0", "10", "0", "0.2"})), "1");
        // makeline34 takes its side as an integer ScriptValue, not as text, so its last argument
        // is built as std::int64_t.
        EXPECT_EQ(host.run("makeline34",
                           {QString("0"), QString("0"), QString("1"), QString("1"), QString("1"), std::int64_t{1}}),
                  "1");
        EXPECT_EQ(host.run("makeSehyou", texts({"1", "0", "0", "1", "1", "Black"})), "1");
        EXPECT_EQ(host.run("AddText", texts({"1", "0", "0", "10", "10", "a", "Black", "12", "DejaVu Sans"})), "1");
        EXPECT_EQ(host.run("activate", {}), "");
        // Only plain files are listed; an empty list shows that activate wrote nothing without a
        // document.
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << earlierRun;
    }
}

TEST(LayoutHost, AbsurdNumbersAreRefusedAndTheFileStaysSound)
{
    // Numbers a typing slip or a garbled caller can send. Each is refused
    // with "1"; what is written stays a PDF that qpdf finds no fault in.
    QTemporaryDir dir;
    const QString src = dir.filePath("a.pdf");
    writeNumberedPdf(src, 1, 100, 140);
    QTemporaryDir out;
    // Output goes to a temporary folder of its own, so lastWrittenFile() names the one PDF that
    // qpdf checks at the end.
    LayoutHost host(test::quietHost(out.path()));
    ASSERT_EQ(host.run("makedocu", texts({"200", "200", "1", "0", "0", "0"})), "true");
    // Places page 1 of the 100 by 140 source on side 1, with the edges, rotation and offsets given
    // as text.
    auto frame = [&](const QStringList& edges, const char* rot, const char* ox, const char* oy) {
        return host.run("makerectangle", texts(QStringList{"1", src, "1"} + edges + QStringList{rot, ox, oy}));
    };
    const QStringList edges{"10", "10", "150", "110"};
    struct Case {
        const char* what;
        QString reply;
    };
    // Each call runs while the array is built, in order, so every refusal hits the one document
    // before the accepted calls below. The file written after all of them must still pass qpdf.
    const Case cases[] = {
        {"huge edge", frame({"-1e300", "10", "150", "1e300"}, "0", "0", "0")},
        {"edge just beyond 100 m", frame({"10", "10", "150", "100001"}, "0", "0", "0")},
        {"huge offset", frame(edges, "0", "1e300", "0")},
        {"huge rotation", frame(edges, "1e300", "0", "0")},
        {"nan rotation", frame(edges, "nan", "0", "0")},
        {"huge line", host.run("makeline", texts({"0", "0", "1e300", "0", "1"}))},
        {"huge stroke", host.run("makeline", texts({"0", "0", "10", "0", "1e300"}))},
        {"stroke beyond 1000 pt", host.run("makeline", texts({"0", "0", "10", "0", "1001"}))},
        {"huge box", host.run("makeSehyou", texts({"1", "0", "0", "1e300", "1e300", "Black"}))},
        {"huge text frame",
         host.run("AddText", texts({"1", "0", "0", "1e300", "1e300", "a", "Black", "12", "DejaVu Sans"}))},
        {"huge font size",
         host.run("AddText", texts({"1", "0", "0", "10", "10", "a", "Black", "1e300", "DejaVu Sans"}))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reply, "1") << c.what;
    // Still drawn: a frame partly off the sheet, a stroke typed as nonsense
    // (the thinnest line), the heaviest stroke.
    EXPECT_EQ(frame({"-50", "-50", "100", "60"}, "-90", "0", "0"), "0");
    // A NaN stroke width is accepted with "0" and drawn as the thinnest line. NaN as a rotation,
    // by contrast, is refused.
    EXPECT_EQ(host.run("makeline", texts({"0", "0", "10", "0", "nan"})), "0");
    // 1000 pt is the heaviest stroke accepted; 1001 pt is refused.
    EXPECT_EQ(host.run("makeline", texts({"0", "5", "10", "5", "1000"})), "0");
    host.run("activate", {});
    QProcess check;
    // qpdf --check exits with 0 only when it reports neither errors nor warnings. On failure, its
    // output is printed with the test result.
    check.start("qpdf", {"--check", host.lastWrittenFile()});
    // The 30 s bound makes a hung qpdf fail the test instead of blocking it.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

TEST(LayoutHost, MalformedCallsRaise)
{
    LayoutHost host(test::quietHost());
    // Malformed calls throw LayoutError, unlike refused drawing, which answers "1". The three
    // cases are an operation name in the wrong case, makedocu with two of its six values, and
    // makeline with six of its five.
    EXPECT_THROW(host.run("makeRectangle", {}), LayoutError);  // names are exact
    EXPECT_THROW(host.run("makedocu", texts({"420", "297"})), LayoutError);
    EXPECT_THROW(host.run("makeline", texts({"1", "2", "3", "4", "5", "6"})), LayoutError);
}

TEST(LayoutHost, SwatchesAreKnownToEveryDocument)
{
    LayoutHost host(test::quietHost());
    const QString reply = host.run("swatch", {});
    // The reply is a list of quoted names separated by ", ", starting with None, Registration,
    // Paper and Black in that order. readSwatchList parses the same text into a list.
    EXPECT_TRUE(reply.startsWith(R"("None", "Registration", "Paper", "Black")"));
    const QStringList offered = readSwatchList(reply);
    EXPECT_TRUE(offered.contains("Cyan"));
    EXPECT_TRUE(offered.contains("C=100 M=0 Y=0 K=0"));
    ASSERT_EQ(host.run("makedocu", texts({"200", "200", "4", "0", "0", "0"})), "true");
    // Every offered name must draw both a box and text. "black" in lower case must work too, so a
    // swatch name is matched without regard to case here.
    for (const QString& name : offered + QStringList{"Paper", "black"}) {
        EXPECT_EQ(host.run("makeSehyou", texts({"1", "1", "1", "5", "5", name})), "0") << name.toStdString();
        EXPECT_EQ(host.run("AddText", texts({"1", "1", "1", "20", "50", "x", name, "9", "DejaVu Sans"})), "0")
            << name.toStdString();
    }
    // None is offered by swatch but cannot be drawn with. An empty name and an unknown spot colour
    // are refused the same way.
    for (const char* bad : {"", "None", "Unknown Spot"})
        EXPECT_EQ(host.run("makeSehyou", texts({"1", "1", "1", "5", "5", bad})), "1") << bad;
}

TEST(LayoutHost, SideArrivesAsIntegerOrText)
{
    LayoutHost host(test::quietHost());
    ASSERT_EQ(host.run("makedocu", texts({"200", "200", "4", "0", "0", "0"})), "true");
    struct Case {
        ScriptValue side;
        const char* reply;
    };
    // The document has four pages. Sides 3 and 4 pass whether they arrive as an integer or as
    // text. Sides 5 and 0, -1, a letter and an empty text are all refused with "1".
    const Case cases[] = {
        {std::int64_t{3}, "0"}, {QString("3"), "0"},  {std::int64_t{4}, "0"}, {std::int64_t{5}, "1"},
        {std::int64_t{0}, "1"}, {QString("-1"), "1"}, {QString("x"), "1"},    {QString(""), "1"},
    };
    for (const auto& c : cases) {
        const QString text = valueText(c.side);
        // makeSehyou takes the side, x, y, width, height and a swatch. AddText takes the side,
        // four frame numbers, the text, the swatch, the size and the font.
        ScriptValues box{c.side, QString("1"), QString("1"), QString("5"), QString("5"), QString("Black")};
        EXPECT_EQ(host.run("makeSehyou", box), c.reply) << text.toStdString();
        ScriptValues words{c.side,         QString("1"),     QString("1"), QString("20"),         QString("50"),
                           QString("1折"), QString("Black"), QString("9"), QString("DejaVu Sans")};
        EXPECT_EQ(host.run("AddText", words), c.reply) << text.toStdString();
    }
    // The fold line of a folded sheet goes to side 1 or 2 only.
    for (std::int64_t side : {1, 2})
        EXPECT_EQ(
            host.run("makeline34", {QString("0"), QString("0"), QString("1"), QString("1"), QString("0.1"), side}),
            "0");
    // The fold line takes only side 1 or 2, so side 3 is refused even though the document has four
    // pages.
    EXPECT_EQ(host.run("makeline34",
                       {QString("0"), QString("0"), QString("1"), QString("1"), QString("0.1"), std::int64_t{3}}),
              "1");
}

TEST(LayoutHost, UnplaceableSourcesFailWithTheirReasonAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.pdf");
    // Two pages of 100 by 140. Pages 1 and 2 can both be placed, and page 3 is out of range.
    writeNumberedPdf(good, 2, 100, 140);
    // Encrypted copies: one that needs a password, and two that every PDF
    // reader opens without one (an empty user password, AES and RC4).
    auto encrypt = [&](const QString& path, auto setParameters) {
        // Each encrypted copy is the good PDF written again through QPDFWriter with the settings
        // the lambda applies.
        QPDF q;
        q.processFile(QFile::encodeName(good).constData());
        const QByteArray name = QFile::encodeName(path);  // kept until write()
        QPDFWriter w(q, name.constData());
        setParameters(w);
        w.write();
    };
    const QString locked = dir.filePath("locked.pdf");
    // R6 is AES-256 encryption. The user password "user" is needed to open the file, so the host
    // must refuse it with the password message.
    encrypt(locked, [](QPDFWriter& w) {
        w.setR6EncryptionParameters("user", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    });
    const QString openAes = dir.filePath("open-aes.pdf");
    encrypt(openAes, [](QPDFWriter& w) {
        // Same AES settings but an empty user password: any reader opens it, and the host must
        // place page 2 of it.
        w.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    });
    const QString openRc4 = dir.filePath("open-rc4.pdf");
    encrypt(openRc4, [](QPDFWriter& w) {
        // The older RC4 encryption, again with an empty user password, must place as well.
        w.setR3EncryptionParametersInsecure("", "owner", true, true, true, true, true, true, qpdf_r3p_full);
    });
    const QString damaged = dir.filePath("damaged.pdf");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only a header and an unfinished catalogue dictionary, with no cross-reference table and
        // no trailer.
        f.write("%PDF-1.7\n1 0 obj << /Type /Catalog ");
    }
    const QString indd = dir.filePath("book.indd");
    {
        QFile f(indd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is plain text, so the refusal expected below comes from the .indd name.
        f.write("not really an InDesign document");
    }
    // A JPEG whole, and cut off halfway (its header still reads well).
    const QString photo = dir.filePath("photo.jpg"), cut = dir.filePath("cut.jpg");
    {
        // Every pixel differs from its neighbours, so the JPEG gets a long coded scan that cutting
        // the file in half truncates.
        QImage image(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        ASSERT_TRUE(image.save(photo, "JPEG", 90));
        QFile whole(photo);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile half(cut);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        // Only the first half of the bytes is kept. The markers at the front survive, but the scan
        // stops short and no end marker follows.
        half.write(whole.readAll().left(int(whole.size() / 2)));
    }
    // An EPS that never ends, under a short bound.
    const QString looping = dir.filePath("loop.eps");
    {
        QFile f(looping);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "{ } loop" never returns, so Ghostscript runs until the host's time bound stops it.
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n{ } loop\n");
    }
    // An empty EPS, one that writes into the system's temporary folder and
    // one that deletes a file beside it.
    const QString emptyEps = dir.filePath("empty.eps"), writer = dir.filePath("writer.eps");
    const QString deleter = dir.filePath("deleter.eps");
    // A folder in /tmp, apart from the test's other folders, so the writer EPS aims at a path in
    // the system's temporary area. QTemporaryDir fills in the X's.
    QTemporaryDir systemTemp(QStringLiteral("/tmp/quillora-host-test-XXXXXX"));
    const QString written = systemTemp.filePath("f");
    {
        // Opened for writing and left untouched, so the file is zero bytes long.
        QFile e(emptyEps);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        QFile f(writer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The PostScript opens the named file for writing and closes it before drawing. The host
        // must stop the conversion before that file can appear.
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n(" + written.toUtf8() +
                ") (w) file closefile 0 0 100 100 rectfill showpage\n");
        QFile d(deleter);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        // It names good.pdf, whose existence is checked once every case has run.
        d.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n(" + good.toUtf8() +
                ") deletefile 0 0 100 100 rectfill showpage\n");
    }
    // Pictures whose files state a resolution no picture has: a PNG of
    // 4294967295 pixels per metre across and 1 down (a 0.14 µm by 400 m
    // hairline, placed), and a JPEG of 65535 pixels per centimetre.
    const QString hairline = dir.filePath("hairline.png"), dense = dir.filePath("dense.jpg");
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        // 11811 px/m is 300 ppi, a plain value for Qt to write. The PNG and JPEG density fields
        // are both replaced afterwards.
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        QBuffer png;
        ASSERT_TRUE(png.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&png, "PNG"));
        QByteArray b = png.data();
        // The chunk is found by its type name. Its nine data bytes follow the four type bytes, and
        // its CRC follows the data.
        const qsizetype at = b.indexOf("pHYs");
        ASSERT_GT(at, 0);
        // The first eight data bytes are the two big-endian per-metre counts. The unit byte after
        // them stays as Qt wrote it.
        b.replace(at + 4, 8, QByteArray("\xFF\xFF\xFF\xFF\x00\x00\x00\x01", 8));
        // The CRC covers 13 bytes, the type and the data. It is stored right after them, most
        // significant byte first (shifts of 24, 16, 8 and 0).
        const quint32 crc = pngCrc(b.mid(at, 13));
        for (int i = 0; i < 4; ++i)
            b[at + 13 + i] = char(crc >> (24 - 8 * i));
        QFile f(hairline);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);

        QBuffer jpeg;
        ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&jpeg, "JPEG"));
        b = jpeg.data();
        // The JFIF identifier with its terminating zero marks where the APP0 fields begin.
        const qsizetype jfif = b.indexOf(QByteArray("JFIF\0", 5));
        ASSERT_GT(jfif, 0);
        // Five bytes replaced from the unit byte, which comes after the two version bytes: unit 2
        // (per centimetre), then both densities set to 65535.
        b.replace(jfif + 7, 5, QByteArray("\x02\xFF\xFF\xFF\xFF", 5));
        QFile j(dense);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(b);
    }
    // The expected reason names the EPS, page 1 and the exact path it tried to open; arg() fills
    // in the path made in the system temporary folder.
    const QByteArray writeRefused =
        QString::fromUtf8("writer.eps 1ページ：EPSがファイル「%1」に書き込もうとしたため、変換を止めました。")
            .arg(written)
            .toUtf8();
    const QByteArray deleteRefused =
        QString::fromUtf8("deleter.eps 1ページ：EPSがファイル「%1」を削除しようとしたため、変換を止めました。")
            .arg(good)
            .toUtf8();
    struct Case {
        QString path;
        QString page;
        QStringList frame;
        const char* reason;
    };
    const QStringList frame{"10", "10", "150", "110"};
    // A null reason means the page must be placed and visibly drawn. Otherwise the reply must be
    // "1" and the reason must appear in the host's only problem.
    const Case cases[] = {
        {good, "1", frame, nullptr},
        {good, "2", frame, nullptr},
        {openAes, "2", frame, nullptr},
        {openRc4, "1", frame, nullptr},
        {good, "3", frame, "good.pdf 3ページ：ファイルに3ページ目がありません。"},
        {good, "0", frame, "ページ番号が正しくありません。"},
        {good, "x", frame, "ページ番号が正しくありません。"},
        {dir.filePath("missing.pdf"), "1", frame, "missing.pdf 1ページ：ファイルが見つかりません。"},
        {"", "1", frame, "ファイルが指定されていません。"},
        {dir.path(), "1", frame, "ファイルを読めません。"},  // a folder
        {locked, "1", frame, "PDFにパスワードがかかっています。"},
        {damaged, "1", frame, "PDFが壊れています"},
        {indd, "1", frame, "InDesign書類は貼り込めません。"},
        {good, "1", {"110", "10", "150", "10"}, "貼り込み枠の位置が正しくありません。"},  // left beyond right
        {good, "1", {"10", "150", "10", "110"}, "貼り込み枠の位置が正しくありません。"},  // top below bottom
        {good, "1", {"10", "10", "abc", "110"}, "貼り込み枠の位置が正しくありません。"},
        {photo, "1", frame, nullptr},
        {dir.filePath(QString("name") + QChar::ReplacementCharacter + ".pdf"), "1", frame,
         "ファイル名に読めない文字があります（UTF-8ではありません）。"},
        {cut, "1", frame, "cut.jpg 1ページ：JPEG画像が壊れています（"},
        {looping, "1", frame, "loop.eps 1ページ：EPSの変換が0.5秒で終わりませんでした。"},
        {emptyEps, "1", frame, "empty.eps 1ページ：ファイルが空です（0バイト）。"},
        {writer, "1", frame, writeRefused.constData()},
        {hairline, "1", frame,
         "hairline.png 1ページ：画像の解像度（横4294967295 縦1 ピクセル/メートル）はありえない値です。"},
        {dense, "1", frame, "dense.jpg 1ページ：画像の解像度（65535 ピクセル/センチメートル）はありえない値です。"},
        {deleter, "1", frame, deleteRefused.constData()},
    };
    QTemporaryDir out;
    for (const auto& c : cases) {
        // Label for failure messages: the path, the page and the frame edges.
        const std::string what = (c.path + " " + c.page + " " + c.frame.join(",")).toStdString();
        // The short bound only where the EPS never ends: a busy machine may
        // take longer than that to start Ghostscript at all.
        HostOptions options = test::quietHost(out.path());
        if (c.path == looping)
            options.epsSeconds = 0.5;
        // A new host for each case, so no document, problem or converted EPS carries over. All the
        // hosts share the output folder out.
        LayoutHost host(options);
        ASSERT_EQ(host.run("makedocu", texts({"200", "200", "1", "0", "0", "0"})), "true");
        EXPECT_EQ(frameCall(host, c.path, c.page, c.frame), c.reason ? "1" : "0") << what;
        host.run("activate", {});
        // Hidden and system entries are listed too, so a leftover partial file also shows. Inside
        // the loop this name hides the outer written path.
        const QStringList written = QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (c.reason) {
            // A failed frame fails the document: no file at all, and the
            // reason is there for the message.
            EXPECT_TRUE(written.isEmpty()) << what;
            // A failed case must yield exactly one problem, the refused frame. contains() allows
            // more text around the reason, such as what follows the opening parenthesis for the
            // cut JPEG.
            ASSERT_EQ(host.problems().size(), 1) << what;
            EXPECT_TRUE(host.problems().first().contains(QString::fromUtf8(c.reason)))
                << what << ": " << host.problems().first().toStdString();
            continue;
        }
        ASSERT_EQ(written.size(), 1) << what;
        EXPECT_TRUE(host.problems().isEmpty()) << what;
        // Rendered at 144 dpi, and the same 144 goes to pixelAtMm, so its millimetre positions
        // match this rendering.
        const QImage image = renderPage(host.lastWrittenFile(), 1, 144);
        ASSERT_FALSE(image.isNull());
        bool ink = false;  // along the frame's left edge: the placed page
        // Scans a 2 mm wide strip just inside the frame's left edge at 10 mm, in steps of 0.1 mm
        // across and 0.5 mm down. A single inked pixel is enough.
        for (double x = 10; x < 12; x += 0.1)
            for (double y = 20; y < 140; y += 0.5)
                ink = ink || inked(pixelAtMm(image, 144, x, y));
        EXPECT_TRUE(ink) << what;
        // All cases share the output folder, so the file is removed here to keep the next case's
        // listing accurate.
        QFile::remove(host.lastWrittenFile());
    }
    // Outside the loop, written is again the path the writer EPS aimed at, and it must not exist.
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_TRUE(QFile::exists(good));  // not deleted
}

TEST(LayoutHost, ImageResolutionIsReadFromTheFile)
{
    // Builds bytes from ints, so zeros and values above 127 go in without string escapes.
    auto bytes = [](std::initializer_list<int> list) {
        QByteArray b;
        for (int v : list)
            b.append(char(v));
        return b;
    };
    const QByteArray pngSig("\x89PNG\r\n\x1a\n", 8);
    // IHDR's thirteen data bytes and every CRC are zero. These cases therefore expect the
    // resolution to be read without valid chunk contents or checksums.
    const QByteArray ihdr = bytes({0, 0, 0, 13}) + "IHDR" + QByteArray(13, '\0') + QByteArray(4, '\0');
    const QByteArray phys300 = bytes({0, 0, 0, 9}) + "pHYs" + bytes({0, 0, 0x2E, 0x23, 0, 0, 0x2E, 0x23, 1}) +
                               QByteArray(4, '\0');  // 11811 px/m = 300 ppi
    // Unit byte 0 means the two counts give only the pixel aspect ratio and no physical size, so
    // the expected resolution is 0.
    const QByteArray physRatioOnly =
        bytes({0, 0, 0, 9}) + "pHYs" + bytes({0, 0, 0, 1, 0, 0, 0, 1, 0}) + QByteArray(4, '\0');
    // An empty IDAT ends each PNG head, so pHYs sits before the image data.
    const QByteArray idat = bytes({0, 0, 0, 0}) + "IDAT" + QByteArray(4, '\0');
    auto jfif = [&](int units, int x, int y) {
        // A JFIF APP0 segment: length 16, the identifier, version 1.2, the unit (0 none, 1 per
        // inch, 2 per centimetre), two big-endian densities, no thumbnail, then the start of the
        // scan. Unit 2 with density 100 is expected as 100 × 2.54 = 254 ppi.
        return bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16}) + QByteArray("JFIF\0", 5) +
               bytes({1, 2, units, x >> 8, x & 0xFF, y >> 8, y & 0xFF, 0, 0}) + bytes({0xFF, 0xDA});
    };
    auto bmp = [&](int ppm) {
        // A 14-byte file header of "BM" and zeros, then an info header declaring size 40. The X
        // and Y per-metre counts sit little-endian at 38 and 42, so 3780 px/m × 0.0254 gives the
        // expected 96.012.
        QByteArray b = "BM" + QByteArray(12, '\0') + bytes({40, 0, 0, 0}) + QByteArray(32, '\0');
        for (int i = 0; i < 4; ++i)
            b[38 + i] = b[42 + i] = char((ppm >> (8 * i)) & 0xFF);
        return b;
    };
    // TIFF, little-endian: IFD with XResolution 150/1 and unit inch.
    QByteArray tiff =
        bytes({'I', 'I', 42, 0, 8,   0, 0, 0, 2, 0, 26, 1, 5, 0, 1, 0, 0, 0, 38, 0, 0, 0,  // 282 RATIONAL at 38
               40,  1,   3,  0, 1,   0, 0, 0, 2, 0, 0,  0,                                 // 296 SHORT 2 (inch)
               0,   0,   0,  0, 150, 0, 0, 0, 1, 0, 0,  0});
    QByteArray tiffCm = tiff;
    // Byte 30 holds the value of the ResolutionUnit entry (tag 296): 2 means inch, 3 centimetre.
    // 150 per centimetre is therefore 150 × 2.54 = 381 ppi.
    tiffCm[30] = 3;  // centimetres
    struct Case {
        const char* name;
        QByteArray head;
        double ppi;
    };
    const Case cases[] = {
        {"png 300", pngSig + ihdr + phys300 + idat, 300},
        {"png without pHYs", pngSig + ihdr + idat, 0},
        {"png pixel ratio only", pngSig + ihdr + physRatioOnly + idat, 0},
        {"jpeg dpi", jfif(1, 200, 200), 200},
        {"jpeg dpcm", jfif(2, 100, 100), 254},
        {"jpeg pixel ratio only", jfif(0, 1, 1), 0},
        {"bmp 3780 px/m", bmp(3780), 96.012},
        {"bmp zero", bmp(0), 0},
        {"tiff inch", tiff, 150},
        {"tiff cm", tiffCm, 381},
        {"gif", QByteArray("GIF89a") + QByteArray(20, '\0'), 0},
        {"truncated", QByteArray("\xFF\xD8\xFF\xE0\x00", 5), 0},
    };
    // Only the horizontal resolution is compared, within 0.01 ppi. Headers that state none, such
    // as the GIF or the truncated JPEG, must give 0.
    for (const auto& c : cases)
        EXPECT_NEAR(statedResolution(c.head).x, c.ppi, 0.01) << c.name;
}

TEST(LayoutHost, ImagesComeInAtTheSizeTheirResolutionGives)
{
    QTemporaryDir dir;
    // Solid red, so the rendering can be measured column by column.
    QImage red(120, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    struct Case {
        const char* name;
        const char* format;
        int dpi;
    };
    const Case cases[] = {
        {"a.png", "png", 300},
        {"c.jpg", "jpeg", 150},
        {"d.tif", "tiff", 200},
        {"e.bmp", "bmp", 0},
    };
    for (const auto& c : cases) {
        QImage img = red;
        // Converts inches to metres: 300 / 0.0254 = 11811.02, rounded to 11811 px/m. For the BMP
        // case dpi is 0, and the file's fields are also zeroed below.
        img.setDotsPerMeterX(qRound(c.dpi / 0.0254));
        img.setDotsPerMeterY(qRound(c.dpi / 0.0254));
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(img.save(path, c.format)) << c.name;
        if (!c.dpi) {
            // No stated resolution at all: 72 ppi.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Offset 38 starts the BMP's X and Y per-metre counts, eight bytes in all, laid out as
            // in the bmp helper above.
            ASSERT_TRUE(f.seek(38));
            f.write(QByteArray(8, '\0'));
        }
        // 120 pixels at 300 ppi is 0.4 inch, or 10.16 mm. Without a stated resolution, 72 ppi
        // gives 42.33 mm.
        const double expectedMm = 120.0 / (c.dpi ? c.dpi : 72) * 25.4;

        QTemporaryDir out;
        LayoutHost host(test::quietHost(out.path()));
        ASSERT_EQ(host.run("makedocu", texts({"200", "200", "1", "0", "0", "0"})), "true");
        // The frame covers the whole 200 mm page, so the image is not cut and its width depends
        // only on its resolution.
        ASSERT_EQ(frameCall(host, path, "1", {"0", "0", "200", "200"}), "0") << c.name;
        host.run("activate", {});
        const double dpi = 144;
        const QImage page = renderPage(host.lastWrittenFile(), 1, dpi);
        int redColumns = 0;
        const int row = page.height() / 2;
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, row);
            // Counts strongly red pixels along the middle row; each one is a column 1/144 inch
            // wide.
            redColumns += qRed(p) > 200 && qGreen(p) < 60;
        }
        // Converts columns back to millimetres: 58 columns at 144 dpi are 58 / 144 × 25.4 = 10.23
        // mm. The 0.5 mm tolerance allows about three columns of edge blur.
        EXPECT_NEAR(redColumns / dpi * 25.4, expectedMm, 0.5) << c.name;
        // An image has one page only.
        EXPECT_EQ(frameCall(host, path, "2", {"0", "0", "200", "200"}), "1") << c.name;
    }

    // GIF, which Qt reads but cannot write: one red pixel, written by hand.
    // A GIF states no resolution, so the pixel is 1/72 inch wide.
    const QString gif = dir.filePath("dot.gif");
    {
        QFile f(gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is passed explicitly so the embedded zero bytes are written too.
        f.write(QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                           "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                           35));
    }
    QTemporaryDir out;
    LayoutHost host(test::quietHost(out.path()));
    // A 10 mm page with a full-page frame, in which the pixel keeps its own 1/72-inch size.
    ASSERT_EQ(host.run("makedocu", texts({"10", "10", "1", "0", "0", "0"})), "true");
    ASSERT_EQ(frameCall(host, gif, "1", {"0", "0", "10", "10"}), "0");
    host.run("activate", {});
    // At 1440 dpi one millimetre is about 56.7 pixels, so the 0.35 mm dot spans roughly twenty
    // pixels.
    const QImage page = renderPage(host.lastWrittenFile(), 1, 1440);
    const QRgb centre = pixelAtMm(page, 1440, 5, 5);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qGreen(centre), 60);
    // Half the dot's width is 0.176 mm, so a point 0.3 mm right of the centre lies outside it and
    // must show paper.
    EXPECT_FALSE(inked(pixelAtMm(page, 1440, 5 + 0.3, 5)));  // 0.35 mm wide, centred
}

// A scanner's TIFF keeps its directory, and so its resolution, after the
// picture data, far from the start of the file: it still counts.
TEST(LayoutHost, TiffResolutionAfterThePictureDataCounts)
{
    QTemporaryDir dir;
    QImage red(1200, 600, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.setDotsPerMeterX(qRound(300 / 0.0254));
    red.setDotsPerMeterY(qRound(300 / 0.0254));
    const QString path = dir.filePath("scan.tif");
    ASSERT_TRUE(red.save(path, "tiff"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The TIFF header holds the byte order in its first two bytes and, at bytes 4 to 7, the
        // offset of the first directory.
        const QByteArray header = f.read(8);
        ASSERT_TRUE(header.startsWith("II"));
        // Assembles the little-endian offset byte by byte. The top byte is widened to quint32
        // before its shift, so the shift cannot overflow a signed int.
        const quint32 ifd =
            quint8(header[4]) | quint8(header[5]) << 8 | quint8(header[6]) << 16 | quint32(quint8(header[7])) << 24;
        ASSERT_GT(ifd, 1024u * 1024u);  // behind the 2 MB of pixels
        // The header read moved the file position, so the file is rewound before statedResolution
        // reads it.
        ASSERT_TRUE(f.seek(0));
        EXPECT_NEAR(statedResolution(f).x, 300, 0.01);
    }

    QTemporaryDir out;
    LayoutHost host(test::quietHost(out.path()));
    ASSERT_EQ(host.run("makedocu", texts({"200", "200", "1", "0", "0", "0"})), "true");
    ASSERT_EQ(frameCall(host, path, "1", {"0", "0", "200", "200"}), "0");
    host.run("activate", {});
    const double dpi = 144;
    const QImage page = renderPage(host.lastWrittenFile(), 1, dpi);
    int redColumns = 0;
    for (int x = 0; x < page.width(); ++x) {
        const QRgb p = page.pixel(x, page.height() / 2);
        redColumns += qRed(p) > 200 && qGreen(p) < 60;
    }
    EXPECT_NEAR(redColumns / dpi * 25.4, 101.6, 0.5);  // 1200 pixels at 300 ppi
}

TEST(LayoutHost, EpsIsConvertedOnceAndPlaced)
{
    QTemporaryDir dir;
    const QString eps = dir.filePath("logo.eps");
    {
        QFile f(eps);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bounding box is 144 by 72 pt and the blue rectangle fills it exactly, so any crop or
        // offset error shows as paper at the tested points.
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 100 244 172\n"
                "0 0 1 setrgbcolor 100 100 144 72 rectfill showpage\n%%EOF\n");
    }
    QTemporaryDir out;
    LayoutHost host(test::quietHost(out.path()));
    host.run("makedocu", texts({"100", "100", "1", "0", "0", "0"}));
    ASSERT_EQ(frameCall(host, eps, "1", {"0", "0", "100", "100"}), "0");
    // Placing the same EPS a second time must succeed too.
    ASSERT_EQ(frameCall(host, eps, "1", {"0", "0", "100", "100"}), "0");
    host.run("activate", {});
    // 144 × 72 pt of blue, cropped to its bounding box and centred.
    const QImage page = renderPage(host.lastWrittenFile(), 1, 72);
    // At 72 dpi one pixel is one point, and the page centre at 50 mm must be pure blue.
    EXPECT_EQ(qBlue(pixelAtMm(page, 72, 50, 50)), 255);
    EXPECT_LT(qRed(pixelAtMm(page, 72, 50, 50)), 50);
    // Half of 25.4 mm is 12.7 mm, so 15 mm above the centre is outside the blue. Half of 50.8 mm
    // is 25.4 mm, so 24 mm right of the centre is still inside.
    EXPECT_FALSE(inked(pixelAtMm(page, 72, 50, 50 + 15)));  // 72 pt is 25.4 mm high
    EXPECT_TRUE(inked(pixelAtMm(page, 72, 50 + 24, 50)));   // 144 pt is 50.8 mm wide

    // A later document takes the converted file from the cache: it places
    // the EPS even where Ghostscript cannot be found any more.
    const QString other = dir.filePath("other.eps");
    // A copy with the same bytes under another name is not served from the cache. It would need
    // Ghostscript, so it is refused.
    QFile::copy(eps, other);
    const QByteArray path = qgetenv("PATH");
    // PATH now holds only the test's folder, which has no gs, so any new conversion fails.
    qputenv("PATH", dir.path().toLocal8Bit());
    ASSERT_EQ(host.run("makedocu", texts({"100", "100", "1", "0", "0", "0"})), "true");
    EXPECT_EQ(frameCall(host, eps, "1", {"0", "0", "100", "100"}), "0");
    EXPECT_EQ(frameCall(host, other, "1", {"0", "0", "100", "100"}), "1");
    // Restores PATH for the tests that run after this one.
    qputenv("PATH", path);
}

// The converted files hold the customer's artwork: they are kept in a folder
// of the host's own, made only when an EPS is placed and gone with the host.
TEST(LayoutHost, ConvertedEpsGoWithTheHost)
{
    QTemporaryDir dir, out;
    // Both a PDF and an EPS, so the test can show that placing the PDF alone leaves the conversion
    // folder unmade.
    const QString eps = dir.filePath("logo.eps"), pdf = dir.filePath("page.pdf");
    {
        QFile f(eps);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n0 0 100 100 rectfill showpage\n");
    }
    writeNumberedPdf(pdf, 1, 100, 100);
    QString folder;
    {
        LayoutHost host(test::quietHost(out.path()));
        ASSERT_EQ(host.run("makedocu", texts({"100", "100", "1", "0", "0", "0"})), "true");
        ASSERT_EQ(frameCall(host, pdf, "1", {"0", "0", "100", "100"}), "0");
        EXPECT_TRUE(host.convertedEps().folder().isEmpty());  // no EPS, no folder
        ASSERT_EQ(frameCall(host, eps, "1", {"0", "0", "100", "100"}), "0");
        host.run("activate", {});
        // Read after activate, once the EPS is converted; the folder must hold exactly its one
        // converted file.
        folder = host.convertedEps().folder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
        // A new document keeps the folder; only the host's end removes it.
        ASSERT_EQ(host.run("makedocu", texts({"100", "100", "1", "0", "0", "0"})), "true");
        EXPECT_TRUE(QFileInfo::exists(folder));  // kept for the next document
    }
    // The host was destroyed at the closing brace, and its folder with it.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A process can also leave through exit() with its host alive, as the
// program does when Qt loses the X server: the converted files go then too.
TEST(LayoutHostDeathTest, ConvertedEpsGoWhenTheProcessLeavesThroughExit)
{
    QTemporaryDir dir, out, temp;
    const QString eps = dir.filePath("logo.eps");
    {
        QFile f(eps);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n0 0 100 100 rectfill showpage\n");
    }
    // The child's temporary folder is one of the test's own, to see what is
    // left in it.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // The death test runs its block in a child process that inherits this environment, so the
    // child's temporary files land in temp.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    EXPECT_EXIT(
        {
            auto* host = new LayoutHost(test::quietHost(out.path()));  // never torn down
            host->run("makedocu", texts({"100", "100", "1", "0", "0", "0"}));
            frameCall(*host, eps, "1", {"0", "0", "100", "100"});
            const QString folder = host->convertedEps().folder();
            if (folder.isEmpty() || QDir(folder).entryList(QDir::Files).size() != 1)
                std::_Exit(3);  // nothing was converted: the check below would prove nothing
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    qputenv("TMPDIR", tmpdir);
    // Everything the child left in TMPDIR, hidden entries included, apart from . and ..
    const QStringList left = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST(LayoutHost, InDesignPageCountFromXmp)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // 5 MiB of filler with the tag written 10 bytes before the 4 MiB mark. A reader working in 4
    // MiB pieces must join two of them to find 48.
    QByteArray big(5 * 1024 * 1024, 'x');
    const QByteArray tag = "<xmpTPg:NPages>48</xmpTPg:NPages>";
    big.replace(4 * 1024 * 1024 - 10, tag.size(), tag);  // across the reading boundary
    struct Case {
        QString path;
        const char* reply;
    };
    // Both the element form and the attribute form of NPages are read. A file without NPages, or
    // an empty file, answers "0".
    const Case cases[] = {
        {write("a.indd", "junk<xmpTPg:NPages>12</xmpTPg:NPages>junk"), "12"},
        {write("b.indd", "<rdf:Description xmpTPg:NPages=\"7\" xmlns:xmpTPg=\"x\"/>"), "7"},
        {write("c.indd", "<rdf:Description xmpTPg:MaxPageSize=\"1\"/>"), "0"},
        {write("d.indd", ""), "0"},
        {write("e.indd", big), "48"},
    };
    // inddPage needs no document, so one host serves every case.
    LayoutHost host(test::quietHost());
    for (const auto& c : cases)
        EXPECT_EQ(host.run("inddPage", texts({c.path})), c.reply) << c.path.toStdString();
    // A document that cannot be read is refused with the cause, in Japanese,
    // and where it was looked for.
    const std::pair<QString, QString> refused[] = {
        {dir.filePath("missing.indd"),
         "InDesign書類を読めません（ファイルが見つかりません）：" + dir.filePath("missing.indd")},
        {dir.path(), "InDesign書類を読めません（フォルダです）：" + dir.path()},
        {QString(), "InDesign書類が指定されていません。"},
    };
    for (const auto& [path, reason] : refused) {
        // Unreadable paths throw LayoutError instead of answering. what() holds UTF-8 text,
        // compared whole, path included.
        try {
            host.run("inddPage", texts({path}));
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const LayoutError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), reason);
        }
    }
}

TEST(LayoutHost, OutputFolderAndFileNames)
{
    QTemporaryDir dir;
    // Two folder levels that do not exist yet; the constructor creates them, as isDir confirms.
    const QString out = dir.filePath("new/folder");
    LayoutHost host(test::quietHost(out));
    EXPECT_EQ(host.outputFolder(), out);
    EXPECT_TRUE(host.canWork());
    EXPECT_TRUE(QFileInfo(out).isDir());
    host.run("makedocu", texts({"100", "100", "1", "0", "0", "0"}));
    host.run("activate", {});
    host.run("activate", {});  // the same second: a new name, nothing overwritten
    const QStringList files = QDir(out).entryList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(files.size(), 2);
    // The check covers hidden files too, so no partial file may be left beside the two PDFs.
    EXPECT_TRUE(QDir(out).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());

    // A folder that cannot exist: the host cannot work and writing fails loudly.
    QFile blocker(dir.filePath("plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file can never become a folder, so canWork() is false.
    LayoutHost blocked(test::quietHost(blocker.fileName() + "/sub"));
    EXPECT_FALSE(blocked.canWork());
    // makedocu still succeeds; the failure comes only when the PDF is written.
    blocked.run("makedocu", texts({"100", "100", "1", "0", "0", "0"}));
    EXPECT_THROW(blocked.run("activate", {}), LayoutError);

    // Without a folder of its own the host writes into "PDFQuillora" in the
    // documents folder; a relative folder is taken from the working folder.
    EXPECT_EQ(LayoutHost(test::quietHost()).outputFolder(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("PDFQuillora"));
    // A relative folder is resolved against the working folder at the time the host is made.
    EXPECT_EQ(LayoutHost(test::quietHost("rel/out")).outputFolder(), QDir::current().absoluteFilePath("rel/out"));
}

TEST(LayoutHost, JpegIsEmbeddedAsItIsInItsOwnColours)
{
    // An RGB JPEG as Qt writes it, and a CMYK one as Ghostscript (installed
    // for EPS anyway) writes it, Adobe's inverted way.
    const QString gs = QStandardPaths::findExecutable("gs");
    // The CMYK sample is made by running gs, so the test stops here without it.
    ASSERT_FALSE(gs.isEmpty()) << "Ghostscript is not installed";
    QTemporaryDir dir;
    const QString rgb = dir.filePath("photo.jpeg");
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(rgb, "jpeg"));
    const QString cmyk = dir.filePath("cyan.jpg");
    // -g64x32 sets the page size in pixels. The PostScript fills the whole clip with pure cyan,
    // and the jpegcmyk device writes the result as a CMYK JPEG.
    ASSERT_EQ(QProcess::execute(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=jpegcmyk", "-g64x32",
                                     "-sOutputFile=" + cmyk, "-c", "1 0 0 0 setcmykcolor clippath fill showpage"}),
              0);
    struct Case {
        QString path;
        const char* colourSpace;
        QRgb seen;
    };
    // Pure cyan must read back near (0, 174, 239), not as its red complement.
    const Case cases[] = {{rgb, "/DeviceRGB", qRgb(0, 0, 255)}, {cmyk, "/DeviceCMYK", qRgb(0, 174, 239)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QTemporaryDir out;
        LayoutHost host(test::quietHost(out.path()));
        host.run("makedocu", texts({"100", "100", "1", "0", "0", "0"}));
        ASSERT_EQ(frameCall(host, c.path, "1", {"0", "0", "100", "100"}), "0");
        host.run("activate", {});
        QPDF q;
        q.processFile(QFile::encodeName(host.lastWrittenFile()).constData());
        int jpegs = 0;
        // Each stream filtered with DCTDecode is a JPEG in the output. There must be exactly one,
        // equal byte for byte to the source, so the picture is embedded without being decoded or
        // encoded again.
        for (auto& o : q.getAllObjects()) {
            if (!o.isStream() || !o.getDict().getKey("/Filter").isNameAndEquals("/DCTDecode"))
                continue;
            ++jpegs;
            const auto raw = o.getRawStreamData();
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(raw->getBuffer()), int(raw->getSize())), bytes);
            // The colour space follows the JPEG's own: DeviceRGB for Qt's file, DeviceCMYK for
            // Ghostscript's.
            EXPECT_TRUE(o.getDict().getKey("/ColorSpace").isNameAndEquals(c.colourSpace));
        }
        EXPECT_EQ(jpegs, 1);
        // Read back as the colour it is (the inverted CMYK as cyan, not as
        // its complement).
        const QRgb p = pixelAtMm(renderPage(host.lastWrittenFile(), 1, 72), 72, 50, 50);
        // The tolerances of 60 and 80 leave room for JPEG compression and for the renderer's own
        // colour conversion.
        EXPECT_NEAR(qRed(p), qRed(c.seen), 60);
        EXPECT_NEAR(qGreen(p), qGreen(c.seen), 80);
        EXPECT_NEAR(qBlue(p), qBlue(c.seen), 60);
    }
}
