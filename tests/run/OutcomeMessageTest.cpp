// The success message of a whole run through the real layout host: its
// second line is where the imposed document was written, and a desktop
// viewer that cannot be started is reported below it.

#include "geometry/Geometry.h"
#include "platform/layout_host/DesktopViewer.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "run/Start.h"
#include "tests/run/RunFakes.h"
#include "tests/support/PdfTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quillora;
namespace T = StartButton::texts;

namespace {

// A stand-in for xdg-open that notes the file it was given and ends as told.
void writeFakeOpener(const QString& folder, const QString& body)
{
    const QString path = QDir(folder).filePath(QStringLiteral("xdg-open"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\necho \"$1\" > \"" + QDir(folder).filePath(QStringLiteral("opened")) + "\"\n" + body + "\n")
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

class OutcomeMessage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath(QStringLiteral("出力 folder"));
        bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));  // only the stand-in viewer, if any
        options.outputFolder = out;
        options.openViewer = true;
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // A two-page run of four pages, to its end; the one message it showed.
    QStringList runAndTell()
    {
        Session s;
        s.form.openWindow();
        s.form.setIndex("ruvuvora", int(ImpositionLayout::TwoPage));
        ZumenSakusei::setSheetGrid(s.zumen, int(ImpositionLayout::TwoPage));
        s.form.setText("PageX", "100");
        s.form.setText("PageY", "140");
        ZumenSakusei::updateSheetGeometry(s);
        const QString src = dir.filePath(QStringLiteral("pages.pdf"));
        pdftest::writeNumberedPdf(src, 4, 100, 140);
        for (int n = 1; n <= 4; ++n)
            s.pages.addRow({QString::number(n), "pages.pdf", src, QString::number(n), "4"});

        LayoutHostBridge bridge(options);
        runtest::FakeUi ui;
        EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui), StartButton::StartOutcome::Succeeded);
        const QStringList shown = ui.messages();
        EXPECT_EQ(shown.size(), 1);
        return shown.isEmpty() ? QStringList() : shown.first().mid(int(strlen("message:"))).split(QLatin1Char('\n'));
    }

    QString writtenFile() const
    {
        const QStringList files = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        return files.size() == 1 ? QDir(out).absoluteFilePath(files.first()) : QString();
    }
    QString opened() const
    {
        QFile f(QDir(bin).filePath(QStringLiteral("opened")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    QTemporaryDir dir;
    QString out, bin;
    QByteArray savedPath;
    host::HostOptions options;
};

}  // namespace

TEST_F(OutcomeMessage, SecondLineIsTheWrittenFile)
{
    options.openViewer = false;
    const QStringList lines = runAndTell();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], T::finished);
    ASSERT_FALSE(writtenFile().isEmpty());
    EXPECT_EQ(lines[1], writtenFile());
    EXPECT_TRUE(QFileInfo(lines[1]).isAbsolute());
}

TEST_F(OutcomeMessage, ViewerThatCannotStartIsReportedAndTheFileStays)
{
    struct Case {
        const char* name;
        const char* opener;  // nullptr: no xdg-open at all
        const char* reason;  // in the third line; nullptr: no third line
    };
    const Case cases[] = {
        {"viewer started", "exit 0", nullptr},
        {"no application for PDF", "exit 3", "PDFを開くアプリケーションが見つかりません"},
        {"xdg-open fails otherwise", "exit 4", "xdg-open の終了コード 4"},
        {"no xdg-open", nullptr, "xdg-open がありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out).removeRecursively();
        QDir(bin).removeRecursively();
        QDir().mkpath(bin);
        if (c.opener)
            writeFakeOpener(bin, QString::fromUtf8(c.opener));

        const QStringList lines = runAndTell();
        const QString file = writtenFile();
        ASSERT_FALSE(file.isEmpty());
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], T::finished);
        EXPECT_EQ(lines[1], file);
        if (c.opener) {
            EXPECT_EQ(opened(), file);
        }
        if (c.reason) {
            ASSERT_EQ(lines.size(), 3);
            EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.reason))) << lines[2].toStdString();
            EXPECT_TRUE(lines[2].endsWith(T::fileIsThere));
        } else {
            EXPECT_EQ(lines.size(), 2);
        }
    }
}

TEST_F(OutcomeMessage, AnOpenerStillRunningCountsAsStarted)
{
    // A bare xdg-open runs as long as the viewer it started: no report, and
    // no long wait for it.
    writeFakeOpener(bin, QStringLiteral("/bin/sleep 3"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(host::openInDesktopViewer(dir.filePath(QStringLiteral("any.pdf")), 200), QString());
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(FinishedMessage, NoFileNoPathLine)
{
    // A backend that keeps the result inside the layout application has no
    // file to name, and nothing to show it with.
    EXPECT_EQ(StartButton::finishedMessage({}), T::finished);
    EXPECT_EQ(StartButton::finishedMessage({QString(), QStringLiteral("viewer")}), T::finished);
}
