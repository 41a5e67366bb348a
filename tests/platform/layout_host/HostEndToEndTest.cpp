// A whole run through the real host: a source PDF made here, a document of
// two sides with turned, moved and clipped pages, lines, a box and text,
// written out and read back.
#include "tests/support/PdfTestSupport.h"
#include "tests/support/QuietHost.h"

#include "platform/layout_host/LayoutHost.h"
#include "platform/layout_host/LayoutHostBridge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

using namespace quillora;
using namespace pdftest;

namespace {

const Word* findWord(const std::vector<Word>& words, const QString& text, QRectF inside)
{
    for (const Word& w : words)
        if (w.text == text && inside.contains(w.box.center()))
            return &w;
    return nullptr;
}

// A source of two numbered 100 × 140 mm pages at `path`, changed by `edit`
// (its document and its pages) before it is written.
void writeEditedSource(const QString& path, const std::function<void(QPDF&, std::vector<QPDFPageObjectHelper>&)>& edit)
{
    const QString plain = path + QStringLiteral(".plain.pdf");
    writeNumberedPdf(plain, 2, 100, 140);
    QPDF q;
    q.processFile(QFile::encodeName(plain).constData());
    auto pages = QPDFPageDocumentHelper(q).getAllPages();
    edit(q, pages);
    const QByteArray name = QFile::encodeName(path);  // kept until write()
    QPDFWriter w(q, name.constData());
    w.write();
}

}  // namespace

