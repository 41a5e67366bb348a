// The main window on the offscreen platform: its form, the open handler, and
// the page list driven through the real widgets with real files.

#include "ui/main_window/Window1.h"
#include "bridge/RecordingBridge.h"
#include "engine/SettingsTabForm.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "tests/platform/pdf_engine/PdfFixtures.h"
#include "tests/support/QuietHost.h"
#include "ui/main_window/PageListModel.h"
#include "ui/main_window/PageListView.h"
#include "ui/main_window/Pictures.h"
#include "ui/main_window/PreviewBox.h"
#include "ui/main_window/PreviewCanvas.h"
#include "ui/main_window/SettingsTab.h"
#include "ui/main_window/TabPage.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace quillora;

namespace {

// Thrown where no error of the standard library is.
struct Unexplained {};

class FakePdfDialog : public PDFModule::ErrorDialog {
public:
    QList<Request> asked;
    bool fails = false;
    Answer ask(const Request& r) override
    {
        asked.append(r);
        if (fails)
            throw Unexplained{};
        return Answer::Continue;
    }
};

// Answers every message box that comes up while it lives with one key, as
// the operator would, and keeps the explanation each box showed.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(Qt::Key key) : key_(key)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start(10);
    }
    QStringList explanations;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        explanations.append(box->informativeText());
        QTest::keyClick(box, key_);
    }
    Qt::Key key_;
    QTimer timer_;
};

// Window coordinates of a control.
QRect boxOf(const QWidget* w, const QWidget* content) { return QRect(w->mapTo(content, QPoint(0, 0)), w->size()); }

}  // namespace

class Window1Test : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    FakePdfDialog pdfDialog;
    RecordingBridge bridge;
    QStringList messages;
    QStringList log;
    QString chosen;
    bool chooserFails = false;

    // With `realPdfDialog` the window asks through its own PDF engine dialog
    // instead of the scripted one.
    std::unique_ptr<Window1> makeWindow(bool realPdfDialog = false)
    {
        Window1::Services s;
        s.bridge = &bridge;
        s.pdfDialog = realPdfDialog ? nullptr : &pdfDialog;
        s.pdfLog = [this](const QString& l) { log.append(l); };
        s.message = [this](const QString& m) { messages.append(m); };
        s.chooseFile = [this] {
            if (chooserFails)
                throw std::runtime_error("ファイルを選べません。");
            return chosen;
        };
        auto w = std::make_unique<Window1>(s);
        // Checks every change the model reports against what it shows.
        new QAbstractItemModelTester(w->pageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     w->pageModel());
        Window1::Startup startup;
        startup.myVersion = QStringLiteral("PDFQuillora OS X 2.5.3");
        w->Event_Open(startup);
        w->show();
        return w;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString empty(const QString& name)
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        return path(name);
    }

    static void drop(Window1& w, QMimeData* mime, QPoint pos = QPoint(10, 10))
    {
        // A drop arrives after the drag entered the list.
        QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.controls().get<PageListView>(PageTab::names::ListBox1)->viewport(), &enter);
        QDropEvent event(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.controls().get<PageListView>(PageTab::names::ListBox1)->viewport(), &event);
        QCoreApplication::processEvents();  // dropped files are imported after the drop
        delete mime;
    }
    static void dropFiles(Window1& w, const QStringList& files)
    {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls.append(QUrl::fromLocalFile(f));
        mime->setUrls(urls);
        drop(w, mime);
    }
    static QStringList names(Window1& w)
    {
        QStringList out;
        for (int r = 0; r < w.pageModel()->rowCount(); ++r)
            out.append(w.pageModel()->index(r, 1).data().toString());
        return out;
    }
    static void select(Window1& w, std::initializer_list<int> rows)
    {
        w.controls().get<PageListView>(PageTab::names::ListBox1)->clearSelection();
        for (int r : rows)
            w.marks().setSelected(r, true);
    }
    // Selects rows as the operator does: a click on the first, Ctrl and a
    // click on each further one, through the list box's own mouse handling.
    static void clickRows(Window1& w, const std::vector<int>& rows)
    {
        auto* list = w.controls().get<PageListView>(PageTab::names::ListBox1);
        list->clearSelection();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QModelIndex at = w.pageModel()->index(rows[i], 1);
            list->scrollTo(at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              list->visualRect(at).center());
        }
    }
    static void press(Window1& w, const ControlName& button) { w.controls().get<QPushButton>(button)->click(); }
    // Each row as "name/page", in list order.
    static QStringList rowTexts(Window1& w)
    {
        QStringList out;
        for (const PageEntry& e : w.session().pages.rows())
            out.append(e.name() + QLatin1Char('/') + e.page());
        return out;
    }
    // The page of three.pdf a backdrop shows: page p has its black box from
    // 30 + 20p points on; 0 when it is none of the three.
    static int pdfPageShown(const QImage& picture)
    {
        for (int p = 1; p <= 3; ++p)
            if (QColor(picture.pixel(40 + 20 * p, 100)).lightness() == 0 &&
                QColor(picture.pixel(20 + 20 * p, 100)).lightness() > 200)
                return p;
        return 0;
    }
    // The preview shows what the refresh rule gives for the list as it now
    // stands: the first selected row, or the logo with both labels empty.
    static void previewAgrees(Window1& w, const QString& after)
    {
        const QByteArray what = after.toUtf8();
        const auto* canvas = w.controls().get<PreviewCanvas>(PageTab::names::Canvas2);
        const QString name = w.controls().get<QLabel>(PageTab::names::StaticText1)->text();
        const QString size = w.controls().get<QLabel>(PageTab::names::StaticText29)->text();
        const int s = w.marks().firstSelected();
        if (s < 0 || !w.controls().get<QCheckBox>(PageTab::names::PreviewCheck)->isChecked()) {
            QVERIFY2(canvas->backdrop().cacheKey() == appPictures().quillora().cacheKey(), what.constData());
            QVERIFY2(name.isEmpty(), what.constData());
            QVERIFY2(size.isEmpty(), what.constData());
            return;
        }
        const PageEntry& row = w.session().pages.row(s);
        QVERIFY2(name == row.name(),
                 qPrintable(after + QStringLiteral(": ") + name + QStringLiteral(" for ") + row.name()));
        if (row.isBlank()) {
            QVERIFY2(canvas->backdrop().cacheKey() == appPictures().NoImage().cacheKey(), what.constData());
            QVERIFY2(size.isEmpty(), what.constData());
        } else if (row.name() == QLatin1String("three.pdf")) {
            QVERIFY2(pdfPageShown(canvas->backdrop()) == row.page().toInt(), what.constData());
            QVERIFY2(size == QLatin1String("Width 209.9mm Height 297.04mm"), what.constData());
        } else {
            QVERIFY2(row.name() == QLatin1String("photo.jpg"), what.constData());
            QVERIFY2(canvas->backdrop().size() == QSize(300, 200), what.constData());
            QVERIFY2(size == QLatin1String("Width 79.38mm Height 52.92mm"), what.constData());
        }
    }

