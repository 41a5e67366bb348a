// The headless run tool end to end: a generated source PDF, one press of the
// start button through the real layout host, and the written PDF read back.

#include "engine/PageOrder.h"
#include "engine/Session.h"
#include "tests/support/TerminalSignals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A source PDF whose page n carries the word "Pnn" near its middle.
void makeSource(const QString& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper pagesHelper(pdf);
    for (int n = 1; n <= pages; ++n) {
        const std::string content = "BT /F1 48 Tf 150 300 Td (" +
                                    QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')).toStdString() + ") Tj ET";
        QPDFObjectHandle page =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 420 595] >>"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> >>");
        resources.getKey("/Font").replaceKey("/F1", font);
        page.replaceKey("/Resources", resources);
        pagesHelper.addPage(QPDFPageObjectHelper(page), false);
    }
    // QPDFWriter keeps the file name until write(): hold its bytes here.
    const QByteArray fileName = QFile::encodeName(path);
    QPDFWriter writer(pdf, fileName.constData());
    writer.write();
}

struct Word {
    QString text;
    QRectF box;  // points, y downwards
};

struct Frame {
    int side = 0;
    int page = 0;
    QRectF rect;  // points
};

constexpr double ptPerMm = 72.0 / 25.4;

struct Result {
    int exitCode = -1;
    QString out;
    QStringList pdfs;  // files written into the output folder
    std::vector<QJsonObject> trace;
    QString dir;
    QStringList leftInTemp;  // what the run left in the temporary folder it was given

    std::vector<QJsonObject> calls(const QString& op) const
    {
        std::vector<QJsonObject> found;
        for (const auto& t : trace)
            if (t.value("op").toString() == op)
                found.push_back(t);
        return found;
    }
    std::vector<Frame> frames() const
    {
        std::vector<Frame> found;
        for (const auto& c : calls("makerectangle")) {
            const QJsonArray v = c.value("values").toArray();
            auto mm = [&](int i) { return v[i].toString().toDouble() * ptPerMm; };
            Frame f;
            f.side = v[0].toString().toInt();
            f.page = v[2].toString().toInt();
            f.rect = QRectF(QPointF(mm(3), mm(4)), QPointF(mm(6), mm(5)));
            found.push_back(f);
        }
        return found;
    }
};

class QuilloraRun : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString outDir() const { return dir.filePath("out"); }
    QString tracePath() const { return dir.filePath("trace.jsonl"); }
    QString configDir() const { return dir.filePath("config"); }
    QString templateFile() const { return configDir() + "/PDFQuillora/Ruvuvora212.pref"; }
    int runs = 0;
    // A command that runs the tool as another user (setpriv and its
    // options), empty for the test's own.
    QStringList runAs;

    // What a folder holds, hidden files included.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Nothing a stopped run made is left in its temporary folder, and
    // nothing it started (Ghostscript) outlives it.
    static void expectNothingLeftIn(const QString& temp)
    {
        EXPECT_TRUE(entries(temp).isEmpty()) << entries(temp).join(' ').toStdString();
        EXPECT_TRUE(quillora::testing::processesNaming(temp).isEmpty())
            << "outlived the tool: " << quillora::testing::processesNaming(temp).join(' ').toStdString();
    }

    // An EPS in the test's folder that draws `drawing`.
    bool writeEps(const char* name, const QByteArray& drawing) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) &&
               f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n" + drawing + " showpage\n") > 0;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    }

    // Starts the tool on `args` with the environment every run gets; returns
    // the temporary folder it was given: a new one, or `temp` where given.
    // `more` is added to the environment; where it names a seam
    // (QUILLORA_SEAM_AT, tests/support/SignalSeam.h), the tool runs with its
    // seam set. Where `output` is given, the tool's stdout and stderr go
    // there.
    QString start(QProcess& p, const QStringList& args, const QProcessEnvironment& more = {}, int output = -1,
                  QString temp = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(more);
        env.insert("PDFQUILLORA_OUTPUT_DIR", outDir());
        env.insert("PDFQUILLORA_NO_VIEWER", "1");
        env.insert("PDFQUILLORA_TRACE", tracePath());
        env.insert("XDG_CONFIG_HOME", configDir());  // the templates' preference file
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A temporary folder of the run's own, to see what it leaves there,
        // and a session folder, which Qt would otherwise make in it.
        if (temp.isEmpty())
            temp = dir.filePath(QStringLiteral("tmp%1").arg(++runs));
        EXPECT_TRUE(QDir().mkpath(temp));
        env.insert("TMPDIR", temp);
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        EXPECT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        quillora::testing::stopSignalsAsFromATerminal(p, output);
        const QString tool = more.contains("QUILLORA_SEAM_AT") ? QStringLiteral(QUILLORA_RUN_WITH_SEAM)
                                                               : QStringLiteral(QUILLORA_RUN_TOOL);
        if (runAs.isEmpty())
            p.start(tool, args);
        else
            p.start(runAs.first(), runAs.mid(1) + QStringList{tool} + args);
        return temp;
    }

    Result run(const QStringList& args)
    {
        QProcess p;
        const QString temp = start(p, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        Result r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.dir = outDir();
        r.leftInTemp = entries(temp);
        for (const QString& f : QDir(outDir()).entryList(QDir::Files))
            r.pdfs << QDir(outDir()).filePath(f);
        QFile trace(tracePath());
        if (trace.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : trace.readAll().split('\n')) {
                if (line.trimmed().isEmpty())
                    continue;
                QJsonParseError error;
                const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
                EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
                r.trace.push_back(doc.object());
            }
        }
        return r;
    }
};

// Words of every page of a PDF, and the page sizes.
std::vector<std::vector<Word>> readWords(const QString& path, std::vector<QSizeF>* sizes = nullptr)
{
    std::vector<std::vector<Word>> pages;
    auto doc = Poppler::Document::load(path);
    if (!doc)
        return pages;
    for (int i = 0; i < doc->numPages(); ++i) {
        auto page = doc->page(i);
        if (sizes)
            sizes->push_back(page->pageSizeF());
        std::vector<Word> words;
        for (const auto& box : page->textList())
            words.push_back({box->text(), box->boundingBox()});
        pages.push_back(words);
    }
    return pages;
}

// The success message as the tool prints it: its second line is the file
// the run wrote.
QString finished(const QString& pdf)
{
    return QStringLiteral("message: 面付けが終わりました。\\n") + QFileInfo(pdf).absoluteFilePath() + QLatin1Char('\n');
}

QString word(int page) { return QStringLiteral("P%1").arg(page, 2, 10, QLatin1Char('0')); }

}  // namespace

TEST_F(QuilloraRun, SixteenPageSaddleStitchedFourPageJobGivesTwoSheets)
{
    makeSource(dir.filePath("book.pdf"), 16);
    const Result r = run({"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=2", "--set", "Nakatoji=1",
                          "--add", "book.pdf"});

    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.pdfs.size(), 1);
    EXPECT_EQ(r.out, finished(r.pdfs[0]));

    // The document: four sides (two sheets) at the plate size it asked for.
    const auto docs = r.calls("makedocu");
    ASSERT_EQ(docs.size(), 1u);
    const QJsonArray docValues = docs[0].value("values").toArray();
    EXPECT_EQ(docValues[2].toString(), "4");
    std::vector<QSizeF> sizes;
    const auto pages = readWords(r.pdfs[0], &sizes);
    ASSERT_EQ(pages.size(), 4u);
    for (const QSizeF& size : sizes) {
        EXPECT_NEAR(size.width(), docValues[0].toString().toDouble() * ptPerMm, 0.01);
        EXPECT_NEAR(size.height(), docValues[1].toString().toDouble() * ptPerMm, 0.01);
    }

    // The page order of a saddle-stitched, left-bound, foot-closed four-page
    // job, slot by slot.
    quillora::Session order;
    order.run.PNum = 16;
    order.run.Pl.assign(16, 0);
    quillora::MakeRuvuvora::PageList4(order);

    const auto frames = r.frames();
    ASSERT_EQ(frames.size(), 16u);
    std::map<QString, int> seen;
    for (const auto& side : pages)
        for (const auto& w : side)
            ++seen[w.text];
    for (int slot = 0; slot < 16; ++slot) {
        const Frame& f = frames[std::size_t(slot)];
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(f.side, slot / 4 + 1);
        EXPECT_EQ(f.page, order.run.Pl[std::size_t(slot)]);
        // The page's word is on that side, inside that frame.
        const auto& words = pages[std::size_t(f.side - 1)];
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == word(f.page); });
        ASSERT_NE(it, words.end()) << word(f.page).toStdString();
        EXPECT_TRUE(f.rect.contains(it->box.center()))
            << word(f.page).toStdString() << " at " << it->box.center().x() << "," << it->box.center().y();
    }
    // Every source page once.
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(seen[word(n)], 1) << word(n).toStdString();
    EXPECT_EQ(int(seen.size()), 16);

    // Marks were drawn, and the run ended with activate.
    EXPECT_FALSE(r.calls("makeline").empty());
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back().value("op").toString(), "activate");
    EXPECT_TRUE(r.trace.back().value("reply").isNull());
}

