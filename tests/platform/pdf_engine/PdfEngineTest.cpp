/*
 * Exercises the PDF engine's page counting, rendering and error reporting against fixture files
 * written once into a temporary folder. Each test builds a Recorder, whose Services send dialogs
 * to a scripted FakeDialog and log lines to a list. It then checks the result together with every
 * dialog raised and every line logged. Dialog explanations are expected in the form "code:
 * message", which errorCodes parses back into the numeric code. Event_Error is also driven
 * directly through EngineObject, to check how the code, the type bits, the answer, the object's
 * IgnoreWarnings state and the calling thread decide what happens.
 */
#include "platform/pdf_engine/PdfEngine.h"
#include "tests/platform/pdf_engine/PdfFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <thread>

using namespace quillora::PDFModule;

namespace {

// Records every dialog and answers from a script (Continue when it runs out).
class FakeDialog : public ErrorDialog {
public:
    // Every request in call order, including those answered from the script; tests compare its
    // size to count the dialogs an operation raised.
    std::vector<Request> asked;
    // Answers are used front first, one per ask, so a test that scripts a single answer steers
    // only the first dialog; later ones get Continue.
    std::deque<Answer> answers;
    Answer ask(const Request& request) override
    {
        asked.push_back(request);
        if (answers.empty())
            return Answer::Continue;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// services() hands out a pointer to dialog and a lambda that captures this, so the Recorder must
// outlive every engine call made with those Services.
struct Recorder {
    FakeDialog dialog;
    QStringList log;
    Services services()
    {
        Services s;
        s.dialog = &dialog;
        s.log = [this](const QString& line) { log.append(line); };
        return s;
    }
    // Errors (not warnings) that reached the dialog, by code.
    QList<int> errorCodes() const
    {
        QList<int> codes;
        for (const auto& r : dialog.asked)
            if (!r.warning)
                codes.append(r.explanation.section(QLatin1Char(':'), 0, 0).toInt());
        return codes;
    }
};

}  // namespace

class PdfEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // dir lives as long as the test object, so every fixture written in initTestCase stays for all
    // tests.
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // three.pdf must be written first: the encrypted copy and art.ai are both made from it.
        QVERIFY(quillora::testing::writePdf(path("three.pdf"), 3));
        QVERIFY(quillora::testing::writeCorruptPdf(path("broken.pdf")));
        // Runs the external qpdf command, so initTestCase fails where qpdf is not installed.
        QVERIFY(quillora::testing::writeEncryptedPdf(path("three.pdf"), path("locked.pdf")));
        QVERIFY(QFile::copy(path("three.pdf"), path("art.ai")));
        // A directory with a PDF name must be refused as CannotOpen, like a missing file.
        QVERIFY(QDir(dir.path()).mkdir("folder.pdf"));
        QVERIFY(quillora::testing::writePdfWithUnknownOperator(path("odd.pdf")));
        // The name holds what the library's escapes look like: only the
        // library's own lines lose their escaped line ends.
        QVERIFY(quillora::testing::writeDamagedXrefPdf(path("xref<0a>.pdf"), 3));
    }

    void countsPagesOfPdfAndIllustratorFiles()
    {
        Recorder r;
        QCOMPARE(PDFCountPage(path("three.pdf"), r.services()), 3);
        // art.ai is a byte copy of three.pdf, so this checks only that the .ai name is accepted.
        QCOMPARE(PDFCountPage(path("art.ai"), r.services()), 3);
        QVERIFY(r.dialog.asked.empty());
        QVERIFY(r.log.isEmpty());
    }