private slots:
    void initTestCase()
    {
        // InDesign documents count four pages unless a test says otherwise.
        bridge.setDefaultReply(QStringLiteral("inddPage"), QStringLiteral("4:ok"));
        QVERIFY(dir.isValid());
        QVERIFY(testing::writePdf(path("three.pdf"), 3));
        QVERIFY(testing::writePdf(path("one.pdf"), 1));
        QVERIFY(testing::writeCorruptPdf(path("broken.pdf")));
        QVERIFY(testing::writeEncryptedPdf(path("three.pdf"), path("locked.pdf")));
        QVERIFY(QFile::copy(path("three.pdf"), path("Art.AI")));
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(path("photo.jpg")));
        // 144 × 72 pt of blue.
        QVERIFY(testing::writeBytes(path("logo.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 100 244 172\n"
                                                      "0 0 1 setrgbcolor 100 100 144 72 rectfill showpage\n%%EOF\n"));
    }
    void init()
    {
        pdfDialog.asked.clear();
        pdfDialog.fails = false;
        messages.clear();
        log.clear();
        chosen.clear();
        chooserFails = false;
    }

    void formOfThePageTab()
    {
        auto w = makeWindow();
        QWidget* content = w->centralWidget();
        QCOMPARE(w->windowTitle(), QStringLiteral("PDFQuillora OS X 2.5.3"));
        QCOMPARE(content->size(), QSize(640, 560));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));

        QCOMPARE(w->controls().get<QTabWidget>(PageTab::names::TabPanel1)->count(), 2);
        QCOMPARE(w->controls().get<QTabWidget>(PageTab::names::TabPanel1)->tabText(0), QStringLiteral("ページ設定"));
        QCOMPARE(w->controls().get<QTabWidget>(PageTab::names::TabPanel1)->tabText(1), QStringLiteral("面付設定"));
        QCOMPARE(w->controls().get<QTabWidget>(PageTab::names::TabPanel1)->currentIndex(), 0);
        QCOMPARE(boxOf(w->controls().get<QTabWidget>(PageTab::names::TabPanel1), content), QRect(10, 0, 620, 550));

        struct Control {
            QWidget* widget;
            QRect box;
            QString caption;
        };
        const Control controls[] = {
            {w->controls().get<PageListView>(PageTab::names::ListBox1), QRect(15, 40, 290, 340), {}},
            {w->controls().get<QLabel>(PageTab::names::PageNum), QRect(33, 389, 245, 20),
             QStringLiteral("登録頁数：--")},
            {w->controls().get<QGroupBox>(PageTab::names::GroupBox1), QRect(315, 33, 301, 500), {}},
            {w->controls().get<QCheckBox>(PageTab::names::PreviewCheck), QRect(326, 39, 80, 14),
             QStringLiteral("プレビュー")},
            {w->controls().get<PreviewCanvas>(PageTab::names::Canvas2), QRect(326, 55, 280, 396), {}},
            {w->controls().get<QLabel>(PageTab::names::StaticText1), QRect(327, 463, 280, 12), {}},
            {w->controls().get<QLabel>(PageTab::names::StaticText29), QRect(327, 479, 280, 12), {}},
            {w->controls().get<QPushButton>(PageTab::names::PushButton13), QRect(331, 503, 100, 20),
             QStringLiteral("<<\u3000前ページ")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton14), QRect(506, 503, 100, 20),
             QStringLiteral("次ページ\u3000>>")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton1), QRect(30, 416, 120, 30),
             QStringLiteral("ファイル取込み")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton2), QRect(160, 416, 120, 30),
             QStringLiteral("白ページ追加")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton3), QRect(30, 448, 120, 30),
             QStringLiteral("全ページ削除")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton4), QRect(160, 448, 120, 30),
             QStringLiteral("選択ページ削除")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton5), QRect(30, 480, 120, 30),
             QStringLiteral("選択ページを先頭に")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton6), QRect(160, 480, 120, 30),
             QStringLiteral("順番を一つ上げる")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton7), QRect(30, 512, 120, 30),
             QStringLiteral("選択ページを末尾に")},
            {w->controls().get<QPushButton>(PageTab::names::PushButton8), QRect(160, 512, 120, 30),
             QStringLiteral("順番を一つ下げる")},
        };
        for (const auto& c : controls) {
            QVERIFY2(c.widget->isVisible() && c.widget->isEnabled(), qPrintable(c.widget->objectName()));
            QCOMPARE(boxOf(c.widget, content), c.box);
            if (auto* b = qobject_cast<QAbstractButton*>(c.widget))
                QCOMPARE(b->text(), c.caption);
            if (auto* l = qobject_cast<QLabel*>(c.widget))
                QCOMPARE(l->text(), c.caption);
        }
        QVERIFY(w->controls().get<QCheckBox>(PageTab::names::PreviewCheck)->isChecked());
        QVERIFY(!w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().isNull());  // the logo

        QHeaderView* h = w->controls().get<PageListView>(PageTab::names::ListBox1)->header();
        QCOMPARE(w->pageModel()->columnCount(), 4);
        const QStringList headings = {"登録", "ファイル名", "", "頁"};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(w->pageModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
        QCOMPARE(h->sectionSize(0), 40);
        QCOMPARE(h->sectionSize(3), 50);
        QVERIFY(h->isSectionHidden(2));
        QCOMPARE(h->sectionResizeMode(2), QHeaderView::Fixed);
        QVERIFY(!h->sectionsMovable());
        // The columns fill the list inside its frame; the file name takes
        // what the frame leaves of its 200.
        QVERIFY(h->sectionSize(1) >= 190 && h->sectionSize(1) <= 200);
        QCOMPARE(h->sectionViewportPosition(3) + h->sectionSize(3),
                 w->controls().get<PageListView>(PageTab::names::ListBox1)->viewport()->width());
        QCOMPARE(w->controls().get<PageListView>(PageTab::names::ListBox1)->selectionMode(),
                 QAbstractItemView::ExtendedSelection);
    }

    void openHandlerRunsItsStepsInOrder()
    {
        Window1 w;
        w.session().zumen.RotatePage = 90;
        w.session().run.registerMarks.gyakuRegi = 0;
        w.session().run.collation.SetyouOrikaeshi = 3;
        QStringList steps;
        Window1::Startup s;
        s.myVersion = QStringLiteral("PDFQuillora OS X 2.5.3");
        s.major = 2;
        s.minor = 5;
        s.revision = 3;
        s.hooks.getSerial = [&] {
            steps.append(QStringLiteral("serial:") + w.windowTitle());
            return QStringLiteral("C02XYZ");
        };
        s.hooks.updateCheck = [&](const QString& app, const QString& ver, const QString& serial) {
            steps.append(QStringLiteral("check:%1/%2/%3").arg(app, ver, serial));
            return true;
        };
        s.hooks.showUpdateWindow = [&] { steps.append(QStringLiteral("update window")); };
        s.hooks.addFontList = [&] {
            steps.append(QStringLiteral("fonts:%1").arg(w.session().run.collation.SetyouOrikaeshi));
        };
        w.Event_Open(s);
        QCOMPARE(steps,
                 (QStringList{"serial:PDFQuillora OS X 2.5.3", "check:1/253/C02XYZ", "update window", "fonts:10"}));
        QCOMPARE(w.session().zumen.RotatePage, 0);
        QCOMPARE(w.session().run.registerMarks.gyakuRegi, 1);
        QCOMPARE(w.session().run.registerMarks.oriRegiStart, 1);
        QCOMPARE(w.session().run.collation.SetyouStart, 1);

        // No newer version: no update window.
        steps.clear();
        s.hooks.updateCheck = [&](const QString&, const QString&, const QString&) { return false; };
        w.Event_Open(s);
        QVERIFY(!steps.contains(QStringLiteral("update window")));
    }

    void dropImportsEveryKind()
    {
        auto w = makeWindow();
        dropFiles(*w, {path("three.pdf"), path("Art.AI"), empty("Photo.JPG"), empty("scan.Tiff"), empty("job.indd"),
                       empty("logo.EPS")});
        QCOMPARE(names(*w),
                 (QStringList{"three.pdf", "three.pdf", "three.pdf", "Art.AI", "Art.AI", "Art.AI", "Photo.JPG",
                              "scan.Tiff", "job.indd", "job.indd", "job.indd", "job.indd", "logo.EPS"}));
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：13"));
        QCOMPARE(w->pageModel()->index(0, 0).data().toString(), QStringLiteral("01"));
        QCOMPARE(w->pageModel()->index(12, 0).data().toString(), QStringLiteral("13"));
        QCOMPARE(w->session().pages.cell(5, 3), QStringLiteral("3"));
        QCOMPARE(w->session().pages.cell(5, 4), QStringLiteral("3"));
        QVERIFY(pdfDialog.asked.isEmpty());
        QVERIFY(messages.isEmpty());
    }

    void badFilesAreReportedAndLoseNothing()
    {
        auto w = makeWindow();
        dropFiles(*w, {path("one.pdf")});
        // The corrupt and the encrypted PDF are reported by the engine's
        // dialog and add no row; the unsupported file by the message; the
        // drop goes on with the next file.
        dropFiles(*w, {path("broken.pdf"), path("locked.pdf"), empty("notes.txt"), path("three.pdf")});
        QCOMPARE(names(*w), (QStringList{"one.pdf", "three.pdf", "three.pdf", "three.pdf"}));
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：4"));
        QList<int> codes;
        for (const auto& r : pdfDialog.asked)
            if (!r.warning)
                codes.append(r.explanation.section(':', 0, 0).toInt());
        QCOMPARE(codes, (QList<int>{PDFModule::CannotOpen, PDFModule::Encrypted}));
        QCOMPARE(pdfDialog.asked.size(), 2);  // one dialog per bad file
        QVERIFY(pdfDialog.asked[0].explanation.contains(path("broken.pdf")));
        QVERIFY(pdfDialog.asked[1].explanation.contains(path("locked.pdf")));
        QCOMPARE(messages, QStringList{QStringLiteral("このタイプのファイルには対応していません。\nnotes.txt")});
        QVERIFY(log.size() >= 2);

        // A folder ends the drop with a message naming it; the label is true.
        QVERIFY(QDir(dir.path()).mkpath("Pages.pdf"));
        messages.clear();
        dropFiles(*w, {path("one.pdf"), path("Pages.pdf"), path("one.pdf")});
        QCOMPARE(w->pageModel()->rowCount(), 5);
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：5"));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(QStringLiteral("Pages.pdf")));

        // An InDesign document without pages is reported.
        bridge.setDefaultReply(QStringLiteral("inddPage"), QStringLiteral("0"));
        messages.clear();
        chosen = empty("Empty.indd");
        w->controls().get<QPushButton>(PageTab::names::PushButton1)->click();
        bridge.setDefaultReply(QStringLiteral("inddPage"), QStringLiteral("4:ok"));
        QCOMPARE(w->pageModel()->rowCount(), 5);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(QStringLiteral("Empty.indd")));
    }

    // Names with blanks, Japanese, quotes and other shell-sensitive marks
    // reach the PDF engine and the layout host unchanged, and the rows
    // carry them as the file system gives them.
    void oddFileNamesImportAsGiven()
    {
        LayoutHostBridge host(test::quietHost(dir.filePath(QStringLiteral("out"))));
        Window1::Services s;
        s.bridge = &host;
        s.pdfDialog = &pdfDialog;
        s.pdfLog = [this](const QString& l) { log.append(l); };
        s.message = [this](const QString& m) { messages.append(m); };
        Window1 w(s);
        QTemporaryDir odd(dir.filePath(QStringLiteral("作業 フォルダ 'x' \"y\" $HOME-XXXXXX")));
        QVERIFY(odd.isValid());
        const QString pdf = odd.filePath(QStringLiteral("表紙 \"最終\" 'v2' & $(x).PDF"));
        QVERIFY(QFile::copy(path("three.pdf"), pdf));
        const QString indd = odd.filePath(QStringLiteral("本文 [第1章] ;`x`.Indd"));
        QFile f(indd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("junk<xmpTPg:NPages>2</xmpTPg:NPages>junk");
        f.close();
        const QString jpg = odd.filePath(QStringLiteral("写真 #1%20.JPG"));
        QVERIFY(QFile::copy(path("one.pdf"), jpg));  // one page, never opened

        dropFiles(w, {pdf, indd, jpg});
        QCOMPARE(names(w),
                 (QStringList{QFileInfo(pdf).fileName(), QFileInfo(pdf).fileName(), QFileInfo(pdf).fileName(),
                              QFileInfo(indd).fileName(), QFileInfo(indd).fileName(), QFileInfo(jpg).fileName()}));
        QCOMPARE(w.session().pages.cell(0, 2), pdf);
        QCOMPARE(w.session().pages.cell(3, 2), indd);
        QCOMPARE(w.session().pages.cell(4, 3), QStringLiteral("2"));
        QCOMPARE(w.session().pages.cell(5, 2), jpg);
        QCOMPARE(w.controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：6"));
        QVERIFY(messages.isEmpty());
        QVERIFY(pdfDialog.asked.isEmpty());
    }

    void inDesignWithoutTheLayoutApplicationIsRefusedByName()
    {
        Window1::Services s;
        s.message = [this](const QString& m) { messages.append(m); };
        s.pdfDialog = &pdfDialog;
        Window1 w(s);
        dropFiles(w, {path("one.pdf"), empty("book.indd")});
        QCOMPARE(w.pageModel()->rowCount(), 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(QStringLiteral("book.indd")));
        QCOMPARE(w.controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：1"));
    }

    void buttonsEditRowsAndSelection()
    {
        auto w = makeWindow();
        dropFiles(*w, {path("three.pdf"), path("one.pdf")});  // rows p1 p2 p3 one
        select(*w, {2});
        w->controls().get<QPushButton>(PageTab::names::PushButton5)->click();  // to the top
        QCOMPARE(w->session().pages.cell(0, 3), QStringLiteral("3"));
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{0});
        QCOMPARE(w->pageModel()->index(0, 0).data().toString(), QStringLiteral("3"));  // not renumbered

        select(*w, {1, 2});
        w->controls().get<QPushButton>(PageTab::names::PushButton8)->click();  // down
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{2});
        QCOMPARE(w->session().pages.cell(2, 3), QStringLiteral("1"));

        select(*w, {0});
        w->controls().get<QPushButton>(PageTab::names::PushButton7)->click();  // to the end
        QCOMPARE(w->session().pages.cell(3, 3), QStringLiteral("3"));
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{3});

        w->controls().get<QPushButton>(PageTab::names::PushButton6)->click();  // up
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{2});

        select(*w, {1});
        w->controls().get<QPushButton>(PageTab::names::PushButton2)->click();  // blank page after row 1
        QCOMPARE(w->session().pages.cell(2, 1), QStringLiteral("白ページ"));
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：5"));
        QCOMPARE(w->pageModel()->index(4, 0).data().toString(), QStringLiteral("5"));

        select(*w, {0, 2});
        w->controls().get<QPushButton>(PageTab::names::PushButton4)->click();  // delete selected
        QCOMPARE(w->pageModel()->rowCount(), 3);
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：3"));
        QVERIFY(w->marks().selectedRows().empty());

        // Previous / next page move the one selected row.
        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{0});
        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{1});
        w->controls().get<QPushButton>(PageTab::names::PushButton13)->click();
        QCOMPARE(w->marks().selectedRows(), std::vector<int>{0});

        w->controls().get<QLabel>(PageTab::names::StaticText1)->setText(QStringLiteral("x.pdf"));
        w->controls().get<QPushButton>(PageTab::names::PushButton3)->click();  // delete all
        QCOMPARE(w->pageModel()->rowCount(), 0);
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：--"));
        QVERIFY(w->controls().get<QLabel>(PageTab::names::StaticText1)->text().isEmpty());
    }

    // Once the rows need a scroll bar, the page column stays whole in view.
    void pageColumnStaysInViewWithAScrollBar()
    {
        auto w = makeWindow();
        for (int i = 0; i < 10; ++i)
            dropFiles(*w, {path("three.pdf")});
        QCoreApplication::processEvents();
        QVERIFY(w->controls().get<PageListView>(PageTab::names::ListBox1)->verticalScrollBar()->isVisible());
        QHeaderView* h = w->controls().get<PageListView>(PageTab::names::ListBox1)->header();
        QCOMPARE(h->sectionSize(3), 50);
        QCOMPARE(h->sectionSize(0), 40);
        QCOMPARE(h->sectionViewportPosition(3) + h->sectionSize(3),
                 w->controls().get<PageListView>(PageTab::names::ListBox1)->viewport()->width());
        QVERIFY(
            w->controls().get<PageListView>(PageTab::names::ListBox1)->visualRect(w->pageModel()->index(0, 3)).right() <
            w->controls().get<PageListView>(PageTab::names::ListBox1)->viewport()->width());
    }

    void importButtonAndCancel()
    {
        auto w = makeWindow();
        chosen.clear();
        w->controls().get<QPushButton>(PageTab::names::PushButton1)->click();
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：--"));
        chosen = path("three.pdf");
        w->controls().get<QPushButton>(PageTab::names::PushButton1)->click();
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：3"));
    }

    // A file the PDF engine had to repair, imported with the import button
    // and its warning answered in the window's own dialog: Escape (Cancel)
    // adds no row and leaves the page count as a file of no pages does; Return
    // (Continue) adds every page. Its pages' preview follows the answer too:
    // after Escape it shows what it shows for a page that cannot be drawn.
    void cancelAtTheRepairWarningAddsNothing()
    {
        QVERIFY(testing::writeDamagedXrefPdf(path("repaired.pdf"), 4));
        auto w = makeWindow(true);
        auto* pageNum = w->controls().get<QLabel>(PageTab::names::PageNum);
        const auto checkWarning = [](const BoxAnswerer& answered) {
            QCOMPARE(answered.explanations.size(), 1);
            const QString& text = answered.explanations[0];
            QVERIFY2(text.startsWith(QStringLiteral("%1: repaired.pdf: ").arg(int(PDFModule::Diagnostics))),
                     qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral("try to reconstruct")), qPrintable(text));
        };
        chosen = path("repaired.pdf");
        {
            BoxAnswerer escape(Qt::Key_Escape);
            press(*w, PageTab::names::PushButton1);
            checkWarning(escape);
        }
        QCOMPARE(w->pageModel()->rowCount(), 0);
        QCOMPARE(pageNum->text(), QStringLiteral("登録頁数：--"));
        QVERIFY(messages.isEmpty());
        QCOMPARE(log.size(), 1);  // logged all the same

        {
            BoxAnswerer enter(Qt::Key_Return);
            press(*w, PageTab::names::PushButton1);
            checkWarning(enter);
        }
        QCOMPARE(rowTexts(*w), (QStringList{"repaired.pdf/1", "repaired.pdf/2", "repaired.pdf/3", "repaired.pdf/4"}));
        QCOMPARE(pageNum->text(), QStringLiteral("登録頁数：4"));

        auto* canvas = w->controls().get<PreviewCanvas>(PageTab::names::Canvas2);
        auto* name = w->controls().get<QLabel>(PageTab::names::StaticText1);
        auto* size = w->controls().get<QLabel>(PageTab::names::StaticText29);
        {
            BoxAnswerer escape(Qt::Key_Escape);
            select(*w, {1});
            checkWarning(escape);  // and no second dialog about the page
        }
        QCOMPARE(canvas->backdrop().cacheKey(), appPictures().NoImage().cacheKey());
        QCOMPARE(name->text(), QStringLiteral("repaired.pdf"));
        QCOMPARE(size->text(), QStringLiteral("プレビューなし"));
        {
            BoxAnswerer enter(Qt::Key_Return);
            select(*w, {2});
            checkWarning(enter);
        }
        QVERIFY(canvas->backdrop().cacheKey() != appPictures().NoImage().cacheKey());
        QCOMPARE(name->text(), QStringLiteral("repaired.pdf"));
        QCOMPARE(size->text(), QStringLiteral("Width 70.56mm Height 105.83mm"));
        QVERIFY(messages.isEmpty());
    }

    // A field of the settings tab, the tab shown.
    static QLineEdit* settingsField(Window1& w, const QString& name)
    {
        w.controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
        return w.findChild<SettingsTab::Tab*>()->controls().get<QLineEdit>(name);
    }
    // A listener of the settings that fails at every change of `field` while
    // it is armed.
    static std::shared_ptr<bool> failWhenSet(Window1& w, const QString& field)
    {
        auto armed = std::make_shared<bool>(false);
        w.session().form.subscribe([armed, field](const QString& name, SettingChange what) {
            if (*armed && name == field && what == SettingChange::Text)
                throw std::runtime_error("塗り足しを反映できません。");
        });
        return armed;
    }

    // A handler that throws, behind each kind of control the operator uses:
    // the reason is told in the window's message, the page list and the
    // settings stay as they were, and the window goes on working.
    void aFailingHandlerEndsNothing()
    {
        const QString first = QStringLiteral("操作を完了できませんでした。\n");
        const struct {
            const char* what;
            std::function<void(Window1&)> use;
            QString cause;
        } cases[] = {
            {"page-tab button",
             [this](Window1& w) {
                 chooserFails = true;
                 QTest::mouseClick(w.controls().get<QPushButton>(PageTab::names::PushButton1), Qt::LeftButton);
             },
             QStringLiteral("ファイルを選べません。")},
            {"settings-tab button",
             [](Window1& w) {
                 w.controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
                 auto* tab = w.findChild<SettingsTab::Tab*>();
                 QTest::mouseClick(tab->controls().get<QPushButton>(SettingsTab::names::PushButton10), Qt::LeftButton);
                 w.controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(0);
             },
             QStringLiteral("テンプレートを読めません。")},
            {"menu item", [](Window1& w) { w.infoAction()->trigger(); }, QStringLiteral("開けません。")},
            {"drop",
             [this](Window1& w) {
                 pdfDialog.fails = true;
                 dropFiles(w, {path("broken.pdf")});
             },
             QStringLiteral("原因のわからないエラーが起きました。")},
            // The list changed by other code than the page tab's (as a run
            // appends blank pages): the preview follows, and fails here.
            {"list changed by code",
             [this](Window1& w) {
                 select(w, {0});
                 pdfDialog.fails = true;
                 w.session().pages.setCell(0, 2, path("broken.pdf"));
             },
             QStringLiteral("原因のわからないエラーが起きました。")},
            {"Return in a settings field",
             [](Window1& w) {
                 QLineEdit* field = settingsField(w, SettingsTab::names::Nuritashi);
                 const auto armed = failWhenSet(w, SettingsTab::names::Nuritashi);
                 field->selectAll();
                 QTest::keyClicks(field, QStringLiteral("2+3"));
                 *armed = true;
                 QTest::keyClick(field, Qt::Key_Return);
                 *armed = false;
                 w.controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(0);
             },
             QStringLiteral("塗り足しを反映できません。")},
            {"a settings field left",
             [](Window1& w) {
                 QLineEdit* field = settingsField(w, SettingsTab::names::Nuritashi);
                 const auto armed = failWhenSet(w, SettingsTab::names::Nuritashi);
                 field->setFocus(Qt::OtherFocusReason);
                 QTRY_COMPARE(QApplication::focusWidget(), field);
                 field->selectAll();
                 QTest::keyClicks(field, QStringLiteral("2+3"));
                 *armed = true;
                 settingsField(w, SettingsTab::names::PageY)->setFocus(Qt::TabFocusReason);
                 *armed = false;
                 w.controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(0);
             },
             QStringLiteral("塗り足しを反映できません。")},
        };
        for (const auto& c : cases) {
            init();
            auto w = makeWindow();
            SettingsTab::Actions actions;
            actions.templates = [] { throw std::runtime_error("テンプレートを読めません。"); };
            w->installSettingsTab([&](Window1& window, TabPage& page) {
                new SettingsTab::Tab(window.session(), page, actions, {},
                                     [this](const QString& m) { messages.append(m); });
            });
            auto* bar = new QMenuBar;
            bar->addMenu(QStringLiteral("編集"))->addAction(QStringLiteral("about"))->setObjectName("Info");
            w->setMenuBar(bar);
            w->AddMenuHandlers(bar);
            w->setAboutHandler([] { throw std::runtime_error("開けません。"); });
            w->activateWindow();
            QTRY_VERIFY(w->isActiveWindow());

            dropFiles(*w, {path("one.pdf")});
            QTest::mouseClick(w->controls().get<QPushButton>(PageTab::names::PushButton2), Qt::LeftButton);
            w->session().form.setText(SettingsTab::names::PageX, QStringLiteral("182"));
            const QStringList rows = names(*w);
            QCOMPARE(rows, (QStringList{"one.pdf", "白ページ"}));

            c.use(*w);
            QVERIFY2(messages == QStringList{first + c.cause}, c.what);
            QVERIFY2(names(*w) == rows, c.what);
            QVERIFY2(w->session().form.text(SettingsTab::names::PageX) == QStringLiteral("182"), c.what);
            QVERIFY2(w->isVisible(), c.what);

            // It still works: a blank page is added and numbered.
            chooserFails = false;
            QTest::mouseClick(w->controls().get<QPushButton>(PageTab::names::PushButton2), Qt::LeftButton);
            QVERIFY2(names(*w) == rows + QStringList{"白ページ"}, c.what);
            QVERIFY2(w->controls().get<QLabel>(PageTab::names::PageNum)->text() == QStringLiteral("登録頁数：3"),
                     c.what);
            QVERIFY2(messages.size() == 1, c.what);
        }
    }

    void openDialogOfTheImportButton()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        Window1::prepareOpenDialog(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ファイル選択"));
        QCOMPARE(dialog.labelText(QFileDialog::FileName), QStringLiteral("ファイルを選択して下さい。"));
        QCOMPARE(dialog.labelText(QFileDialog::Accept), QStringLiteral("選択"));
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("* (*)")});
    }

    void draggingRowsKeepsEveryCell()
    {
        auto w = makeWindow();
        dropFiles(*w, {path("three.pdf"), path("one.pdf")});
        w->controls().get<QPushButton>(PageTab::names::PushButton2)->click();  // a blank page at the end: 5 rows
        const std::vector<PageEntry> before = w->session().pages.rows();
        // Drag rows 3 and 4 (one.pdf and the blank page) onto the top half of row 0.
        select(*w, {3, 4});
        QMimeData* mime = w->pageModel()->mimeData({w->pageModel()->index(3, 0), w->pageModel()->index(4, 0)});
        const QRect first =
            w->controls().get<PageListView>(PageTab::names::ListBox1)->visualRect(w->pageModel()->index(0, 0));
        drop(*w, mime, first.center() - QPoint(0, first.height() / 4));
        const auto& after = w->session().pages.rows();
        QCOMPARE(int(after.size()), 5);
        const int order[] = {3, 4, 0, 1, 2};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < PageEntry::CellCount; ++c)
                QCOMPARE(after[std::size_t(r)].cells[std::size_t(c)],
                         before[std::size_t(order[r])].cells[std::size_t(c)]);
        QCOMPARE(w->marks().selectedRows(), (std::vector<int>{0, 1}));
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), QStringLiteral("登録頁数：5"));

        // A drag from another list is not ours and moves nothing.
        auto* foreign = new QMimeData;
        foreign->setData(PageListModel::rowsMimeType(), "1:2;0");
        drop(*w, foreign);
        QCOMPARE(int(w->session().pages.rows().size()), 5);
        QCOMPARE(w->session().pages.cell(0, 1), QStringLiteral("one.pdf"));
    }

    void settingsTabIsPlacedInWindowCoordinates()
    {
        auto w = makeWindow();
        QWidget* probe = nullptr;
        w->installSettingsTab([&](Window1&, TabPage& page) {
            probe = new QWidget(&page);
            probe->setObjectName(QStringLiteral("Canvas1"));
            page.place(probe, QRect(40, 40, 340, 270));
        });
        QVERIFY(probe);
        w->controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(boxOf(probe, w->centralWidget()), QRect(40, 40, 340, 270));
        w->controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(0);
    }

    void closingTheMainWindowQuits()
    {
        auto w = makeWindow();
        QWidget other;
        other.show();
        QTimer::singleShot(0, w.get(), [&] { w->close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The preview follows the selection through a PDF page, an image, an EPS
    // file and a blank page: the picture fitted into the box, its name and
    // size under it.
    void previewFollowsTheSelection()
    {
        auto w = makeWindow();
        dropFiles(*w, {path("three.pdf"), path("photo.jpg"), path("logo.eps")});
        select(*w, {2});
        w->controls()
            .get<QPushButton>(PageTab::names::PushButton2)
            ->click();  // a blank page after the third page: rows p1 p2 p3 blank photo logo
        const auto shows = [&](QSize picture, const QString& name, const QString& size) {
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), name);
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText29)->text(), size);
            QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->shownBox(), previewBox(picture));
        };

        select(*w, {1});
        shows(QSize(595, 842), "three.pdf", "Width 209.9mm Height 297.04mm");
        QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->shownBox(), QRect(326, 55, 279, 395));
        // Page 2 of the file: its box sits 20 pt further right than page 1's.
        QCOMPARE(
            QColor(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().pixel(80, 100)).lightness(),
            0);
        QVERIFY(
            QColor(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().pixel(60, 100)).lightness() >
            200);

        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();  // p3
        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();  // blank
        QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().cacheKey(),
                 appPictures().NoImage().cacheKey());
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QStringLiteral("白ページ"));
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText29)->text(), QString());

        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();
        // The picture's file states 96 ppi (Qt writes the screen's), so its
        // 300 × 200 pixels stand 79.38 × 52.92 mm on the sheet.
        shows(QSize(300, 200), "photo.jpg", "Width 79.38mm Height 52.92mm");
        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();
        shows(QSize(144, 72), "logo.eps", "Width 50.8mm Height 25.4mm");
        const QImage eps = w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop();
        QCOMPARE(QColor(eps.pixel(eps.width() / 2, eps.height() / 2)), QColor(Qt::blue));
        w->controls().get<QPushButton>(PageTab::names::PushButton14)->click();  // the last row: nothing changes
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QStringLiteral("logo.eps"));
        QVERIFY(pdfDialog.asked.isEmpty());

        select(*w, {5, 4});  // several rows: the first of them
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QStringLiteral("photo.jpg"));

        // The check box: off shows the logo and empties the labels, on shows
        // the selected row at once.
        w->controls().get<QCheckBox>(PageTab::names::PreviewCheck)->click();
        QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().cacheKey(),
                 appPictures().quillora().cacheKey());
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QString());
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText29)->text(), QString());
        w->controls()
            .get<QPushButton>(PageTab::names::PushButton13)
            ->click();  // a selection change while off: the blank page
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QString());
        w->controls().get<QCheckBox>(PageTab::names::PreviewCheck)->click();
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QStringLiteral("白ページ"));

        w->controls().get<PageListView>(PageTab::names::ListBox1)->clearSelection();
        QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().cacheKey(),
                 appPictures().quillora().cacheKey());
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QString());
    }

    // The preview box takes the keyboard from the Tab key only: after a
    // click on it the next Space goes where the keyboard was and leaves the
    // preview as the click left it; reached by Tab from the page list,
    // Space turns it over.
    void thePreviewBoxTakesTheKeyboardFromTabOnly()
    {
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        auto* list = w->controls().get<PageListView>(PageTab::names::ListBox1);
        auto* preview = w->controls().get<QCheckBox>(PageTab::names::PreviewCheck);
        list->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), list);

        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(6, preview->height() / 2));
        QVERIFY(!preview->isChecked());
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!preview->isChecked());

        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), preview);
        QTest::keyClick(preview, Qt::Key_Space);
        QVERIFY(preview->isChecked());
    }

    // A file changed or gone since it was listed: no page, "プレビューなし"
    // under its name. A file that is gone is reported in Japanese by its
    // name, whatever its kind; the PDF engine's dialog says why a file that
    // is there cannot be shown.
    void previewOfAFileThatChanged()
    {
        auto w = makeWindow();
        QVERIFY(QFile::copy(path("three.pdf"), path("moved.pdf")));
        QVERIFY(QFile::copy(path("three.pdf"), path("spoilt.pdf")));
        QVERIFY(QFile::copy(path("photo.jpg"), path("gone.jpg")));
        dropFiles(*w, {path("moved.pdf"), path("spoilt.pdf"), path("one.pdf"), path("gone.jpg"), empty("gone.indd")});
        QFile::remove(path("moved.pdf"));
        QFile::remove(path("gone.jpg"));
        QFile::remove(path("gone.indd"));
        QVERIFY(testing::writeCorruptPdf(path("spoilt.pdf")));
        w->session().pages.setCell(6, 3, QStringLiteral("4"));  // one.pdf has one page only

        struct Case {
            int row;
            QString name;
            QList<int> codes;
            QStringList messages;
        };
        const Case cases[] = {
            {0, "moved.pdf", {}, {"ファイルが見つかりません。\nmoved.pdf"}},
            {3, "spoilt.pdf", {PDFModule::CannotOpen}, {}},
            {6, "one.pdf", {PDFModule::NoSuchPage}, {}},
            {7, "gone.jpg", {}, {"ファイルが見つかりません。\ngone.jpg"}},
            {8, "gone.indd", {}, {"ファイルが見つかりません。\ngone.indd"}},
        };
        for (const Case& c : cases) {
            pdfDialog.asked.clear();
            messages.clear();
            select(*w, {c.row});
            QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().cacheKey(),
                     appPictures().NoImage().cacheKey());
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), c.name);
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText29)->text(), QStringLiteral("プレビューなし"));
            QCOMPARE(messages, c.messages);
            QCOMPARE(pdfDialog.asked.size(), c.codes.size());
            for (int i = 0; i < c.codes.size(); ++i)
                QVERIFY2(pdfDialog.asked[i].explanation.startsWith(QString::number(c.codes[i]) + ": "),
                         qPrintable(pdfDialog.asked[i].explanation));
        }
        // Deleting rows never reports the missing files they name: only the
        // row shown once the edit is done counts.
        messages.clear();
        select(*w, {0, 1, 2, 7});
        messages.clear();
        w->controls().get<QPushButton>(PageTab::names::PushButton4)->click();
        QVERIFY(messages.isEmpty());

        // An EPS file that cannot be converted (here: no Ghostscript) is
        // reported like a PDF that cannot be opened.
        QVERIFY(testing::writeBytes(path("fresh.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"));
        dropFiles(*w, {path("fresh.eps")});
        const QByteArray searchPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
        pdfDialog.asked.clear();
        select(*w, {w->pageModel()->rowCount() - 1});
        qputenv("PATH", searchPath);
        QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->backdrop().cacheKey(),
                 appPictures().NoImage().cacheKey());
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), QStringLiteral("fresh.eps"));
        QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText29)->text(), QStringLiteral("プレビューなし"));
        QCOMPARE(pdfDialog.asked.size(), 1);
        QVERIFY2(pdfDialog.asked[0].explanation.contains(QStringLiteral("Ghostscript")),
                 qPrintable(pdfDialog.asked[0].explanation));
    }

    // 選択ページ削除 with several rows selected, the last row among them:
    // the selection reports its change while the list box still counts the
    // rows from before the removal, and the preview must not read a row the
    // list no longer holds. Rows are selected with the mouse on the real list.
    void deletingSelectionsThatHoldTheLastRow()
    {
        struct Case {
            int rows;
            std::vector<int> selected;
        };
        const Case cases[] = {
            {4, {2, 3}},                           // three pages and a blank page: the last two
            {7, {1, 3, 6}}, {5, {0, 1, 2, 3, 4}},  // every row
            {2, {0, 1}},    {6, {0, 5}},          {7, {4, 5, 6}}, {9, {0, 2, 4, 6, 7, 8}},
            {3, {2}},  // the last row alone
        };
        for (const Case& c : cases) {
            const QString what = QStringLiteral("%1 rows, %2 selected").arg(c.rows).arg(c.selected.size());
            auto w = makeWindow();
            // Pages of a PDF, a picture and blank pages, in turn.
            std::vector<PageEntry> rows;
            for (int i = 0; i < c.rows; ++i) {
                PageEntry e;
                if (i % 3 == 0)
                    e.cells = {QString(), "three.pdf", path("three.pdf"), QString::number(i / 3 % 3 + 1), "3"};
                else if (i % 3 == 1)
                    e.cells = {QString(), "photo.jpg", path("photo.jpg"), "1", "1"};
                else
                    e.cells[1] = blankPageName();
                rows.push_back(e);
            }
            w->session().pages.setRows(rows);
            w->PageCount();
            const QStringList before = rowTexts(*w);

            clickRows(*w, c.selected);
            QCOMPARE(w->marks().selectedRows(), c.selected);
            previewAgrees(*w, what + QStringLiteral(" before"));

            press(*w, PageTab::names::PushButton4);
            QStringList kept;
            for (int r = 0; r < c.rows; ++r)
                if (std::find(c.selected.begin(), c.selected.end(), r) == c.selected.end())
                    kept.append(before[r]);
            QCOMPARE(rowTexts(*w), kept);
            QCOMPARE(w->pageModel()->rowCount(), int(kept.size()));
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::PageNum)->text(), w->session().pages.pageCountText());
            for (int r = 0; r < int(kept.size()); ++r)
                QCOMPARE(w->pageModel()->index(r, 0).data().toString(), QString::number(r + 1));
            QVERIFY(w->marks().selectedRows().empty());
            previewAgrees(*w, what + QStringLiteral(" after"));
        }
    }

    // Every edit of the page tab leaves the preview showing the first
    // selected row as the list now holds it, or the logo when none is.
    void previewAgreesWithTheListAfterEveryEdit()
    {
        auto w = makeWindow();
        dropFiles(*w, {path("three.pdf"), path("photo.jpg")});  // p1 p2 p3 photo
        previewAgrees(*w, "import, nothing selected");
        clickRows(*w, {3});
        previewAgrees(*w, "photo selected");
        press(*w, PageTab::names::PushButton5);
        QCOMPARE(rowTexts(*w).first(), QStringLiteral("photo.jpg/1"));
        previewAgrees(*w, "to the top");
        press(*w, PageTab::names::PushButton7);
        previewAgrees(*w, "to the end");
        press(*w, PageTab::names::PushButton6);
        previewAgrees(*w, "up one");
        press(*w, PageTab::names::PushButton8);
        previewAgrees(*w, "down one");
        QCOMPARE(rowTexts(*w), (QStringList{"three.pdf/1", "three.pdf/2", "three.pdf/3", "photo.jpg/1"}));

        // Up one with a selected row above the moved one's new place: the
        // row that is first selected afterwards is shown.
        clickRows(*w, {2, 3});
        previewAgrees(*w, "pages 3 and photo selected");
        press(*w, PageTab::names::PushButton6);  // page 3 up: rows p1 p3 p2 photo, p3 and photo selected
        QCOMPARE(w->marks().selectedRows(), (std::vector<int>{1, 3}));
        previewAgrees(*w, "up one under a selection");

        // Dragging the last selected row above the first: the selection goes
        // with the rows, and the preview shows the row now first.
        const QRect top =
            w->controls().get<PageListView>(PageTab::names::ListBox1)->visualRect(w->pageModel()->index(0, 0));
        drop(*w, w->pageModel()->mimeData({w->pageModel()->index(3, 0)}), top.center() - QPoint(0, top.height() / 4));
        QCOMPARE(rowTexts(*w), (QStringList{"photo.jpg/1", "three.pdf/1", "three.pdf/3", "three.pdf/2"}));
        QCOMPARE(w->marks().selectedRows(), (std::vector<int>{0, 2}));
        previewAgrees(*w, "drag");

        press(*w, PageTab::names::PushButton2);  // a blank page after the photo
        previewAgrees(*w, "blank page added");
        dropFiles(*w, {path("three.pdf")});
        previewAgrees(*w, "drop under a selection");

        clickRows(*w, {w->pageModel()->rowCount() - 1});
        previewAgrees(*w, "last page selected");
        press(*w, PageTab::names::PushButton4);
        previewAgrees(*w, "last page deleted");

        // 全ページ削除 with a page shown: the logo and empty labels, also once
        // new files are imported into the emptied list.
        clickRows(*w, {0});
        QVERIFY(!w->controls().get<QLabel>(PageTab::names::StaticText29)->text().isEmpty());
        press(*w, PageTab::names::PushButton3);
        QCOMPARE(w->pageModel()->rowCount(), 0);
        previewAgrees(*w, "all deleted");
        chosen = path("photo.jpg");
        press(*w, PageTab::names::PushButton1);
        QCOMPARE(w->pageModel()->rowCount(), 1);
        previewAgrees(*w, "import into the emptied list");
        dropFiles(*w, {path("three.pdf")});
        previewAgrees(*w, "drop into the list");
        press(*w, PageTab::names::PushButton14);  // next page: the first row
        previewAgrees(*w, "next page");
        QVERIFY(messages.isEmpty());
        QVERIFY(pdfDialog.asked.isEmpty());
    }

    // The size label of a picture reads it at the resolution its file
    // states, as the layout host places it; 72 ppi where it states none.
    void imageSizeIsItsSizeOnTheSheet()
    {
        // Writes a picture of `pixels` stating `ppi` (0: none) and, for a
        // JPEG, rewrites its JFIF density (units 0 aspect only, 1 per inch,
        // 2 per centimetre) when `units` is given.
        const auto write = [this](const QString& name, const char* format, QSize pixels, int ppi, int units = -1,
                                  int x = 0, int y = 0) {
            QImage img(pixels, QImage::Format_RGB32);
            img.fill(Qt::green);
            img.setDotsPerMeterX(qRound(ppi / 0.0254));
            img.setDotsPerMeterY(qRound(ppi / 0.0254));
            QVERIFY(img.save(path(name), format));
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            if (units >= 0) {
                const qsizetype at = bytes.indexOf(QByteArray("JFIF\0", 5));
                QVERIFY(at > 0);
                bytes[at + 7] = char(units);
                bytes[at + 8] = char(x >> 8);
                bytes[at + 9] = char(x & 0xFF);
                bytes[at + 10] = char(y >> 8);
                bytes[at + 11] = char(y & 0xFF);
            } else if (ppi == 0 && bytes.startsWith("BM")) {
                bytes.replace(38, 8, QByteArray(8, '\0'));
            }
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        struct Case {
            QString name;
            QString label;
            QSize fit;  // the shape the preview gives it
        };
        write("photo300.jpg", "jpeg", QSize(1200, 1800), 300);
        write("dpcm.jpg", "jpeg", QSize(1181, 591), 0, 2, 118, 118);
        write("fax.jpg", "jpeg", QSize(400, 200), 0, 1, 200, 100);
        write("aspect.jpg", "jpeg", QSize(144, 72), 0, 0, 1, 1);
        write("scan.png", "png", QSize(600, 300), 150);
        write("scan.tif", "tiff", QSize(400, 400), 200);
        write("plain.bmp", "bmp", QSize(144, 72), 0);
        write("dense.jpg", "jpeg", QSize(400, 200), 0, 2, 65535, 118);
        const Case cases[] = {
            // 1200 pixels at 300 ppi: 101.6 mm, not the 423.33 mm of 1200 points.
            {"photo300.jpg", "Width 101.6mm Height 152.4mm", QSize(1200, 1800)},
            {"dpcm.jpg", "Width 100.08mm Height 50.08mm", QSize(1181, 591)},
            // 200 by 100 ppi: a square on the sheet, and in the preview.
            {"fax.jpg", "Width 50.8mm Height 50.8mm", QSize(400, 400)},
            {"aspect.jpg", "Width 50.8mm Height 25.4mm", QSize(144, 72)},
            // PNG states whole pixels per metre: 5906 of them are 150.01 ppi.
            {"scan.png", "Width 101.59mm Height 50.8mm", QSize(600, 300)},
            {"scan.tif", "Width 50.8mm Height 50.8mm", QSize(400, 400)},
            {"plain.bmp", "Width 50.8mm Height 25.4mm", QSize(144, 72)},
            // 65535 pixels per centimetre is no picture's: it has no size on
            // the sheet (the run refuses it), and shows as its pixels are.
            {"dense.jpg", "異常な解像度（横65535 縦118 ピクセル/センチメートル）", QSize(400, 200)},
        };
        auto w = makeWindow();
        QStringList files;
        for (const Case& c : cases)
            files.append(path(c.name));
        dropFiles(*w, files);
        QCOMPARE(w->pageModel()->rowCount(), int(std::size(cases)));
        for (int r = 0; r < int(std::size(cases)); ++r) {
            select(*w, {r});
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText1)->text(), cases[r].name);
            QCOMPARE(w->controls().get<QLabel>(PageTab::names::StaticText29)->text(), cases[r].label);
            QCOMPARE(w->controls().get<PreviewCanvas>(PageTab::names::Canvas2)->shownBox(), previewBox(cases[r].fit));
        }
        QVERIFY(messages.isEmpty());
    }

    // With QUILLORA_SCREENSHOT set to a file name, saves the window with a
    // few pages registered and the first page previewed.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("QUILLORA_SCREENSHOT");
        if (out.isEmpty())
            QSKIP("QUILLORA_SCREENSHOT not set");
        auto w = makeWindow();
        dropFiles(*w, {path("three.pdf"), empty("cover.jpg"), path("Art.AI"), empty("job.indd")});
        if (qEnvironmentVariableIsSet("QUILLORA_SCREENSHOT_MANY"))
            for (int i = 0; i < 8; ++i)
                dropFiles(*w, {path("three.pdf")});
        select(*w, {1});
        w->controls().get<QPushButton>(PageTab::names::PushButton2)->click();
        select(*w, {0});
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(out));
    }
};

QTEST_MAIN(Window1Test)
#include "Window1Test.moc"
