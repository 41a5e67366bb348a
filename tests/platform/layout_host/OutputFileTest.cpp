// The written document is whole or absent: an unnamed file linked under a
// free name, with the mode of an ordinary new file; a full disk or a folder
// that cannot be written fails with its reason and leaves nothing behind.
#include "tests/support/PdfTestSupport.h"
#include "tests/support/QuietHost.h"
#include "tests/support/TinyDisk.h"

#include "platform/layout_host/LayoutHost.h"
#include "platform/layout_host/OutputFile.h"

#include <qpdf/QPDF.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace quillora;
using namespace quillora::host;
using namespace pdftest;
using quillora::testing::TinyDisk;

namespace {

QStringList everyEntry(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void writeAll(OutputFile& file, const std::string& text)
{
    file.pipeline().write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A document of `sides` sides with a line on each, ready for `activate`.
void makeDocument(LayoutHost& host, int sides)
{
    ASSERT_EQ(host.run("makedocu", texts({"420", "297", QString::number(sides), "10", "10", "10"})), "true");
    ASSERT_EQ(host.run("makeline", texts({"5", "5", "400", "290", "0.3"})), "0");
}

// The output folder `folder` is refused, before a run and by the run, with
// `reason` on the line below the folder; nothing is written.
void expectRefused(const QString& folder, const QString& reason)
{
    SCOPED_TRACE(folder.toStdString());
    LayoutHost host(test::quietHost(folder));
    EXPECT_FALSE(host.canWork());
    const QString expected =
        QString::fromUtf8("出力フォルダに書き込めません。\n") + folder + QLatin1Char('\n') + reason;
    EXPECT_EQ(host.notWorkingReason(), expected);
    makeDocument(host, 1);
    try {
        host.run("activate", {});
        ADD_FAILURE() << "written into " << folder.toStdString();
    } catch (const LayoutError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), expected);
    }
    EXPECT_TRUE(host.lastWrittenFile().isEmpty());
}

}  // namespace