TEST(HostEndToEnd, ImposedSheetsComeOutAsTheOperationsSay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.filePath(QString::fromUtf8("原稿 source pages.pdf"));
    writeNumberedPdf(src, 4, 100, 140);
    const QString out = dir.filePath("out");
    const QString trace = dir.filePath("trace.jsonl");
    host::HostOptions options = test::quietHost(out);
    options.traceFile = trace;

    LayoutHostBridge bridge(options);
    ASSERT_TRUE(bridge.isRunning());
    int calls = 0;
    auto call = [&](const char* op, ScriptValues values) {
        ++calls;
        return bridge.ScriptCall(op, values);
    };
    ASSERT_EQ(call("makedocu", texts({"400", "300", "2", "10", "12", "10"})), "true");
    // Lines: one on every side, one on the back only.
    EXPECT_EQ(call("makeline", texts({"5", "280", "395", "280", "1"})), "0");
    EXPECT_EQ(call("makeline34",
                   {QString("395"), QString("5"), QString("395"), QString("295"), QString("1"), std::int64_t{2}}),
              "0");
    // Side 1: every rotation.
    auto frame = [&](const char* side, int page, const char* l, const char* t, const char* b, const char* r,
                     const char* rot, const char* ox = "0", const char* oy = "0") {
        return call("makerectangle", texts({side, src, QString::number(page), l, t, b, r, rot, ox, oy}));
    };
    EXPECT_EQ(frame("1", 1, "10", "10", "150", "110", "0"), "0");
    EXPECT_EQ(frame("1", 2, "130", "10", "110", "270", "90"), "0");
    EXPECT_EQ(frame("1", 3, "130", "130", "230", "270", "-90"), "0");
    EXPECT_EQ(frame("1", 4, "290", "10", "150", "390", "180"), "0");
    // Side 2: page 1 again, moved right 10 and down 20, clipped by its frame;
    // page 2 in a frame too small for it.
    EXPECT_EQ(frame("2", 1, "10", "10", "150", "110", "0", "10", "20"), "0");
    EXPECT_EQ(frame("2", 2, "150", "150", "200", "250", "0"), "0");
    // A box, a knock-out over the placed page, a text and a narrow text.
    EXPECT_EQ(call("makeSehyou",
                   {std::int64_t{2}, QString("300"), QString("10"), QString("60"), QString("390"), QString("Cyan")}),
              "0");
    EXPECT_EQ(call("makeSehyou", texts({"2", "30", "120", "130", "60", "Paper"})), "0");
    EXPECT_EQ(call("AddText", {std::int64_t{2}, QString("300"), QString("100"), QString("120"), QString("390"),
                               QString::fromUtf8("1折"), QString("Black"), QString("12"), QString("Noto Sans CJK JP")}),
              "0");
    EXPECT_EQ(call("AddText", {std::int64_t{2}, QString("300"), QString("150"), QString("250"), QString("306"),
                               QString("ABCD"), QString("Registration"), QString("12"), QString("DejaVu Sans\tBook")}),
              "0");
    call("activate", {});

    const QStringList written = QDir(out).entryList({"imposition-*.pdf"}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression("^imposition-\\d{8}-\\d{6}\\.pdf$").match(written[0]).hasMatch());
    const QString pdf = QDir(out).filePath(written[0]);
    EXPECT_EQ(bridge.host().lastWrittenFile(), pdf);

    // Structure: two pages of 400 × 300 mm, one form per source page placed
    // (page 1 stands twice but is stored once), one form of the lines on
    // every side that both sides share, registration as /All.
    QPDF q;
    q.processFile(QFile::encodeName(pdf).constData());
    auto pages = QPDFPageDocumentHelper(q).getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    const auto media = pages[0].getMediaBox().getArrayAsRectangle();
    EXPECT_NEAR((media.urx - media.llx) * 25.4 / 72, 400, 0.01);
    EXPECT_NEAR((media.ury - media.lly) * 25.4 / 72, 300, 0.01);
    int forms = 0;
    std::set<QPDFObjGen> pageResources;
    for (auto& o : q.getAllObjects())
        if (o.isStream() && o.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
            ++forms;
            if (o.getDict().getKey("/Resources").hasKey("/Font"))
                pageResources.insert(o.getDict().getKey("/Resources").getObjGen());
        }
    EXPECT_EQ(forms, 5);
    // The source gives every page resources of its own that say the same:
    // the placed pages share one copy.
    EXPECT_EQ(pageResources.size(), 1u);
    auto marksOf = [&](std::size_t side) {
        return pages[side].getObjectHandle().getKey("/Resources").getKey("/XObject").getKey("/Marks");
    };
    ASSERT_TRUE(marksOf(0).isStream());
    EXPECT_EQ(marksOf(0).getObjGen(), marksOf(1).getObjGen());
    auto cs = pages[0].getObjectHandle().getKey("/Resources").getKey("/ColorSpace").getKey("/CSAll");
    ASSERT_TRUE(cs.isArray());
    EXPECT_EQ(cs.getArrayItem(0).getName(), "/Separation");
    EXPECT_EQ(cs.getArrayItem(1).getName(), "/All");

    // Each page number lands in its frame, its head turned the way the
    // rotation says (positive angles counter-clockwise on the sheet).
    const auto side1 = wordsOnPage(pdf, 1);
    struct Expect {
        const char* text;
        QRectF frame;
        QPointF head;
        QPointF reading;
    };
    const Expect expects[] = {
        {"P1", QRectF(10, 10, 100, 140), QPointF(60, 30), QPointF(1, 0)},      // 0: upright
        {"P2", QRectF(130, 10, 140, 100), QPointF(150, 60), QPointF(0, -1)},   // 90: head left, reads upwards
        {"P3", QRectF(130, 130, 140, 100), QPointF(250, 180), QPointF(0, 1)},  // -90: head right, reads downwards
        {"P4", QRectF(290, 10, 100, 140), QPointF(340, 130), QPointF(-1, 0)},  // 180: upside down
    };
    for (const auto& e : expects) {
        const Word* w = findWord(side1, e.text, e.frame);
        ASSERT_NE(w, nullptr) << e.text;
        EXPECT_NEAR(w->box.center().x(), e.head.x(), 4) << e.text;
        EXPECT_NEAR(w->box.center().y(), e.head.y(), 4) << e.text;
        ASSERT_EQ(w->chars.size(), 2u);
        const QPointF step = w->chars[1] - w->chars[0];
        EXPECT_GT(step.x() * e.reading.x() + step.y() * e.reading.y(), 2) << e.text;
    }

    // Side 2: the moved page and the clip.
    const auto side2 = wordsOnPage(pdf, 2);
    const Word* moved = findWord(side2, "P1", QRectF(10, 10, 100, 140));
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->box.center().x(), 70, 4);
    EXPECT_NEAR(moved->box.center().y(), 50, 4);
    EXPECT_EQ(findWord(side2, "ABCD", QRectF(0, 0, 400, 300)), nullptr);  // text is outlines, not a font

    const double dpi = 72;
    const QImage p1 = renderPage(pdf, 1, dpi), p2 = renderPage(pdf, 2, dpi);
    ASSERT_FALSE(p1.isNull());
    ASSERT_FALSE(p2.isNull());
    EXPECT_TRUE(inked(pixelAtMm(p2, dpi, 105, 100)));   // moved page, inside its frame
    EXPECT_FALSE(inked(pixelAtMm(p2, dpi, 115, 100)));  // the page goes on, the frame clips it
    EXPECT_TRUE(inked(pixelAtMm(p2, dpi, 200, 175)));   // small frame shows the page's middle
    EXPECT_FALSE(inked(pixelAtMm(p2, dpi, 200, 125)));  // but not its head above the frame
    EXPECT_FALSE(inked(pixelAtMm(p2, dpi, 45, 125)));   // knocked out with "Paper"
    EXPECT_TRUE(inked(pixelAtMm(p2, dpi, 25, 125)));    // beside the knock-out the page shows
    // Lines: the common one on both sides, the other on side 2 only.
    const QImage p1f = renderPage(pdf, 1, 144), p2f = renderPage(pdf, 2, 144);
    EXPECT_TRUE(inked(pixelAtMm(p1f, 144, 200, 280)));
    EXPECT_TRUE(inked(pixelAtMm(p2f, 144, 200, 280)));
    EXPECT_TRUE(inked(pixelAtMm(p2f, 144, 395, 150)));
    EXPECT_FALSE(inked(pixelAtMm(p1f, 144, 395, 150)));
    // The cyan box.
    const QRgb cyan = pixelAtMm(p2, dpi, 345, 35);
    EXPECT_LT(qRed(cyan), 100);
    EXPECT_GT(qGreen(cyan), 150);
    EXPECT_GT(qBlue(cyan), 200);
    // Text: the fold number in its frame; the narrow frame stacks one
    // character per line, so the fourth sits lower and nothing follows.
    bool foldInk = false, fourthInk = false, belowInk = false;
    for (double x = 300; x < 320; x += 0.5)
        for (double y = 100; y < 110; y += 0.5)
            foldInk = foldInk || inked(pixelAtMm(p2f, 144, x, y));
    for (double x = 300; x < 306; x += 0.25)
        for (double y = 165; y < 170; y += 0.25)
            fourthInk = fourthInk || inked(pixelAtMm(p2f, 144, x, y));
    for (double x = 300; x < 306; x += 0.25)
        for (double y = 175; y < 250; y += 0.5)
            belowInk = belowInk || inked(pixelAtMm(p2f, 144, x, y));
    EXPECT_TRUE(foldInk);
    EXPECT_TRUE(fourthInk);
    EXPECT_FALSE(belowInk);

    // The trace has one line per call, in order.
    QFile t(trace);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = t.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), calls);
    EXPECT_EQ(QJsonDocument::fromJson(lines.first()).object()["op"].toString(), "makedocu");
    EXPECT_TRUE(QJsonDocument::fromJson(lines.last()).object()["reply"].isNull());
}

