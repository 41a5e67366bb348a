// The About window on the offscreen platform: built from its table, one
// instance at a time, link colours and addresses through the opener.

#include "shell/App.h"
#include "shell/about/Window2.h"
#include "shell/about/Window2Form.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace quillora;
using namespace quillora::Window2Form;

class Window2Test : public QObject {
    Q_OBJECT

    QStringList opened;

    Window2::Setup setup()
    {
        Window2::Setup s;
        s.myVersion = QStringLiteral("PDFQuillora OS X 2.5.3");
        s.addresses.webSite = QStringLiteral("https://www.example.jp/");
        s.addresses.mailAddress = QStringLiteral("support@example.jp");
        s.open = [this](const QString& a) { opened << a; };
        s.icon = QImage(48, 48, QImage::Format_ARGB32);
        return s;
    }

    static unsigned colourOf(QLabel* label) { return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; }

private slots:
    void init() { opened.clear(); }

    void builtFromItsTable()
    {
        Window2* w = Window2::showSingle(setup());
        QCOMPARE(w->windowTitle(), QStringLiteral("PDFQuillora OS X 2.0"));
        QCOMPARE(w->size(), QSize(280, 180));
        for (const ControlSpec& row : table()) {
            QWidget* widget = w->widgets().find(row.name);
            QVERIFY2(widget, row.name.id);
            QCOMPARE(widget->objectName(), QString(row.name));
            QCOMPARE(widget->geometry(), row.box);
        }
        QCOMPARE(w->widgets().get<QLabel>(StaticText3)->text(), QStringLiteral("PDFQuillora OS X 2.5.3"));
        QVERIFY(!w->widgets().get<QLabel>(Canvas2)->pixmap().isNull());
        QCOMPARE(Window2::showSingle(setup()), w);  // shown again, not built again
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        w->close();
        QTRY_VERIFY(!Window2::current());
    }

    void linksColourAndOpen()
    {
        Window2* w = Window2::showSingle(setup());
        auto* site = w->widgets().get<QLabel>(StaticText1);
        auto* mail = w->widgets().get<QLabel>(StaticText2);
        QVERIFY(site->font().underline());
        // A long address is shown whole, in a smaller font.
        QVERIFY(QFontMetrics(mail->font()).horizontalAdvance(mail->text()) <= mail->width());
        QCOMPARE(colourOf(site), linkBlue);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(site, &enter);
        QCOMPARE(colourOf(site), linkRed);
        QCOMPARE(colourOf(mail), linkBlue);
        QTest::mouseClick(site, Qt::LeftButton);
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(opened, (QStringList{QStringLiteral("https://www.example.jp/"),
                                      QStringLiteral("mailto:support@example.jp")}));

        // "Close" ends this one; the next starts blue again.
        QTest::mouseClick(w->widgets().get<QPushButton>(PushButton1), Qt::LeftButton);
        QTRY_VERIFY(!Window2::current());
        Window2* next = Window2::showSingle(setup());
        QVERIFY(next);
        QCOMPARE(colourOf(next->widgets().get<QLabel>(StaticText1)), linkBlue);
        next->close();
        QTRY_VERIFY(!Window2::current());
    }

    void infoOpensTheAboutWindow()
    {
        Window1 main;
        QMenuBar* bar = App::buildMenuBar();
        main.setMenuBar(bar);
        main.AddMenuHandlers(bar);
        main.setAboutHandler([this] { Window2::showSingle(setup()); });
        main.infoAction()->setEnabled(true);  // the main window is the active one
        main.infoAction()->trigger();
        QVERIFY(Window2::current());
        QCOMPARE(Window2::current()->widgets().get<QLabel>(StaticText3)->text(),
                 QStringLiteral("PDFQuillora OS X 2.5.3"));
        Window2::current()->close();
        QTRY_VERIFY(!Window2::current());
    }
};

QTEST_MAIN(Window2Test)
#include "Window2Test.moc"