TEST_F(QuilloraRun, SixPageThreePanelJobFollowsThePageOrderFields)
{
    makeSource(dir.filePath("leaflet.pdf"), 6);
    const Result r = run({"--set", "ruvuvora=4", "--set", "PageX=100", "--set", "PageY=210", "--set", "omotePage=5,6,1",
                          "--set", "uraPage=2,3,4", "--add", "leaflet.pdf"});

    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.pdfs.size(), 1);
    EXPECT_EQ(r.out, finished(r.pdfs[0]));
    const auto pages = readWords(r.pdfs[0]);
    ASSERT_EQ(pages.size(), 2u);

    const QStringList expected[2] = {{"P05", "P06", "P01"}, {"P02", "P03", "P04"}};
    for (int side = 0; side < 2; ++side) {
        auto words = pages[std::size_t(side)];
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.x() < b.box.x(); });
        QStringList left_to_right;
        for (const auto& w : words)
            left_to_right << w.text;
        EXPECT_EQ(left_to_right, expected[side]) << "side " << side + 1;
    }
    const auto frames = r.frames();
    ASSERT_EQ(frames.size(), 6u);
    for (const Frame& f : frames) {
        const auto& words = pages[std::size_t(f.side - 1)];
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == word(f.page); });
        ASSERT_NE(it, words.end());
        EXPECT_TRUE(f.rect.contains(it->box.center())) << word(f.page).toStdString();
    }
}

