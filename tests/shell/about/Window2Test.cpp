// The About window on the offscreen platform: built from its table, one
// instance at a time, link colours and addresses through the opener.

#include "shell/about/Window2.h"
#include "shell/App.h"
#include "shell/about/Window2Form.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace quillora;
using namespace quillora::Window2::names;
using quillora::Window2::linkBlue;
using quillora::Window2::linkRed;
using AboutWindow = quillora::Window2::Window;

// `about` is a QPointer, so it becomes null once the window has been deleted; the tests wait on
// that to know a close really destroyed the window.
class Window2Test : public QObject {
    Q_OBJECT

    QStringList opened;

    QPointer<AboutWindow> about;

    // The icon is 48 × 48, the size of Canvas2, and the opener records addresses instead of
    // starting a browser.
    AboutWindow::Setup setup()
    {
        AboutWindow::Setup s;
        s.myVersion = QStringLiteral("PDFQuillora OS X 2.5.3");
        s.addresses.webSite = QStringLiteral("https://www.example.jp/");
        s.addresses.mailAddress = QStringLiteral("support@example.jp");
        s.open = [this](const QString& a) { opened << a; };
        s.icon = QImage(48, 48, QImage::Format_ARGB32);
        return s;
    }

    AboutWindow* open()
    {
        // showSingle reuses the window while `about` still points at one and builds a new one only
        // after the old one is gone.
        return FormWindow::showSingle(about, [this] { return new AboutWindow(setup()); });
    }

    // The alpha byte is masked off so the 24-bit RGB value compares directly with linkBlue and
    // linkRed.
    static unsigned colourOf(QLabel* label) { return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; }

private slots:
    // Runs before each test slot, so addresses opened in one test never show up in the next.
    void init() { opened.clear(); }

    void builtFromItsTable()
    {
        AboutWindow* w = open();
        // The title comes from the form table; the version passed in `setup` appears only in
        // StaticText3.
        QCOMPARE(w->windowTitle(), QStringLiteral("PDFQuillora OS X 2.0"));
        QCOMPARE(w->size(), QSize(280, 180));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->controls().get<QPushButton>(PushButton1)->geometry(), QRect(191, 135, 69, 20));
        QCOMPARE(w->controls().get<QPushButton>(PushButton1)->text(), QStringLiteral("Close"));
        QVERIFY(!w->controls().get<QPushButton>(PushButton1)->isDefault());
        QCOMPARE(w->controls().get<QLabel>(StaticText1)->pos(), QPoint(140, 42));
        QCOMPARE(w->controls().get<QLabel>(StaticText3)->geometry(), QRect(78, 16, 195, 25));
        QVERIFY(w->controls().get<QLabel>(StaticText3)->font().bold());
        QCOMPARE(w->controls().get<QLabel>(Canvas2)->geometry(), QRect(20, 20, 48, 48));
        QCOMPARE(w->controls().get<QLabel>(StaticText3)->text(), QStringLiteral("PDFQuillora OS X 2.5.3"));
        QVERIFY(!w->controls().get<QLabel>(Canvas2)->pixmap().isNull());
        QCOMPARE(open(), w);  // shown again, not built again
        // Close is neither the default nor the cancel button.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w, key);
        QVERIFY(w->isVisible());
        w->close();
        // Deletion happens later in the event loop, so QTRY_VERIFY keeps spinning it until the
        // QPointer is null.
        QTRY_VERIFY(!about);
    }

    void linksColourAndOpen()
    {
        AboutWindow* w = open();
        auto* site = w->controls().get<QLabel>(StaticText1);
        auto* mail = w->controls().get<QLabel>(StaticText2);
        QVERIFY(site->font().underline());
        // A long address is shown whole, in a smaller font.
        QVERIFY(QFontMetrics(mail->font()).horizontalAdvance(mail->text()) <= mail->width());
        QCOMPARE(colourOf(site), linkBlue);
        // An Enter event is sent straight to the label; on the offscreen platform no real pointer
        // move is needed to trigger the hover colour.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(site, &enter);
        QCOMPARE(colourOf(site), linkRed);
        QCOMPARE(colourOf(mail), linkBlue);
        // A full press and release on each label is what reaches the opener, in click order.
        QTest::mouseClick(site, Qt::LeftButton);
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("https://www.example.jp/"), QStringLiteral("mailto:support@example.jp")}));

        // "Close" ends this one; the next starts blue again.
        QTest::mouseClick(w->controls().get<QPushButton>(PushButton1), Qt::LeftButton);
        // The window must really be gone, not just hidden, so that the next open() builds a fresh
        // window with fresh colours.
        QTRY_VERIFY(!about);
        AboutWindow* next = open();
        QVERIFY(next);
        QCOMPARE(colourOf(next->controls().get<QLabel>(StaticText1)), linkBlue);
        next->close();
        QTRY_VERIFY(!about);
    }

    // An address the desktop cannot open: the window's message says why,
    // and the window goes on.
    void aLinkThatFailsIsToldInTheWindow()
    {
        AboutWindow::Setup s = setup();
        // The opener throws. The window catches the error and passes a fixed first line plus the
        // exception text, joined by a newline, to `messages`.
        s.open = [](const QString&) { throw std::runtime_error("ブラウザを起動できません。"); };
        // This window is built directly, not through showSingle, so `about` stays null and `alive`
        // tracks its deletion instead.
        auto* w = new AboutWindow(s);
        QStringList shown;
        w->messages = [&](const QString& text) { shown << text; };
        w->show();
        QTest::mouseClick(w->controls().get<QLabel>(StaticText1), Qt::LeftButton);
        QCOMPARE(shown, QStringList{QStringLiteral("操作を完了できませんでした。\nブラウザを起動できません。")});
        QVERIFY(w->isVisible());
        QPointer<AboutWindow> alive = w;
        QTest::mouseClick(w->controls().get<QPushButton>(PushButton1), Qt::LeftButton);
        QTRY_VERIFY(!alive);
    }

    void infoOpensTheAboutWindow()
    {
        // The real menu bar and handlers are wired as in the application. The About handler is
        // replaced so the window comes from this test's setup.
        Window1 main;
        QMenuBar* bar = App::buildMenuBar();
        main.setMenuBar(bar);
        main.AddMenuHandlers(bar);
        main.setAboutHandler([this] { open(); });
        main.infoAction()->setEnabled(true);  // the main window is the active one
        main.infoAction()->trigger();
        // Triggering the info action ran the handler, so a window now exists and carries the
        // version given in setup.
        QVERIFY(about);
        QCOMPARE(about->controls().get<QLabel>(StaticText3)->text(), QStringLiteral("PDFQuillora OS X 2.5.3"));
        about->close();
        QTRY_VERIFY(!about);
    }
};

QTEST_MAIN(Window2Test)
#include "Window2Test.moc"