    void unreadableFilesAreReportedAsErrorsAndCountZero_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("code");
        QTest::newRow("corrupt") << "broken.pdf" << int(CannotOpen);
        QTest::newRow("encrypted") << "locked.pdf" << int(Encrypted);
        QTest::newRow("missing") << "nothing-here.pdf" << int(CannotOpen);
        QTest::newRow("folder") << "folder.pdf" << int(CannotOpen);
    }
    void unreadableFilesAreReportedAsErrorsAndCountZero()
    {
        QFETCH(QString, file);
        QFETCH(int, code);
        Recorder r;
        QCOMPARE(PDFCountPage(path(file), r.services()), 0);
        // One dialog per file: the library's reasons travel inside the error.
        QCOMPARE(int(r.dialog.asked.size()), 1);
        QCOMPARE(r.errorCodes(), QList<int>{code});
        const auto& err = r.dialog.asked.back();
        QCOMPARE(err.text, errorText());
        QVERIFY2(err.explanation.contains(path(file)), qPrintable(err.explanation));
        // Every report is logged, dialog or not, in the form "code: message".
        QVERIFY(r.log.contains(err.explanation));
        // The render takes the same road.
        Recorder r2;
        QVERIFY(PDF2PICT(path(file), 1, r2.services()).isNull());
        QCOMPARE(int(r2.dialog.asked.size()), 1);
        QCOMPARE(r2.errorCodes(), QList<int>{code});
    }

    void theLibrarysComplaintsWhileDrawingAreOneWarning()
    {
        Recorder r;
        // The unknown operator does no harm while counting; the complaint comes only when the page
        // is drawn.
        QCOMPARE(PDFCountPage(path("odd.pdf"), r.services()), 1);
        QVERIFY(r.dialog.asked.empty());
        const QImage page = PDF2PICT(path("odd.pdf"), 1, r.services());
        // The MediaBox is 200 × 300 pt, drawn at one pixel per point.
        QCOMPARE(page.size(), QSize(200, 300));
        QCOMPARE(int(r.dialog.asked.size()), 1);
        const auto& w = r.dialog.asked[0];
        QVERIFY(w.warning);
        QCOMPARE(w.text, warningText());
        // The explanation names the file by its bare name here, not by its full path as errors do.
        QVERIFY2(w.explanation.startsWith(QStringLiteral("%1: odd.pdf: ").arg(int(Diagnostics))),
                 qPrintable(w.explanation));
        QVERIFY(w.explanation.contains(QStringLiteral("bogusop")));
        // The library's message reaches the log once, inside the warning, and not as separate
        // lines.
        QCOMPARE(r.log, QStringList{w.explanation});
    }

    // A file whose cross-reference table the library rebuilds raises one
    // warning per operation. Continue and Ignore warnings go on with the
    // repaired file; Cancel ends the operation there: no pages, no picture,
    // and no second dialog (not even "could not be drawn").
    void theAnswerToARepairWarningDecidesTheOperation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("pages");
        QTest::newRow("Continue") << int(ErrorDialog::Answer::Continue) << 3;
        QTest::newRow("Ignore warnings") << int(ErrorDialog::Answer::IgnoreWarnings) << 3;
        QTest::newRow("Cancel") << int(ErrorDialog::Answer::Cancel) << 0;
    }
    void theAnswerToARepairWarningDecidesTheOperation()
    {
        QFETCH(int, answer);
        QFETCH(int, pages);
        const QString file = path("xref<0a>.pdf");
        const auto checkWarning = [](const Recorder& r) {
            QCOMPARE(int(r.dialog.asked.size()), 1);
            const auto& w = r.dialog.asked[0];
            QVERIFY(w.warning);
            const QString head = QStringLiteral("%1: xref<0a>.pdf: ").arg(int(Diagnostics));
            QVERIFY2(w.explanation.startsWith(head), qPrintable(w.explanation));
            QVERIFY2(w.explanation.contains(QStringLiteral("try to reconstruct")), qPrintable(w.explanation));
            // The library's escaped line ends are gone from its lines.
            QVERIFY2(!w.explanation.mid(head.size()).contains(QStringLiteral("<0a>")), qPrintable(w.explanation));
            // The log line is written whatever the answer.
            QCOMPARE(r.log, QStringList{w.explanation});
        };

        Recorder count;
        // The answer travels through the data table as an int and is cast back here.
        count.dialog.answers = {ErrorDialog::Answer(answer)};
        QCOMPARE(PDFCountPage(file, count.services()), pages);
        checkWarning(count);

        Recorder render;
        render.dialog.answers = {ErrorDialog::Answer(answer)};
        const PagePicture page = renderPage(file, 2, render.services(), 2.0);
        checkWarning(render);
        QCOMPARE(page.image.isNull(), pages == 0);
        if (pages) {
            QCOMPARE(page.points, QSize(200, 300));
            // At ratio 2, pixel (100, 500) is the point (50, 250) from the top: 50 pt above the
            // bottom of the 300 pt page, inside the box drawn from 20 to 120 pt. So it must be
            // black.
            QCOMPARE(QColor(page.image.pixel(100, 500)).lightness(), 0);
        }
    }

    // A warning that comes while drawing, answered Cancel: no picture, and
    // only that one dialog.
    void cancelWhileDrawingGivesNoPicture()
    {
        Recorder r;
        r.dialog.answers = {ErrorDialog::Answer::Cancel};
        QVERIFY(PDF2PICT(path("odd.pdf"), 1, r.services()).isNull());
        QCOMPARE(int(r.dialog.asked.size()), 1);
        QVERIFY(r.dialog.asked[0].warning);
        // Even when cancelled, the warning is logged once.
        QCOMPARE(r.log.size(), 1);
    }

    // Poppler writes a control byte of its messages as <XX>; the line feed
    // that ends each one would show as "<0a>" in the dialog.
    void diagnosticLinesLoseTheirEscapedLineEnds_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line feed") << "Internal Error: xref num 1 not found but needed, try to reconstruct<0a>"
                                   << "Internal Error: xref num 1 not found but needed, try to reconstruct";
        // Leading blanks, a plain newline and several trailing escapes are all stripped, one after
        // another, until none is left.
        QTest::newRow("CR LF and blanks") << "  Error (12): bad thing<0d><0a> <0a>\n"
                                          << "Error (12): bad thing";
        QTest::newRow("upper-case escape") << "Error: x<0A>"
                                           << "Error: x";
        // Only trailing escapes go; one inside the text is kept.
        QTest::newRow("inside the line stays") << "Error: a<0a>b<0a>"
                                               << "Error: a<0a>b";
        // Only line-end escapes are stripped; a trailing tab escape stays.
        QTest::newRow("other escape at the end stays") << "Error: tab<09>"
                                                       << "Error: tab<09>";
        QTest::newRow("a name with <") << "Error: Couldn't open file 'a<b.pdf'"
                                       << "Error: Couldn't open file 'a<b.pdf'";
        // A lone '<' at the end is not an escape and must stay.
        QTest::newRow("a name ending in <") << "Error: in a<"
                                            << "Error: in a<";
        QTest::newRow("nothing but a line end") << "<0a>"
                                                << "";
    }
    void diagnosticLinesLoseTheirEscapedLineEnds()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(diagnosticLine(message), shown);
    }

    void rendersTheRequestedPageAtOnePixelPerPoint()
    {
        Recorder r;
        const QImage first = PDF2PICT(path("three.pdf"), 1, r.services());
        const QImage third = PDF2PICT(path("three.pdf"), 3, r.services());
        QVERIFY(r.dialog.asked.empty());
        // The fixture writes A4 at 72 dpi, so points and pixels match one to one.
        QCOMPARE(first.size(), QSize(595, 842));  // A4 in points
        // The filled box sits 20 pt further right on each page: page numbers
        // count from 1 and reach the library unchanged.
        QCOMPARE(QColor(first.pixel(60, 100)).lightness(), 0);
        QVERIFY(QColor(third.pixel(60, 100)).lightness() > 200);
        QCOMPARE(QColor(third.pixel(100, 100)).lightness(), 0);
    }

    // For a screen with small pixels the page gets more pixels, and still
    // reads as its size in points.
    void rendersAPageForAHighDensityScreen()
    {
        Recorder r;
        const PagePicture page = renderPage(path("three.pdf"), 1, r.services(), 2.0);
        QVERIFY(r.dialog.asked.empty());
        QCOMPARE(page.points, QSize(595, 842));
        QCOMPARE(page.image.devicePixelRatio(), 2.0);
        // A4 is a fraction of a point wider than 595, so twice its width lands near 1191, and
        // rounding may fall on either side.
        QVERIFY(qAbs(page.image.width() - 1191) <= 1);
        // At ratio 2, pixel (120, 200) is the point (60, 100), inside page 1's box.
        QCOMPARE(QColor(page.image.pixel(120, 200)).lightness(), 0);
        // Page 4 of a three-page file gives a null image.
        QVERIFY(renderPage(path("three.pdf"), 4, r.services(), 2.0).image.isNull());
    }

    void aPageOutsideTheFileIsAnError_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("zero") << 0;
        QTest::newRow("past the end") << 4;
    }
    void aPageOutsideTheFileIsAnError()
    {
        QFETCH(int, page);
        Recorder r;
        QVERIFY(PDF2PICT(path("three.pdf"), page, r.services()).isNull());
        QCOMPARE(r.errorCodes(), QList<int>{NoSuchPage});
    }

    void errorEventDecisions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<bool>("warning");
        const int cont = int(ErrorDialog::Answer::Continue), cancel = int(ErrorDialog::Answer::Cancel),
                  other = int(ErrorDialog::Answer::Other);
        // These codes are logged but never shown, and the result is 0 whatever the type.
        QTest::newRow("116 silent") << 116 << 0 << cont << 0 << 0 << false;
        QTest::newRow("63 silent even as warning") << 63 << WarningFlag << cont << 0 << 0 << false;
        QTest::newRow("error continue") << 5 << 0 << cont << 0 << 1 << false;
        // Only Cancel turns into -1; Continue and any other button give 0.
        QTest::newRow("error cancel") << 5 << 0 << cancel << -1 << 1 << false;
        QTest::newRow("error other button") << 5 << 0 << other << 0 << 1 << false;
        QTest::newRow("warning cancel") << 7 << WarningFlag << cancel << -1 << 1 << true;
        // Only WarningFlag decides whether a report is a warning; other bits set beside it change
        // nothing.
        QTest::newRow("warning with other bits") << 7 << (WarningFlag | 0x4 | 0x100) << cont << 0 << 1 << true;
        QTest::newRow("other bits without warning bit") << 7 << 0x1000000 << cont << 0 << 1 << false;
    }
    void errorEventDecisions()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(int, dialogs);
        QFETCH(bool, warning);
        Recorder r;
        r.dialog.answers.push_back(ErrorDialog::Answer(answer));
        EngineObject object(r.services());
        QCOMPARE(object.Event_Error(code, "abc", type), result);
        // The log gets exactly one "code: message" line for every call, shown or silent.
        QCOMPARE(r.log, QStringList{QString::number(code) + ": abc"});
        QCOMPARE(int(r.dialog.asked.size()), dialogs);
        if (dialogs) {
            QCOMPARE(r.dialog.asked[0].warning, warning);
            QCOMPARE(r.dialog.asked[0].text, warning ? warningText() : errorText());
            QCOMPARE(r.dialog.asked[0].explanation, QString::number(code) + ": abc");
        }
    }

    void ignoreWarningsLastsForOneEngineObject()
    {
        Recorder r;
        r.dialog.answers = {ErrorDialog::Answer::IgnoreWarnings};
        {
            EngineObject object(r.services());
            QCOMPARE(object.Event_Error(7, "first", WarningFlag), 0);
            // Answering IgnoreWarnings sets the flag on this object, and later warnings skip the
            // dialog.
            QVERIFY(object.IgnoreWarnings);
            QCOMPARE(object.Event_Error(7, "second", WarningFlag), 0);
            QCOMPARE(int(r.dialog.asked.size()), 1);  // the second warning is only logged
            QCOMPARE(object.Event_Error(5, "an error", 0), 0);
            QCOMPARE(int(r.dialog.asked.size()), 2);  // errors still show
            QVERIFY(!r.dialog.asked[1].warning);
        }
        // A new object starts without the flag, so its first warning is shown again; four calls in
        // all give four log lines.
        EngineObject next(r.services());
        next.Event_Error(7, "third", WarningFlag);
        QCOMPARE(int(r.dialog.asked.size()), 3);
        QCOMPARE(r.log.size(), 4);
    }

    void noDialogOffTheMainThread()
    {
        Recorder r;
        // Starts at 99 so that a call which never ran cannot pass as a 0 result.
        int result = 99;
        // Off the main thread, Event_Error logs and returns 0 without asking the dialog.
        std::thread worker([&] {
            EngineObject object(r.services());
            result = object.Event_Error(5, "from a worker", 0);
        });
        worker.join();
        QCOMPARE(result, 0);
        QVERIFY(r.dialog.asked.empty());
        QCOMPARE(r.log.size(), 1);
    }
};

QTEST_MAIN(PdfEngineTest)
#include "PdfEngineTest.moc"