// The source page's own /Rotate and trim box decide what is centred and
// which way is up.
TEST(HostEndToEnd, SourceRotateAndTrimBoxAreHonoured)
{
    QTemporaryDir dir;
    const QString edited = dir.filePath("原稿 edited.pdf");
    writeEditedSource(edited, [](QPDF& q, std::vector<QPDFPageObjectHelper>& pages) {
        // Page 1 shown turned clockwise; page 2 trimmed to its upper 70 mm,
        // its content split over two streams.
        pages[0].getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
        const double k = 72.0 / 25.4;
        pages[1].getObjectHandle().replaceKey(
            "/TrimBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 70 * k, 100 * k, 140 * k)));
        QPDFObjectHandle parts = QPDFObjectHandle::newArray();
        parts.appendItem(pages[1].getObjectHandle().getKey("/Contents"));
        parts.appendItem(q.newStream("q Q\n"));
        pages[1].getObjectHandle().replaceKey("/Contents", parts);
    });
    QTemporaryDir out;
    LayoutHostBridge bridge(test::quietHost(out.path()));
    ASSERT_EQ(bridge.ScriptCall("makedocu", texts({"300", "300", "1", "0", "0", "0"})), "true");
    // Page 1 as shown (head to the right), then turned back by 90.
    EXPECT_EQ(bridge.ScriptCall("makerectangle", texts({"1", edited, "1", "0", "0", "100", "140", "0", "0", "0"})),
              "0");
    EXPECT_EQ(bridge.ScriptCall("makerectangle", texts({"1", edited, "1", "150", "0", "140", "250", "90", "0", "0"})),
              "0");
    // Page 2: its trim box (the upper half) is centred, so the head sits
    // 15 mm above the frame's centre instead of 50.
    EXPECT_EQ(bridge.ScriptCall("makerectangle", texts({"1", edited, "2", "0", "150", "290", "100", "0", "0", "0"})),
              "0");
    bridge.ScriptCall("activate", {});
    const QString pdf = bridge.host().lastWrittenFile();
    const auto words = wordsOnPage(pdf, 1);
    auto at = [&](const QString& text, QRectF inside) -> QPointF {
        for (const Word& w : words)
            if (w.text == text && inside.contains(w.box.center()))
                return w.box.center();
        ADD_FAILURE() << "missing " << text.toStdString();
        return {};
    };
    const QPointF turned = at("P1", QRectF(0, 0, 140, 100));
    EXPECT_NEAR(turned.x(), 70 + 50, 4);  // head to the right of the centre (70, 50)
    EXPECT_NEAR(turned.y(), 50, 4);
    const QPointF back = at("P1", QRectF(150, 0, 100, 140));
    EXPECT_NEAR(back.x(), 200, 4);  // upright again
    EXPECT_NEAR(back.y(), 70 - 50, 4);
    const QPointF trimmed = at("P2", QRectF(0, 150, 100, 140));
    EXPECT_NEAR(trimmed.x(), 50, 4);
    EXPECT_NEAR(trimmed.y(), 220 - 15, 4);
}

TEST(HostEndToEnd, TextIsSetInTheNamedFontOrFails)
{
    QTemporaryDir out;
    LayoutHostBridge bridge(test::quietHost(out.path()));
    ASSERT_EQ(bridge.ScriptCall("makedocu", texts({"100", "100", "1", "0", "0", "0"})), "true");
    auto addText = [&](const char* text, const char* size, const char* font, double y) {
        return bridge.ScriptCall("AddText", {std::int64_t{1}, QString("10"), QString::number(y),
                                             QString::number(y + 15), QString("90"), QString::fromUtf8(text),
                                             QString("Black"), QString(size), QString::fromUtf8(font)});
    };
    // A family under any of its names, with or without a style.
    struct Case {
        const char* font;
        double y;
    };
    const Case drawn[] = {
        {"IPAexゴシック\tRegular", 10},
        {"IPAex明朝", 30},
        {"ipaexgothic", 50},
        {"DejaVu Sans\tBold", 70},
    };
    for (const auto& c : drawn)
        EXPECT_EQ(addText("折丁", "14", c.font, c.y), "0") << c.font;
    EXPECT_EQ(addText("", "14", "DejaVu Sans", 90), "0");  // nothing to set is no failure
    bridge.ScriptCall("activate", {});
    const QImage page = renderPage(bridge.host().lastWrittenFile(), 1, 144);
    auto inkIn = [&](double y0, double y1) {
        int ink = 0;
        for (double x = 10; x < 60; x += 0.5)
            for (double y = y0; y < y1; y += 0.5)
                ink += inked(pixelAtMm(page, 144, x, y));
        return ink;
    };
    for (const auto& c : drawn)
        EXPECT_GT(inkIn(c.y, c.y + 10), 20) << c.font;

    // A family or style that is not installed is never replaced by another;
    // each failure says why (and the document is then not delivered).
    for (const char* missing : {"No Such Family\tRegular", "", "IPAexゴシック\tBold", "Sans"})
        EXPECT_EQ(addText("折丁", "14", missing, 85), "1") << missing;
    EXPECT_EQ(addText("x", "0", "DejaVu Sans", 90), "1");
    const QStringList problems = bridge.problems();
    ASSERT_EQ(problems.size(), 5) << problems.join("\n").toStdString();
    EXPECT_EQ(problems.first(), QString::fromUtf8("書体「No Such Family\tRegular」がインストールされていません。"));
    EXPECT_EQ(problems.last(), QString::fromUtf8("文字「x」の大きさ（0）が正しくありません。"));
}

TEST(HostEndToEnd, PagesSharingOneContentStreamKeepTheirOwnBoxes)
{
    // Page 2 shows page 1's very content stream, cropped to its lower half,
    // and both take their resources from the page tree as a direct
    // dictionary: each placed page still shows its own box.
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared.pdf");
    writeEditedSource(shared, [](QPDF& q, std::vector<QPDFPageObjectHelper>& pages) {
        QPDFObjectHandle first = pages[0].getObjectHandle();
        QPDFObjectHandle resources = first.getKey("/Resources");
        if (resources.isIndirect())
            resources = resources.shallowCopy();
        q.getRoot().getKey("/Pages").replaceKey("/Resources", resources);
        first.removeKey("/Resources");
        QPDFObjectHandle second = pages[1].getObjectHandle();
        second.removeKey("/Resources");
        second.replaceKey("/Contents", first.getKey("/Contents"));
        const double k = 72.0 / 25.4;
        second.replaceKey("/CropBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 100 * k, 70 * k)));
    });
    QTemporaryDir out;
    LayoutHostBridge bridge(test::quietHost(out.path()));
    ASSERT_EQ(bridge.ScriptCall("makedocu", texts({"300", "300", "1", "0", "0", "0"})), "true");
    EXPECT_EQ(bridge.ScriptCall("makerectangle", texts({"1", shared, "1", "0", "0", "140", "100", "0", "0", "0"})),
              "0");
    EXPECT_EQ(bridge.ScriptCall("makerectangle", texts({"1", shared, "2", "150", "0", "140", "250", "0", "0", "0"})),
              "0");
    bridge.ScriptCall("activate", {});
    const QString pdf = bridge.host().lastWrittenFile();
    QProcess check;
    check.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();

    // Page 1 whole, filling its frame; page 2's lower half centred in its
    // frame (35 to 105 mm from the top), nothing above it.
    constexpr double dpi = 36;
    const QImage sheet = renderPage(pdf, 1, dpi);
    EXPECT_TRUE(inked(pixelAtMm(sheet, dpi, 50, 10)));
    EXPECT_TRUE(inked(pixelAtMm(sheet, dpi, 50, 130)));
    EXPECT_FALSE(inked(pixelAtMm(sheet, dpi, 200, 20)));
    EXPECT_TRUE(inked(pixelAtMm(sheet, dpi, 200, 70)));
    EXPECT_FALSE(inked(pixelAtMm(sheet, dpi, 200, 120)));
}