TEST(OutputFile, TheNameNeverReplacesOrFollowsAnythingThere)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("elsewhere.pdf");
    // Taken names: a dangling link, a link to a file, a folder, a file.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(dir.filePath("doc.pdf")).constData()), 0);
    {
        QFile keep(dir.filePath("doc-3.pdf"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("an earlier result");
    }
    ASSERT_EQ(::symlink("doc-3.pdf", QFile::encodeName(dir.filePath("doc-2.pdf")).constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("doc-4.pdf"));

    QString written;
    {
        OutputFile file(dir.path());
        writeAll(file, "%PDF-1.7 whole");
        written = file.commit("doc");
    }
    EXPECT_EQ(written, dir.filePath("doc-5.pdf"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "the dangling link was followed";
    QFile earlier(dir.filePath("doc-3.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "an earlier result");
    QFile result(written);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "%PDF-1.7 whole");
    // Nothing else appeared: no partial file, no probe.
    EXPECT_EQ(everyEntry(dir.path()), QStringList({"doc-2.pdf", "doc-3.pdf", "doc-4.pdf", "doc-5.pdf", "doc.pdf"}));
}

TEST(OutputFile, ADiscardedFileLeavesNothingAndTheModeFollowsTheUmask)
{
    QTemporaryDir dir;
    {
        OutputFile file(dir.path());
        writeAll(file, "never named");
    }
    EXPECT_TRUE(everyEntry(dir.path()).isEmpty());

    struct Case {
        mode_t umask;
        mode_t mode;
    };
    for (const Case c : {Case{022, 0644}, Case{027, 0640}, Case{0, 0666}}) {
        const mode_t saved = ::umask(c.umask);
        QString path;
        {
            OutputFile file(dir.path());
            writeAll(file, "x");
            path = file.commit(QString("mode-%1").arg(c.umask, 3, 8, QChar('0')));
        }
        ::umask(saved);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << std::oct << c.umask;
    }
}

TEST(OutputFile, PartialFilesOfKilledRunsAreRemovedLiveOnesKept)
{
    QTemporaryDir dir;
    auto part = [&](const char* name, bool old) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (old) {
            const struct utimbuf past {
                std::time(nullptr) - 3600, std::time(nullptr) - 3600
            };
            ::utime(QFile::encodeName(path).constData(), &past);
        }
        return path;
    };
    const QString stale = part(".imposition-0badf00d.part", true);
    const QString fresh = part(".imposition-12345678.part", false);  // may be in its first moments
    const QString held = part(".imposition-87654321.part", true);
    const QString other = part(".somebody-else.part", true);
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);  // a run that is still writing
    {
        OutputFile file(dir.path());
    }
    ::close(lock);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST(OutputFile, AFullDiskFailsWithItsReasonAndLeavesNothing)
{
    TinyDisk disk("size=64k,mode=0777");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    LayoutHost host(test::quietHost(disk.path()));
    // 2,000 sides do not fit into 64 KiB.
    makeDocument(host, 2000);
    try {
        host.run("activate", {});
        FAIL() << "a full disk was reported as success";
    } catch (const LayoutError& e) {
        const QString why = QString::fromUtf8(e.what());
        EXPECT_TRUE(why.contains(disk.path())) << e.what();
        EXPECT_TRUE(why.endsWith(QString::fromUtf8("ディスクの空き容量が足りません。"))) << e.what();
    }
    EXPECT_TRUE(everyEntry(disk.path()).isEmpty());
    EXPECT_TRUE(host.lastWrittenFile().isEmpty());

    // A document that fits is written whole into the same folder.
    makeDocument(host, 2);
    host.run("activate", {});
    ASSERT_FALSE(host.lastWrittenFile().isEmpty());
    EXPECT_EQ(pageCount(host.lastWrittenFile()), 2);
    EXPECT_EQ(everyEntry(disk.path()).size(), 1);

    // Filled to the last byte: the running check says why.
    {
        QFile filler(QDir(disk.path()).filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    EXPECT_FALSE(host.canWork());
    EXPECT_EQ(host.notWorkingReason(), QString::fromUtf8("出力フォルダに書き込めません。\n") + disk.path() +
                                           QString::fromUtf8("\nディスクの空き容量が足りません。"));
}

TEST(OutputFile, AFolderThatCannotBeWrittenIsNamedWithItsPath)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder below a file can never be made: the reason names the file in
    // the way, not the folder. A read-only disk where the test may mount one.
    const QString aFile = QString::fromUtf8("「") + file + QString::fromUtf8("」はフォルダではなくファイルです。");
    struct Case {
        QString folder;
        QString reason;
    };
    std::vector<Case> cases{{file + "/out", aFile}, {file + "/out/deeper", aFile}, {file, aFile}};
    TinyDisk readOnly("size=64k,ro");
    if (readOnly.mounted()) {
        cases.push_back({readOnly.path(), QString::fromUtf8("このフォルダは読み取り専用です。")});
        cases.push_back({readOnly.path() + "/new",
                         QString::fromUtf8("「") + readOnly.path() + QString::fromUtf8("」は読み取り専用です。")});
    }
    for (const Case& c : cases)
        expectRefused(c.folder, c.reason);
}

TEST(OutputFile, AFolderThatTheFileSystemRefusesIsNamedWithTheSystemsCause)
{
    // /proc refuses a new folder under a folder that is there, with ENOENT:
    // the folder that could not be made is named with the cause in the
    // operator's words, not its parent as a folder that does not exist.
    const QString folder = QStringLiteral("/proc/1/quillora-out");
    if (!QFileInfo(QStringLiteral("/proc/1")).isDir())
        GTEST_SKIP() << "no /proc/1 here";
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
        GTEST_SKIP() << "/proc lets a folder be made here";
    const QString cause = QString::fromUtf8("システムがこの場所にフォルダを作ることを認めていません。");
    expectRefused(folder, QString::fromUtf8("このフォルダを作れません: ") + cause);
    expectRefused(folder + "/deeper", QString::fromUtf8("「") + folder + QString::fromUtf8("」を作れません: ") + cause);
}