TEST_F(QuilloraRun, ShortListIsFilledWithBlankPagesThatGetNoFrame)
{
    makeSource(dir.filePath("three.pdf"), 3);
    const Result r = run({"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add", "three.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.pdfs.size(), 1);
    EXPECT_EQ(r.out,
              QStringLiteral("message: 面付けページ数が足りません。\\r白ページを追加します。\n") + finished(r.pdfs[0]));
    EXPECT_EQ(r.frames().size(), 3u);
    EXPECT_EQ(readWords(r.pdfs[0]).size(), 2u);
}

TEST_F(QuilloraRun, RefusedOrCancelledStartChangesNothing)
{
    makeSource(dir.filePath("five.pdf"), 5);
    makeSource(dir.filePath("forty.pdf"), 40);
    struct Case {
        const char* name;
        QStringList args;
        QString out;
    };
    const std::vector<Case> cases{
        {"no layout",
         {"--set", "PageX=148", "--set", "PageY=210", "--add", "five.pdf"},
         "message: 必要な数値が設定されていません。もう一度確認して下さい。\n"},
        {"empty list",
         {"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=1"},
         "message: 貼り込むPDFをリストに登録してから開始して下さい。\n"},
        {"page order names no row",
         {"--set", "ruvuvora=4", "--set", "PageX=100", "--set", "PageY=210", "--set", "omotePage=1,2,3", "--set",
          "uraPage=4,5,9", "--add", "five.pdf"},
         "message: 頁順（裏）の左から3番目の「9」に当たるページがリストにありません。\\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。\n"},
        // Values a template or --set brings that the window would not keep:
        // the horizontal gap counts because perfect binding enables its field.
        {"sizes below 0",
         {"--set", "ruvuvora=2", "--set", "Musentoji=1", "--set", "PageX=148", "--set", "PageY=210", "--set",
          "SeihanSayuu=-15", "--set", "Yokoaki=-10", "--set", "TonboHaba=-1e308", "--add", "five.pdf"},
         "message: 製版余白（左右）が-15mmになっています。\\n横アキが-10mmになっています。\\n"
         "線幅が-1e308ptになっています。\\n0以上の数値を設定して下さい。\n"},
        {"a length beyond the largest page",
         {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--set", "Nuritashi=1e308", "--add",
          "five.pdf"},
         "message: 塗り足しが1e308mmになっています。\\n5080mm以下の数値を設定して下さい。\n"},
        {"blank pages refused",
         {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add", "five.pdf", "--answer", "cancel"},
         "message: 面付けページ数が足りません。\\r白ページを追加します。\n"},
        {"register-mark warning answered no",
         {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=20", "--set", "naktojiregi=1", "--add",
          "five.pdf", "--blank", "--blank", "--blank", "--no"},
         "message: 中綴じ鞍レジスターを付ける高さがありません。\\n0台までしか付きません。\\n継続しますか？\n"},
        // The paper so thick that creep moves the inner pages off their frames.
        {"paper 20 mm thick",
         {"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=2", "--set", "Nakatoji=1", "--add",
          "forty.pdf", "--set", "kamiatsu=20"},
         "message: 用紙厚が20mmになっています。\\n"
         "この面付けでは用紙厚が9.521mmを超えると"
         "ページが貼り込み枠から外れます。9.521mm以下の数値を設定して下さい。\n"},
        {"a panel narrowed to nothing",
         {"--set", "ruvuvora=4", "--set", "PageX=100", "--set", "PageY=210", "--set", "omotePage=1,2,3", "--set",
          "uraPage=4,5,6", "--set", "Tune1=5080", "--add", "forty.pdf"},
         "message: 折頁調整（左から1頁目）が5080mmになっています。\\n"
         "折頁調整にはページ仕上りサイズ（横）の100mmより小さい数値を設定して下さい。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(tracePath());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.pdfs.isEmpty());
        EXPECT_TRUE(r.trace.empty()) << r.trace.size();  // the layout host was never asked
    }
}

TEST_F(QuilloraRun, BadArgumentsExitWithTwo)
{
    makeSource(dir.filePath("one.pdf"), 1);
    QFile bad(dir.filePath("broken.pdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("%PDF-1.4 this is not a PDF");
    bad.close();
    for (const QStringList& args : std::vector<QStringList>{
             {"--set", "NoSuchControl=1"},
             {"--set", "PageX"},
             {"--set", "ruvuvora=9"},
             {"--set", "Nakatoji=maybe"},
             {"--add", "missing.pdf"},
             {"--add", "broken.pdf"},
             {"--add", "notes.txt"},
             {"--answer", "perhaps"},
             {"--frobnicate"},
         }) {
        if (args.contains("notes.txt")) {
            QFile f(dir.filePath("notes.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.pdfs.isEmpty());
        // A file is refused with the messages the page tab's import shows.
        if (args.contains("notes.txt")) {
            EXPECT_EQ(r.out, QStringLiteral("message: このタイプのファイルには対応していません。\\nnotes.txt\n"));
        }
        if (args.contains("broken.pdf")) {
            EXPECT_TRUE(r.out.contains(QStringLiteral("message: An error occurred while processing your PDF code.")))
                << r.out.toStdString();
        }
        if (args.contains("missing.pdf")) {
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("message: ファイルを取り込めませんでした。\\nmissing.pdf")))
                << r.out.toStdString();
        }
    }
}

TEST_F(QuilloraRun, SetRunsTheSettingsHandlersInTheOrderGiven)
{
    // The plate width the document is made at shows which handlers ran: the
    // horizontal gap counts only while perfect binding has enabled it, and a
    // binding chosen after a folded layout must not enable it again.
    makeSource(dir.filePath("six.pdf"), 6);
    auto plateWidth = [&](const QStringList& settings) {
        QFile::remove(tracePath());
        for (const QString& f : QDir(outDir()).entryList(QDir::Files))
            QFile::remove(QDir(outDir()).filePath(f));
        const Result r = run(settings + QStringList{"--set", "PageX=100", "--set", "PageY=210", "--set", "Yokoaki=10",
                                                    "--add", "six.pdf"});
        EXPECT_EQ(r.exitCode, 0) << settings.join(' ').toStdString() << "\n" << r.out.toStdString();
        const auto docs = r.calls("makedocu");
        return docs.size() == 1 ? docs[0].value("values").toArray()[0].toString().toDouble() : -1.0;
    };
    const QStringList folded{"--set", "ruvuvora=4", "--set", "omotePage=5,6,1", "--set", "uraPage=2,3,4"};

    const double saddle = plateWidth({"--set", "ruvuvora=1"});
    EXPECT_EQ(plateWidth({"--set", "Musentoji=1", "--set", "ruvuvora=1"}), saddle + 10);
    EXPECT_EQ(plateWidth({"--set", "ruvuvora=1", "--set", "Musentoji=1"}), saddle + 10);

    const double panels = plateWidth(folded);
    EXPECT_GT(panels, 0);
    EXPECT_EQ(plateWidth(QStringList{"--set", "Musentoji=1"} + folded), panels);
    EXPECT_EQ(plateWidth(folded + QStringList{"--set", "Musentoji=1"}), panels);
}

// Each operation the run sent, with its values and in its order.
QStringList sentOperations(const Result& r)
{
    QStringList ops;
    for (const auto& t : r.trace)
        ops << t.value("op").toString() + QJsonDocument(t.value("values").toArray()).toJson(QJsonDocument::Compact);
    return ops;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(QuilloraRun, SavedTemplateRunsAsTheSameSettingsGivenWithSet)
{
    makeSource(dir.filePath("book.pdf"), 16);
    const QStringList settings{"--set", "PageX=148",    "--set", "PageY=210",    "--set", "ruvuvora=3",
                               "--set", "Musentoji=1",  "--set", "RintenOri=1",  "--set", "Migitoji=1",
                               "--set", "Tenbukuro=1",  "--set", "SeihanTen=12", "--set", "Yokoaki=4",
                               "--set", "DobuTate=5+1", "--set", "TonboHaba=0.3"};

    // Stored without a run; the same name in other letters is refused.
    Result saved = run(QStringList(settings) << "--save-template"
                                             << "八頁 無線");
    ASSERT_EQ(saved.exitCode, 0) << saved.out.toStdString();
    EXPECT_TRUE(saved.out.isEmpty());
    EXPECT_TRUE(saved.trace.empty());
    const QByteArray stored = fileBytes(templateFile());
    EXPECT_EQ(stored.count('\n'), 25);
    EXPECT_TRUE(stored.startsWith("八頁 無線\n148\n210\nOFF\n8ページ面付け\n無線綴じ\n輪転折\n右綴\n天袋\n12\n"));
    EXPECT_TRUE(stored.contains("\n5+1\n"));

    saved = run({"--set", "PageX=1", "--save-template", "八頁 無線"});
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_EQ(saved.out, QStringLiteral("message: 同じテンプレート名が有ります。変更して下さい。\n"));
    saved = run({"--save-template", "新"});  // no layout chosen
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_EQ(saved.out, QStringLiteral("message: 必要な数値が設定されていません。もう一度確認して下さい。\n"));
    EXPECT_EQ(fileBytes(templateFile()), stored);

    const Result bySet = run(QStringList(settings) << "--add"
                                                   << "book.pdf");
    ASSERT_EQ(bySet.exitCode, 0) << bySet.out.toStdString();
    QFile::remove(tracePath());
    // The template goes in before the --set values, wherever it stands.
    const Result byTemplate = run({"--set", "SeihanTen=12", "--add", "book.pdf", "--template", "八頁 無線"});
    ASSERT_EQ(byTemplate.exitCode, 0) << byTemplate.out.toStdString();
    EXPECT_FALSE(sentOperations(byTemplate).isEmpty());
    EXPECT_EQ(sentOperations(byTemplate), sentOperations(bySet));
    EXPECT_EQ(fileBytes(templateFile()), stored);

    // A file written on another system, with CR LF and a byte-order mark,
    // applies the same layout.
    QFile crlf(templateFile());
    ASSERT_TRUE(crlf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    crlf.write("\xEF\xBB\xBF" + QByteArray(stored).replace("\n", "\r\n"));
    crlf.close();
    QFile::remove(tracePath());
    const Result foreign = run({"--add", "book.pdf", "--template", "八頁 無線"});
    ASSERT_EQ(foreign.exitCode, 0) << foreign.out.toStdString();
    EXPECT_EQ(sentOperations(foreign), sentOperations(bySet));
}

TEST_F(QuilloraRun, TemplatesSavedByManyInstancesAtOnceAreAllKept)
{
    // Twenty pairs of instances, all started together, each saving one
    // template into the same preference file.
    constexpr int pairs = 20;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configDir());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::unique_ptr<QProcess>> runs;
    QStringList expected;
    for (int i = 1; i <= pairs; ++i) {
        for (const char* prefix : {"A", "B"}) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
            expected << name;
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setWorkingDirectory(dir.path());
            p->start(QStringLiteral(QUILLORA_RUN_TOOL),
                     {"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=2", "--save-template", name});
            runs.push_back(std::move(p));
        }
    }
    for (auto& p : runs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    const QByteArray stored = fileBytes(templateFile());
    EXPECT_EQ(stored.count('\n'), 25 * 2 * pairs);
    QStringList names;
    const QList<QByteArray> lines = stored.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 25)
        names << QString::fromUtf8(lines[i]);
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(QuilloraRun, UnknownTemplateOrUnreadableFileExitsWithTwo)
{
    Result r = run({"--template", "none"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.trace.empty());

    ASSERT_TRUE(QDir().mkpath(configDir() + "/PDFQuillora"));
    QFile sjis(templateFile());
    ASSERT_TRUE(sjis.open(QIODevice::WriteOnly));
    sjis.write("\x83\x65\x83\x93\x83\x76\n");
    sjis.close();
    r = run({"--template", "none"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.startsWith("message: ") && r.out.contains(templateFile())) << r.out.toStdString();
    r = run({"--set", "PageX=1", "--set", "PageY=1", "--set", "ruvuvora=1", "--save-template", "new"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(fileBytes(templateFile()), QByteArray("\x83\x65\x83\x93\x83\x76\n"));
}

TEST_F(QuilloraRun, SaddleStitchedRegisterMarksStepFromSheetToSheetOnTheSpine)
{
    makeSource(dir.filePath("book.pdf"), 32);
    const Result r = run({"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=2", "--set", "Nakatoji=1",
                          "--set", "naktojiregi=1", "--regi", "colour=black", "--add", "book.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.pdfs.size(), 1);

    // Each mark: its knock-out box in "Paper", then its bars.
    struct Mark {
        int side = 0;
        QRectF box;  // mm
        std::vector<QRectF> bars;
    };
    std::vector<Mark> marks;
    for (const auto& c : r.calls("makeSehyou")) {
        const QJsonArray v = c.value("values").toArray();
        EXPECT_EQ(c.value("reply").toString(), "0");
        const QRectF rect(QPointF(v[1].toString().toDouble(), v[2].toString().toDouble()),
                          QPointF(v[4].toString().toDouble(), v[3].toString().toDouble()));
        if (v[5].toString() == "Paper")
            marks.push_back({v[0].toString().toInt(), rect, {}});
        else {
            ASSERT_FALSE(marks.empty());
            EXPECT_EQ(v[5].toString(), "Black");
            marks.back().bars.push_back(rect);
        }
    }
    // Eight sides, one mark each, numbered 1 to 8: the units cut in by
    // narrow gaps, five by a wide one.
    ASSERT_EQ(marks.size(), 8u);
    const std::size_t bars[8] = {2, 3, 4, 5, 2, 3, 4, 5};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(marks[i].side, int(i) + 1);
        EXPECT_EQ(marks[i].bars.size(), bars[i]) << "mark " << i + 1;
    }
    // The staircase: marks of the first sides climb 32 mm a sheet beside
    // the left edge, those of the second sides descend 32 mm a sheet beside
    // the right edge.
    for (std::size_t i = 2; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(marks[i].box.top(), marks[i - 2].box.top() + (i % 2 == 0 ? -32 : 32)) << "side " << i + 1;
        EXPECT_DOUBLE_EQ(marks[i].box.left(), marks[i - 2].box.left());
    }
    EXPECT_LT(marks[0].box.right(), 20);
    EXPECT_GT(marks[1].box.left(), 300);

    // On the written sheets the bars are ink and the gaps between them paper.
    auto doc = Poppler::Document::load(r.pdfs[0]);
    ASSERT_TRUE(doc);
    constexpr double pxPerMm = 10;
    for (const Mark& m : marks) {
        auto page = doc->page(m.side - 1);
        ASSERT_TRUE(page);
        const QRect area(int(m.box.left() * pxPerMm), int(m.box.top() * pxPerMm), int(m.box.width() * pxPerMm) + 1,
                         int(m.box.height() * pxPerMm) + 1);
        const QImage image = page->renderToImage(254, 254, area.x(), area.y(), area.width(), area.height());
        ASSERT_FALSE(image.isNull());
        auto grey = [&](double xMm, double yMm) {
            return qGray(image.pixel(int((xMm - m.box.left()) * pxPerMm), int((yMm - m.box.top()) * pxPerMm)));
        };
        const double middle = m.box.center().x();
        for (std::size_t b = 0; b < m.bars.size(); ++b) {
            EXPECT_LT(grey(middle, m.bars[b].center().y()), 80) << "side " << m.side << " bar " << b;
            if (b > 0) {
                const double gap = (m.bars[b - 1].bottom() + m.bars[b].top()) / 2;
                EXPECT_GT(grey(middle, gap), 200) << "side " << m.side << " gap before bar " << b;
            }
        }
    }
}

TEST_F(QuilloraRun, RegisterMarkSettingsGoThroughTheWindowsOwnOk)
{
    makeSource(dir.filePath("book.pdf"), 16);
    const QStringList job{"--set", "PageX=148",  "--set", "PageY=210",     "--set", "ruvuvora=2",
                          "--set", "Nakatoji=1", "--set", "naktojiregi=1", "--add", "book.pdf"};

    // What OK refuses, and what the window has no place for: nothing runs.
    const struct {
        QStringList regi;
        const char* out;
    } refused[] = {
        {{"--regi", "bite=-0.1"}, "message: 食い込み量は0以上の数値のみです。\\n初期設定は、0.5mmです。\n"},
        {{"--regi", "colour=Spot 9"}, ""},
        {{"--regi", "placement=upside-down"}, ""},
        {{"--regi", "margin=yes"}, ""},
        {{"--regi", "size=3"}, ""},
        {{"--regi", "start"}, ""},
    };
    for (const auto& c : refused) {
        QFile::remove(tracePath());
        const Result r = run(job + c.regi);
        EXPECT_EQ(r.exitCode, 2) << c.regi.join(' ').toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
        EXPECT_TRUE(r.calls("makedocu").empty());
        EXPECT_TRUE(r.pdfs.isEmpty());
    }

    // Reversed placement from sheet 3 on, with a margin: the first side's
    // mark is turned, numbered 3 (four bars), its box 1.5 mm taller each way.
    QFile::remove(tracePath());
    const Result r = run(job + QStringList{"--regi", "placement=reversed", "--regi", "start=3", "--regi", "margin=1",
                                           "--regi", "margin-width=1.5", "--regi", "bite=1", "--regi", "colour=Cyan"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const auto calls = r.calls("makeSehyou");
    ASSERT_GE(calls.size(), 5u);
    const QJsonArray box = calls[0].value("values").toArray();
    const QJsonArray firstBar = calls[1].value("values").toArray();
    EXPECT_EQ(box[5].toString(), "Paper");
    EXPECT_EQ(box[3].toString().toDouble() - box[2].toString().toDouble(), 19);
    EXPECT_EQ(box[4].toString().toDouble() - box[1].toString().toDouble(), 3);  // 2 mm and the bite-in
    EXPECT_EQ(firstBar[5].toString(), "Cyan");
    EXPECT_EQ(calls[5].value("values").toArray()[5].toString(), "Paper");  // four bars, then the next mark

    // No colour ever chosen: the bars have no swatch, and the run says so.
    QFile::remove(tracePath());
    const Result none = run(job);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, QStringLiteral("message: 面付けに失敗しました。\\nマークの色が選ばれていません。\n"));
    const auto unpainted = none.calls("makeSehyou");
    ASSERT_GE(unpainted.size(), 2u);
    EXPECT_EQ(unpainted[1].value("values").toArray()[5].toString(), "");
    EXPECT_EQ(unpainted[1].value("reply").toString(), "1");
}

// A run that cannot deliver a whole document fails, says why in its message
// and writes nothing into the output folder; the list it was given is kept.
TEST_F(QuilloraRun, AFailedRunSaysWhyAndWritesNothing)
{
    makeSource(dir.filePath("book.pdf"), 16);
    const QStringList job{"--set", "PageY=210", "--set", "ruvuvora=2", "--set", "Nakatoji=1", "--add", "book.pdf"};
    struct Case {
        QStringList settings;
        const char* reason;
    };
    const Case cases[] = {
        // A plate beyond the largest PDF page.
        {{"--set", "PageX=5000"}, "がPDFのページの上限（5080 mm）を超えています。"},
        // A page width that single precision holds as 0.
        {{"--set", "PageX=1e-300"}, "仕上がりサイズ（1e-300 × 210 mm）では貼り込み枠を計算できません。"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.settings + job);
        EXPECT_EQ(r.exitCode, 1) << c.settings.join(' ').toStdString() << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.startsWith("message: 面付けに失敗しました。\\n")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.reason))) << r.out.toStdString();
        EXPECT_TRUE(entries(outDir()).isEmpty());
    }
}

// A converted EPS holds the customer's artwork: whether the run succeeds or
// fails, nothing of it stays in the temporary folder. The run fails on an
// EPS that tries to delete a file, which is kept, after another EPS has been
// converted.
TEST_F(QuilloraRun, ConvertedEpsFilesAreRemovedWhateverTheOutcome)
{
    const QString kept = dir.filePath("kept.txt");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(kept, "the customer's\n"));
    ASSERT_TRUE(write(dir.filePath("logo.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n"
                                                "0 0 1 setrgbcolor 0 0 144 72 rectfill showpage\n%%EOF\n"));
    ASSERT_TRUE(write(dir.filePath("deleter.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n(" +
                                                       kept.toUtf8() + ") deletefile showpage\n"));
    const QStringList job{"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add", "logo.eps"};

    const Result done = run(job);
    EXPECT_EQ(done.exitCode, 0) << done.out.toStdString();
    EXPECT_EQ(done.pdfs.size(), 1);
    EXPECT_TRUE(done.leftInTemp.isEmpty()) << done.leftInTemp.join(' ').toStdString();

    const Result failed = run(job + QStringList{"--add", "deleter.eps"});
    EXPECT_EQ(failed.exitCode, 1) << failed.out.toStdString();
    EXPECT_TRUE(failed.out.contains(
        QStringLiteral("deleter.eps 1ページ：EPSがファイル「%1」を削除しようとしたため、変換を止めました。").arg(kept)))
        << failed.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept));
    bool logoPlaced = false;  // so the failed run had a converted file to remove
    for (const auto& c : failed.calls("makerectangle"))
        logoPlaced = logoPlaced || (c.value("values").toArray()[1].toString().endsWith("logo.eps") &&
                                    c.value("reply").toString() == "0");
    EXPECT_TRUE(logoPlaced);
    EXPECT_TRUE(failed.leftInTemp.isEmpty()) << failed.leftInTemp.join(' ').toStdString();
}

// A run that is stopped by a signal (a session ending, Ctrl+C) in its
// middle, after an EPS was converted: the converted file goes, nothing is
// written under the output name, and the status tells which signal it was.
TEST_F(QuilloraRun, AStopSignalEndsTheRunAndLeavesNothing)
{
    {
        QFile f(dir.filePath("logo.eps"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n0 0 1 setrgbcolor 0 0 144 72 rectfill showpage\n");
    }
    // Long enough that the signal always comes while frames are still being
    // placed: every page shares one small content stream.
    constexpr int kPages = 20000;
    {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle content = QPDFObjectHandle::newStream(&pdf, "0 0 m 100 100 l S");
        QPDFPageDocumentHelper pages(pdf);
        for (int n = 0; n < kPages; ++n) {
            QPDFObjectHandle page =
                pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 420 595] >>"));
            page.replaceKey("/Contents", content);
            pages.addPage(QPDFPageObjectHelper(page), false);
        }
        const QByteArray fileName = QFile::encodeName(dir.filePath("long.pdf"));
        QPDFWriter writer(pdf, fileName.constData());
        writer.write();
    }

    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        QFile::remove(tracePath());
        QProcess p;
        const QString temp = start(p, {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add",
                                       "logo.eps", "--add", "long.pdf"});
        ASSERT_TRUE(p.waitForStarted());
        // The EPS is placed first; then the frames of the long file follow.
        QFile trace(tracePath());
        QByteArray seen;
        int frames = 0;
        while (p.state() == QProcess::Running && !(seen.contains("logo.eps") && frames >= 100)) {
            p.waitForFinished(20);
            if (!trace.isOpen() && !trace.open(QIODevice::ReadOnly))
                continue;
            const QByteArray more = trace.readAll();
            seen += more;
            frames += int(more.count("\"makerectangle\""));
        }
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before the signal";
        ASSERT_FALSE(QDir(temp).entryList({"quillora-eps-*"}, QDir::Dirs).isEmpty());  // converted, to be removed

        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + signal);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "中断しました。\n");
        EXPECT_FALSE(p.readAllStandardOutput().contains("面付けが終わりました"));
        trace.seek(0);
        EXPECT_LT(int(trace.readAll().count("\"makerectangle\"")), kPages) << "the signal came after the last frame";
        const QStringList left = entries(temp);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        const QStringList written = entries(outDir());
        EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
    }
}

// A stop signal landing exactly at each step that makes, lists, renames or
// names something, held there by the seam until the stop has removed
// everything: the stop comes wholly before the step, which then never
// happens, or wholly after it, and removes what it made. Either the stop
// came first (128 + N, its one line, nothing anywhere) or the run's file
// already had its name (the run's own message and 0): never a file beside
// a stop's status, a silent 0 or a 1 for a stopped run.
TEST_F(QuilloraRun, AStopSignalAtEachStepEndsTheRunWhollyOneWayOrTheOther)
{
    makeSource(dir.filePath("book.pdf"), 3);
    ASSERT_TRUE(writeEps("logo.eps", "0 0 1 setrgbcolor 0 0 144 72 rectfill"));
    // Ghostscript busy with it for 20 s, unless it is ended.
    ASSERT_TRUE(
        writeEps("slow.eps", "usertime 20000 add { dup usertime lt { exit } if } loop pop 0 0 144 72 rectfill"));
    // Ghostscript refuses it, and the run fails by itself.
    ASSERT_TRUE(writeEps("broken.eps", "0 0 144 72 nosuchoperator"));
    struct Case {
        const char* at;  // the step, which time, and the moment
        int signal;
        int during = 0;      // a second signal, while the stop removes
        bool named = false;  // the output had its name: the run is done
        const char* eps = "logo.eps";
    };
    // A one-EPS run: the converted files' folder, Ghostscript's own, then
    // Ghostscript, the converted file, the output's name.
    const Case cases[] = {
        {"temporary folder#1:before", SIGTERM},
        {"temporary folder#1:made", SIGINT},
        {"temporary folder#1:after", SIGHUP},
        {"temporary folder#2:before", SIGINT},
        {"temporary folder#2:made", SIGHUP},
        {"temporary folder#2:after", SIGTERM},
        {"Ghostscript#1:before", SIGHUP, 0, false, "slow.eps"},
        {"Ghostscript#1:made", SIGTERM, 0, false, "slow.eps"},
        // Ghostscript at work, ended by the stop: not a failed run.
        {"Ghostscript#1:after", SIGINT, 0, false, "slow.eps"},
        {"Ghostscript#1:after", SIGTERM, SIGINT, false, "slow.eps"},
        {"converted file#1:before", SIGTERM},
        {"converted file#1:after", SIGHUP, SIGTERM},
        {"final name#1:before", SIGINT},
        {"final name#1:after", SIGTERM, 0, true},
        // The run over, the tool about to end with its outcome.
        {"end#1:before", SIGHUP, 0, true},
        {"end#1:before", SIGINT, 0, false, "broken.eps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + strsignal(c.signal) + (c.during ? " and another" : ""));
        const QStringList job = QStringList{"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210"}
                                << "--add" << c.eps << "--add"
                                << "book.pdf";
        QProcessEnvironment seam;
        seam.insert("QUILLORA_SEAM_AT", c.at);
        seam.insert("QUILLORA_SEAM_SIGNALS", QString::number(c.signal));
        seam.insert("QUILLORA_SEAM_WAIT", "1");
        if (c.during)
            seam.insert("QUILLORA_SEAM_DURING", QString::number(c.during));
        QProcess p;
        const QString temp = start(p, job, seam);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const QStringList written = entries(outDir());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        if (c.named) {
            EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
            ASSERT_EQ(written.size(), 1);
            EXPECT_TRUE(out.endsWith(finished(QDir(outDir()).filePath(written[0])))) << out.toStdString();
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(p.exitCode(), 128 + c.signal) << out.toStdString() << err.toStdString();
            EXPECT_EQ(err, "中断しました。\n");
            EXPECT_FALSE(out.contains("面付けが終わりました")) << out.toStdString();
            // Only a run that failed by itself before the signal says so.
            EXPECT_EQ(out.contains("面付けに失敗しました"), c.eps == std::string("broken.eps")) << out.toStdString();
            EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
        }
        expectNothingLeftIn(temp);
        for (const QString& f : written)
            QFile::remove(QDir(outDir()).filePath(f));
    }
}

// A parent that waits for the tool's end before it reads anything, its
// pipe full: the stop neither waits to write its line nor lets the work wait
// to write its own. Stopped first, the tool ends at once with 128 + N and
// nothing anywhere; with its file named first, it ends with 0 and the file,
// also when its last message can never be written.
TEST_F(QuilloraRun, AStopSignalEndsTheToolWhenNobodyReadsItsOutput)
{
    makeSource(dir.filePath("book.pdf"), 3);
    ASSERT_TRUE(writeEps("logo.eps", "0 0 1 setrgbcolor 0 0 144 72 rectfill"));
    struct Case {
        const char* at;
        bool named;
    };
    for (const Case& c : {Case{"converted file#1:before", false}, Case{"final name#1:before", false},
                          Case{"final name#1:after", true}}) {
        SCOPED_TRACE(c.at);
        quillora::testing::FullPipe output;
        ASSERT_TRUE(output.made());
        QProcessEnvironment seam;
        seam.insert("QUILLORA_SEAM_AT", c.at);
        seam.insert("QUILLORA_SEAM_SIGNALS", QString::number(SIGTERM));
        seam.insert("QUILLORA_SEAM_WAIT", "1");
        QProcess p;
        const QString temp = start(p,
                                   {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add",
                                    "logo.eps", "--add", "book.pdf"},
                                   seam, output.writeEnd());
        const bool ended = p.waitForFinished(20000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(ended) << "the tool waited for its output";
        if (!ended)
            continue;
        const QStringList written = entries(outDir());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.named ? 0 : 128 + SIGTERM);
        EXPECT_EQ(written.size(), c.named ? 1 : 0) << written.join(' ').toStdString();
        expectNothingLeftIn(temp);
        for (const QString& f : written)
            QFile::remove(QDir(outDir()).filePath(f));
    }
}

// A parent that reads everything the tool writes, through a pipe that the
// tool may not open again: a parent running as root that starts the tool
// under another account (sudo -u, runuser, a CI runner or a supervisor that
// drops its rights). The stop's line, and after a stop that came once the
// file had its name the final message with the file's name, still reach it,
// written on the descriptor the tool was given, without waiting under the
// stop's lock: where the pipe is full, the lines are dropped and the tool
// ends all the same. As root, the tool runs as "nobody"; as any other user,
// the pipe is made one that its owner may not open again.
TEST_F(QuilloraRun, TheLastLinesReachAReaderOfAPipeTheToolMayNotOpenAgain)
{
    makeSource(dir.filePath("book.pdf"), 3);
    ASSERT_TRUE(writeEps("logo.eps", "0 0 1 setrgbcolor 0 0 144 72 rectfill"));
    const bool root = ::geteuid() == 0;
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (!nobody || setpriv.isEmpty())
            GTEST_SKIP() << "no user \"nobody\" or no setpriv (util-linux) to run the tool as another user";
        runAs = {setpriv, "--reuid=" + QString::number(nobody->pw_uid), "--regid=" + QString::number(nobody->pw_gid),
                 "--clear-groups"};
        QProcess check;
        check.start(runAs.first(), runAs.mid(1) + QStringList{"test", "-x", QUILLORA_RUN_WITH_SEAM});
        if (!check.waitForFinished(30000) || check.exitCode() != 0)
            GTEST_SKIP() << "the build folder cannot be read by the user \"nobody\"";
        // The test's folders and files are the other user's.
        for (const char* folder : {"config", "tmp", "runtime"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        for (const QString& path : {dir.path(), outDir(), configDir(), dir.filePath("tmp"), dir.filePath("runtime"),
                                    dir.filePath("book.pdf"), dir.filePath("logo.eps")})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0)
                << path.toStdString();
    }
    struct Case {
        const char* at;
        bool named;
        bool full = false;  // the pipe is full, and read only once the tool has ended
    };
    for (const Case& c : {Case{"converted file#1:before", false}, Case{"final name#1:after", true},
                          Case{"converted file#1:before", false, true}, Case{"final name#1:after", true, true}}) {
        SCOPED_TRACE(std::string(c.at) + (c.full ? ", full" : ""));
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        if (c.full) {
            ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
            const QByteArray block(4096, '.');
            while (::write(ends[1], block.constData(), std::size_t(block.size())) > 0) {}
            ::fcntl(ends[1], F_SETFL, 0);
        }
        if (!root) {
            ASSERT_EQ(::fchmod(ends[1], 0), 0);  // nobody may open it again, its owner neither
        }
        QProcessEnvironment seam;
        seam.insert("QUILLORA_SEAM_AT", c.at);
        seam.insert("QUILLORA_SEAM_SIGNALS", QString::number(SIGTERM));
        seam.insert("QUILLORA_SEAM_WAIT", "1");
        seam.insert("HOME", dir.path());
        const QString temp = dir.filePath("tmp");
        QProcess p;
        start(p,
              {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add", "logo.eps", "--add",
               "book.pdf"},
              seam, ends[1], temp);
        ::close(ends[1]);
        if (c.full) {
            const bool ended = p.waitForFinished(20000);
            if (!ended) {
                p.kill();
                p.waitForFinished();
            }
            EXPECT_TRUE(ended) << "the tool waited for room in its output";
        }
        // Read to the end, as the parent does.
        QByteArray said;
        char block[4096];
        for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) != 0;)
            if (n > 0)
                said.append(block, n);
        ::close(ends[0]);
        ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(30000));
        const QString text = QString::fromUtf8(said);
        const QStringList written = entries(outDir());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        if (c.named) {
            EXPECT_EQ(p.exitCode(), 0) << text.toStdString();
            ASSERT_EQ(written.size(), 1);
            if (!c.full) {
                EXPECT_TRUE(text.endsWith(finished(QDir(outDir()).filePath(written[0])))) << text.toStdString();
            }
        } else {
            EXPECT_EQ(p.exitCode(), 128 + SIGTERM) << text.toStdString();
            if (!c.full) {
                EXPECT_TRUE(text.endsWith("中断しました。\n")) << text.toStdString();
            }
            EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
        }
        expectNothingLeftIn(temp);
        for (const QString& f : written)
            QFile::remove(QDir(outDir()).filePath(f));
    }
}

// A stop signal sent to every process of the tool's (a service manager
// stopping a service, or Ctrl+C in a terminal together with a kill of
// Ghostscript): Ghostscript dies of it too, and the run that waited for it
// fails at once, possibly before the tool's stop has begun (held here until
// the run has come to its end). The signal came first, so the stop has the
// last word: 130 and its line, not the run's failure over Ghostscript and 1.
TEST_F(QuilloraRun, ASignalToTheWholeGroupIsAStopNotAGhostscriptFailure)
{
    makeSource(dir.filePath("book.pdf"), 3);
    ASSERT_TRUE(
        writeEps("slow.eps", "usertime 20000 add { dup usertime lt { exit } if } loop pop 0 0 144 72 rectfill"));
    QProcessEnvironment seam;
    seam.insert("QUILLORA_SEAM_AT", "Ghostscript#1:made");
    seam.insert("QUILLORA_SEAM_SIGNALS", QString::number(SIGINT));
    seam.insert("QUILLORA_SEAM_GROUP", "1");
    seam.insert("QUILLORA_SEAM_CHILDREN", "1");
    seam.insert("QUILLORA_SEAM_STOP_AFTER", "end");
    QProcess p;
    const QString temp = start(
        p,
        {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add", "slow.eps", "--add", "book.pdf"},
        seam);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGINT) << out.toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "中断しました。\n");
    EXPECT_FALSE(out.contains("面付けに失敗しました")) << out.toStdString();
    EXPECT_TRUE(entries(outDir()).isEmpty()) << entries(outDir()).join(' ').toStdString();
    expectNothingLeftIn(temp);
}

// A reader that goes away (`quillora-run … | head -n 1` once head has its
// line, or `| true` at once) is no reason to end: the lines nobody reads are
// dropped, the run goes on to its end, and the status agrees with the
// output: 0 and the one whole file, nothing left in the temporary folder.
TEST_F(QuilloraRun, AReaderThatGoesAwayDoesNotEndTheRun)
{
    // Three pages: the blank-page question is the first line, said before
    // the run begins.
    makeSource(dir.filePath("book.pdf"), 2);
    // The run's last line comes after it has converted this, once the
    // reader has gone.
    ASSERT_TRUE(writeEps("slow.eps", "usertime 300 add { dup usertime lt { exit } if } loop pop 0 0 144 72 rectfill"));
    for (const int linesRead : {0, 1}) {
        SCOPED_TRACE(linesRead ? "| head -n 1" : "| true");
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        QProcess p;
        const QString temp = start(p,
                                   {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add",
                                    "book.pdf", "--add", "slow.eps"},
                                   {}, ends[1]);
        ::close(ends[1]);
        QByteArray first;
        for (char c = 0; linesRead && c != '\n' && ::read(ends[0], &c, 1) == 1;)
            first += c;
        ::close(ends[0]);  // the reader goes
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by the signal of a write nobody reads";
        EXPECT_EQ(p.exitCode(), 0);
        const QStringList written = entries(outDir());
        EXPECT_EQ(written.size(), 1) << written.join(' ').toStdString();
        for (const QString& f : written) {
            EXPECT_FALSE(readWords(QDir(outDir()).filePath(f)).empty());
            QFile::remove(QDir(outDir()).filePath(f));
        }
        if (linesRead) {
            EXPECT_TRUE(first.startsWith("message: 面付けページ数が足りません。")) << first.toStdString();
        }
        expectNothingLeftIn(temp);
    }
}

// However the tool ends, Ghostscript ends with it, and what it leaves in its
// temporary folder goes at the next start. Killed with SIGKILL (as a
// desktop's force quit kills a program that does not answer) while it
// converts an EPS that never ends, under the longest time limit an operator
// may set, the tool leaves no Ghostscript of its run a second later; the
// folders of its converted files and of Ghostscript's scratch files stay
// until the tool starts again there.
TEST_F(QuilloraRun, AToolKilledWhileItConvertsLeavesNoGhostscriptAndItsFoldersGoAtTheNextStart)
{
    makeSource(dir.filePath("book.pdf"), 3);
    ASSERT_TRUE(writeEps("endless.eps", "{ } loop"));
    QProcessEnvironment patient;
    patient.insert("PDFQUILLORA_EPS_SECONDS", "3599");
    QProcess p;
    const QString temp = start(p,
                               {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add",
                                "endless.eps", "--add", "book.pdf"},
                               patient);
    ASSERT_TRUE(quillora::testing::waitForProcessNaming(p, temp)) << "Ghostscript never started";

    const QStringList left = quillora::testing::killAndListWhatOutlives(p, temp);
    EXPECT_TRUE(left.isEmpty()) << "outlived the tool: " << left.join(' ').toStdString();
    EXPECT_EQ(QDir(temp).entryList({"quillora-eps-*", "quillora-gs-*"}, QDir::Dirs).size(), 2)
        << entries(temp).join(' ').toStdString();

    QProcess again;
    start(again, {"--help"}, {}, -1, temp);
    ASSERT_TRUE(again.waitForFinished(30000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_TRUE(entries(temp).isEmpty()) << entries(temp).join(' ').toStdString();
}

// What a run holds in its temporary folder is its own for as long as it
// lives: a run that converts slow EPS files, while three other runs start,
// clean up and end in the same folder beside it, ends with 0 and its whole
// file, and nothing is left in the folder.
TEST_F(QuilloraRun, OtherRunsStartingBesideARunLeaveItsFoldersAlone)
{
    makeSource(dir.filePath("book.pdf"), 3);
    QStringList job{"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210"};
    for (const char* name : {"slow1.eps", "slow2.eps", "slow3.eps"}) {
        // About 0.4 s of Ghostscript's time each, each file apart so that
        // none is taken from the converted ones.
        ASSERT_TRUE(writeEps(name, QByteArray("usertime 400 add { dup usertime lt { exit } if } loop pop ") + name[4] +
                                       " 0 144 72 rectfill"));
        job << "--add" << name;
    }
    job << "--add"
        << "book.pdf";
    ASSERT_TRUE(writeEps("quick.eps", "0 0 144 72 rectfill"));

    QProcess slow;
    const QString temp = start(slow, job);
    ASSERT_TRUE(quillora::testing::waitForProcessNaming(slow, temp)) << "the slow run ended before the others started";
    int others = 0;
    for (; others < 3 && slow.state() == QProcess::Running; ++others) {
        QProcess other;
        start(other, {"--set", "ruvuvora=1", "--set", "PageX=148", "--set", "PageY=210", "--add", "quick.eps"}, {}, -1,
              temp);
        ASSERT_TRUE(other.waitForFinished(60000));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(others, 3) << "the slow run ended before the others did";
    ASSERT_TRUE(slow.waitForFinished(60000));
    const QString out = QString::fromUtf8(slow.readAllStandardOutput());
    EXPECT_EQ(slow.exitCode(), 0) << out.toStdString();
    const QString written = out.section(QStringLiteral("面付けが終わりました。\\n"), 1).trimmed();
    ASSERT_FALSE(written.isEmpty()) << out.toStdString();
    // Whole: it reads, and every page of the book is on its sheets.
    QStringList words;
    for (const auto& side : readWords(written))
        for (const Word& w : side)
            words << w.text;
    EXPECT_TRUE(words.contains("P01") && words.contains("P02") && words.contains("P03"))
        << words.join(' ').toStdString();
    EXPECT_TRUE(entries(temp).isEmpty()) << entries(temp).join(' ').toStdString();
}

// The preference file stays as it was, or holds the new template, whatever
// moment a signal finds the tool storing it at; the status says which.
TEST_F(QuilloraRun, AStopSignalWhileATemplateIsStoredLeavesTheFileWholeOneWayOrTheOther)
{
    const QStringList settings{"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=2"};
    ASSERT_EQ(run(QStringList(settings) << "--save-template"
                                        << "first")
                  .exitCode,
              0);
    QFile file(templateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    enum Outcome { Unchanged, Stored, Either };
    struct Case {
        const char* at;
        Outcome outcome;
    };
    // A signal while the partial file is made is taken once it is listed:
    // the naming right after may come first.
    for (const Case& c : {Case{"partial file#1:before", Unchanged}, Case{"partial file#1:made", Either},
                          Case{"partial file#1:after", Unchanged}, Case{"final name#1:before", Unchanged},
                          Case{"final name#1:after", Stored}}) {
        SCOPED_TRACE(c.at);
        QProcessEnvironment seam;
        seam.insert("QUILLORA_SEAM_AT", c.at);
        seam.insert("QUILLORA_SEAM_SIGNALS", QString::number(SIGTERM));
        seam.insert("QUILLORA_SEAM_WAIT", "1");
        QProcess p;
        start(p,
              QStringList(settings) << "--save-template"
                                    << "second",
              seam);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        file.close();
        const bool stored = p.exitCode() == 0;
        EXPECT_TRUE(c.outcome == Either || stored == (c.outcome == Stored)) << p.exitCode();
        EXPECT_EQ(p.exitCode(), stored ? 0 : 128 + SIGTERM);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), stored ? "" : "中断しました。\n");
        if (stored)
            EXPECT_TRUE(after.startsWith(before) && after.size() > before.size());
        else
            EXPECT_EQ(after, before);
        const QStringList beside = QFileInfo(templateFile()).dir().entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(beside.filter(".part").size(), 0) << beside.join(' ').toStdString();
        // Back to one template for the next row.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
    }
}

TEST_F(QuilloraRun, AnOutputFolderThatCannotBeWrittenIsNamed)
{
    makeSource(dir.filePath("book.pdf"), 4);
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString folder = dir.filePath("blocker/out");
    env.insert("PDFQUILLORA_OUTPUT_DIR", folder);
    env.insert("PDFQUILLORA_NO_VIEWER", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(QUILLORA_RUN_TOOL),
            {"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=1", "--add", "book.pdf"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "message: 出力フォルダに書き込めません。\\n" + folder +
                                                                "\\n「" + dir.filePath("blocker") +
                                                                "」はフォルダではなくファイルです。\n");
}

TEST_F(QuilloraRun, LinksAtTheNextOutputNamesAreNeitherFollowedNorReplaced)
{
    makeSource(dir.filePath("book.pdf"), 4);
    // Dangling links at the names of this second and the next few: whichever
    // second the run writes in, its first name is taken.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 5; ++s) {
        const QString name = now.addSecs(s).toString("'imposition-'yyyyMMdd-HHmmss'.pdf'");
        ASSERT_TRUE(QFile::link(dir.filePath("target-" + QString::number(s)), QDir(outDir()).filePath(name)));
    }
    const Result r = run({"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=1", "--add", "book.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    for (int s = 0; s < 5; ++s)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("target-" + QString::number(s))));
    QStringList written;
    for (const QFileInfo& f : QDir(outDir()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        if (!f.isSymLink())
            written << f.fileName();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith("-2.pdf")) << written[0].toStdString();
}

TEST_F(QuilloraRun, PerfectBoundJobCarriesSteppedCollationMarksOnTheSpine)
{
    makeSource(dir.filePath("book.pdf"), 32);
    const QStringList job{"--set", "PageX=148",   "--set", "PageY=210", "--set", "ruvuvora=2",
                          "--set", "Musentoji=1", "--set", "setyou=1",  "--add", "book.pdf"};
    const Result r = run(job + QStringList{"--collation", "6,2,五文字題名,IPAexゴシック,6,Black"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.pdfs.size(), 1);

    // Four pages a side, 32 pages: eight sides, four sheets, marked on their
    // first sides. The spine runs between the page columns at 3 + 10 + 148 +
    // 6 / 2 = 164 mm; the bar steps down 6 mm a sheet from 10 + 42 + 3 = 55.
    const auto bars = r.calls("makeSehyou");
    const auto texts = r.calls("AddText");
    ASSERT_EQ(bars.size(), 4u);
    ASSERT_EQ(texts.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonArray bar = bars[i].value("values").toArray();
        ASSERT_TRUE(bar[0].isDouble()) << "the side goes as an integer";
        EXPECT_EQ(bar[0].toInt(), int(2 * i + 1));
        EXPECT_EQ(bar[1].toString(), "163");
        EXPECT_EQ(bar[2].toString(), QString::number(55 + 6 * i));
        EXPECT_EQ(bar[4].toString(), "165");
        EXPECT_EQ(bar[5].toString(), "Black");
        EXPECT_EQ(bars[i].value("reply").toString(), "0");
        const QJsonArray fold = texts[2 * i].value("values").toArray();
        EXPECT_EQ(fold[5].toString(), QString::number(i + 1) + "折");
        EXPECT_EQ(fold[8].toString(), "IPAexゴシック\tRegular");
        EXPECT_EQ(texts[2 * i].value("reply").toString(), "0");
        EXPECT_EQ(texts[2 * i + 1].value("values").toArray()[5].toString(), "五文字題名");
        EXPECT_EQ(texts[2 * i + 1].value("reply").toString(), "0");
    }

    // On the written sheets: the bar is ink at its own step and paper at the
    // steps above it (below it stands the fold number); the fold number and the title at the foot of the top
    // row are drawn; the second sides carry nothing on the spine.
    auto doc = Poppler::Document::load(r.pdfs[0]);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 8);
    constexpr double dpi = 254;  // 10 pixels a millimetre
    for (int side = 1; side <= 8; ++side) {
        SCOPED_TRACE(side);
        const QImage image = doc->page(side - 1)->renderToImage(dpi, dpi);
        ASSERT_FALSE(image.isNull());
        auto grey = [&](double xMm, double yMm) { return qGray(image.pixel(int(xMm * 10), int(yMm * 10))); };
        auto ink = [&](double x0, double y0, double x1, double y1) {
            int n = 0;
            for (double x = x0; x < x1; x += 0.2)
                for (double y = y0; y < y1; y += 0.2)
                    n += grey(x, y) < 128;
            return n;
        };
        const bool marked = side % 2 == 1;
        const int own = (side - 1) / 2;
        for (int step = 0; step < 4; ++step) {
            const double middle = 55 + 6 * step + 3;
            if (marked && step == own) {
                EXPECT_LT(grey(164, middle), 60) << "bar of step " << step;
            } else if (!marked || step < own) {
                EXPECT_GT(grey(164, middle), 200) << "no bar at step " << step;
            }
        }
        const double barTop = 55 + 6 * ((side - 1) / 2);
        if (marked) {
            EXPECT_GT(ink(162, barTop + 8, 166, barTop + 26), 20) << "fold number";
            EXPECT_GT(ink(162, 203, 166, 223), 40) << "title";
        } else {
            EXPECT_EQ(ink(162, 50, 166, 223), 0);
        }
    }

    // What 設定 refuses, and fonts and colours the menus do not hold: no run.
    const struct {
        const char* collation;
        const char* out;
    } refused[] = {
        {",2,T,IPAexゴシック,6,Black", "message: 設定が正しく入力されていません。もう一度確認をして下さい。\n"},
        {"6,2,T,IPAexゴシック,6,Black,1,", "message: 設定が正しく入力されていません。もう一度確認をして下さい。\n"},
        {"6,2,T,Helvetica,6,Black", ""},
        {"6,2,T,IPAexゴシック\tBold,6,Black", ""},
        {"6,2,T,IPAexゴシック,6,Spot 9", ""},
        {"6,2,T,IPAexゴシック", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.collation);
        QFile::remove(tracePath());
        const Result no = run(job + QStringList{"--collation", QString::fromUtf8(c.collation)});
        EXPECT_EQ(no.exitCode, 2);
        EXPECT_EQ(no.out, QString::fromUtf8(c.out));
        EXPECT_TRUE(no.calls("makedocu").empty());
    }
}

// Real paper runs as before: every page in its own frame on its side. (A
// paper so thick that pages would leave their frames is refused, as the
// refusals above show.)
TEST_F(QuilloraRun, RealPaperKeepsEveryPageInItsFrame)
{
    makeSource(dir.filePath("forty.pdf"), 40);
    const QStringList fourUp{"--set",      "PageX=148", "--set",      "PageY=210", "--set",
                             "ruvuvora=2", "--set",     "Nakatoji=1", "--add",     "forty.pdf"};
    QFile::remove(tracePath());
    const Result r = run(fourUp + QStringList{"--set", "kamiatsu=0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(r.pdfs.size(), 1);
    const auto pages = readWords(r.pdfs[0]);
    const auto frames = r.frames();
    ASSERT_EQ(frames.size(), 40u);
    for (const Frame& f : frames) {
        const auto& words = pages[std::size_t(f.side - 1)];
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == word(f.page); });
        ASSERT_NE(it, words.end()) << word(f.page).toStdString();
        EXPECT_TRUE(f.rect.contains(it->box)) << word(f.page).toStdString();
    }
}

TEST_F(QuilloraRun, AVerticalGapOfASheetOfOneRowChangesNothing)
{
    // Two pages side by side have no gap between rows: a huge value left in
    // the field makes the same sheets as none.
    makeSource(dir.filePath("four.pdf"), 4);
    auto sent = [&](const char* gap) {
        QFile::remove(tracePath());
        const Result r = run({"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=1", "--set",
                              QStringLiteral("TateAki=") + gap, "--add", "four.pdf"});
        EXPECT_EQ(r.exitCode, 0) << gap << ": " << r.out.toStdString();
        QStringList ops;
        for (const auto& t : r.trace)
            if (t.value("op").toString() != "activate")
                ops << t.value("op").toString() +
                           QJsonDocument(t.value("values").toArray()).toJson(QJsonDocument::Compact);
        return ops;
    };
    const QStringList none = sent("0");
    ASSERT_FALSE(none.isEmpty());
    EXPECT_TRUE(none.front().startsWith("makedocu")) << none.front().toStdString();
    EXPECT_TRUE(none.front().contains("\"322\",\"236\"")) << none.front().toStdString();
    EXPECT_EQ(sent("1e38"), none);
}

TEST_F(QuilloraRun, TheComputedSizesCannotBeSet)
{
    // The plate and finished sizes follow from the other settings; the
    // window shows them and never lets anyone type them.
    makeSource(dir.filePath("four.pdf"), 4);
    for (const char* name : {"HanYoko", "HanTate", "ShiagariYoko", "ShiagariTate"}) {
        SCOPED_TRACE(name);
        QFile::remove(tracePath());
        QProcess p;
        start(p, {"--set", "PageX=148", "--set", "PageY=210", "--set", "ruvuvora=2", "--set",
                  QString::fromUtf8(name) + "=5080", "--add", "four.pdf"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                        .startsWith(QStringLiteral("quillora-run: %1 is computed from the other settings and cannot "
                                                   "be set\nusage: ")
                                        .arg(QString::fromUtf8(name))));
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(QDir(outDir()).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(tracePath()));
    }
}
