// A preference file that cannot be saved says why in the operator's words,
// naming the folder when the folder is at fault, and keeps the old file. A
// folder for it that cannot be made is named with what stands in its way.
// The system's causes reach the operator in Japanese.

#include "ui/templates/TemplateFile.h"

#include "TemplateSamples.h"
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillora;

namespace {

// A small tmpfs on a fresh folder, with a config folder and a preference
// file in it, then remounted read-only; false where the test may not mount.
bool mountReadOnly(const QString& at, bool withFile)
{
    const QByteArray where = QFile::encodeName(at);
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        return false;
    QDir(at).mkdir(TemplateFile::FolderName);
    if (withFile) {
        QFile f(QDir(at).filePath(TemplateFile::FolderName + "/" + TemplateFile::FileName));
        if (f.open(QIODevice::WriteOnly))
            f.write("kept\n");
    }
    return ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

TEST(TemplateFileReason, AFolderOrFileThatCannotBeWrittenIsNamedWithTheRealCause)
{
    const bool root = geteuid() == 0;  // root writes past permissions; only root may mount
    struct Case {
        const char* name;
        bool runs;
        std::function<bool(const QString& config)> prepare;  // false: cannot be set up here
        bool folderAtFault;
        const char* reason;
    };
    const Case cases[] = {
        {"read-only disk, file present", root, [](const QString& c) { return mountReadOnly(c, true); }, true,
         "このフォルダは読み取り専用です。"},
        {"read-only disk, no file yet", root, [](const QString& c) { return mountReadOnly(c, false); }, true,
         "このフォルダは読み取り専用です。"},
        {"folder without write permission", !root,
         [](const QString& c) {
             const QString folder = QDir(c).filePath(TemplateFile::FolderName);
             QDir().mkpath(folder);
             QFile f(QDir(folder).filePath(TemplateFile::FileName));
             f.open(QIODevice::WriteOnly) && f.write("kept\n");
             f.close();
             return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         true, "このフォルダに書き込む権限がありません。"},
        {"read-only file", !root,
         [](const QString& c) {
             const QString folder = QDir(c).filePath(TemplateFile::FolderName);
             QDir().mkpath(folder);
             QFile f(QDir(folder).filePath(TemplateFile::FileName));
             f.open(QIODevice::WriteOnly) && f.write("kept\n");
             f.close();
             return f.setPermissions(QFileDevice::ReadOwner);
         },
         false, "このファイルに書き込む権限がありません。"},
    };
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.runs)
            continue;
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        if (!c.prepare(config.path())) {
            ::umount2(QFile::encodeName(config.path()).constData(), MNT_DETACH);
            continue;
        }
        ++ran;
        const QString folder = QDir(config.path()).filePath(TemplateFile::FolderName);
        const QString path = QDir(folder).filePath(TemplateFile::FileName);
        const bool hadFile = QFileInfo::exists(path);
        QString error;
        EXPECT_FALSE(TemplateFile::write(path, {samples::fromFields({"新しい"})}, &error));
        const QString expected = c.folderAtFault
                                     ? QString::fromUtf8("設定フォルダ「") + folder +
                                           QString::fromUtf8("」に書き込めません。\n") + QString::fromUtf8(c.reason)
                                     : path + ": " + QString::fromUtf8(c.reason);
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(error.contains("Existing file")) << error.toStdString();
        // The save of the template list, which locks and reads the file
        // first, says the same.
        const TemplateFile::SaveResult saved = TemplateFile::save(path, {}, {samples::fromFields({"新しい"})});
        EXPECT_EQ(saved.status, TemplateFile::SaveResult::Failed);
        EXPECT_EQ(saved.message, TemplateFile::saveFailedMessage(expected));
        if (hadFile) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "kept\n");
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ::umount2(QFile::encodeName(config.path()).constData(), MNT_DETACH);
    }
    if (ran == 0)
        GTEST_SKIP() << "no case can be set up here (a read-only disk needs the right to mount)";
}

TEST(TemplateFileReason, ASaveOntoAFullDiskSaysSoInJapaneseAndKeepsTheOldFileByteForByte)
{
    quillora::testing::TinyDisk disk("size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs the right to mount)";
    const QString folder = QDir(disk.path()).filePath(TemplateFile::FolderName);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(TemplateFile::FileName);
    const TemplateRows before{samples::eightPage()};
    const QByteArray old = TemplateFile::format(before);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    // Far more than 64 KiB of templates.
    const TemplateRows many(1000, samples::with(samples::eightPage(), {{0, QString::fromUtf8("追加")}}));
    ASSERT_GT(TemplateFile::format(many).size(), 64 * 1024);

    const QString cause = path + QString::fromUtf8(": ディスクの空き容量が足りません。");
    QString error;
    EXPECT_FALSE(TemplateFile::write(path, many, &error));
    EXPECT_EQ(error, cause);
    const TemplateFile::SaveResult saved = TemplateFile::save(path, before, many);
    EXPECT_EQ(saved.status, TemplateFile::SaveResult::Failed);
    EXPECT_EQ(saved.message, QString::fromUtf8("設定を保存できませんでした。\n") + cause);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // Nothing half-written is left beside it, under any name.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{TemplateFile::FileName, TemplateFile::lockPath(TemplateFile::FileName)}));
}

TEST(TemplateFileReason, AFileOrItsLockThatCannotBeOpenedOrReadIsToldInJapanese)
{
    // Reading the process's own memory from its start fails with an I/O
    // error, for root too: a plain file that opens and cannot be read.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(unreadable).isFile())
        GTEST_SKIP() << "no " << unreadable.toStdString() << " here";
    const TemplateFile::ReadResult read = TemplateFile::read(unreadable);
    EXPECT_EQ(read.status, TemplateFile::ReadResult::Failed);
    EXPECT_EQ(read.message, QString::fromUtf8("設定ファイル「/proc/self/mem」を読み込めません。\n"
                                              "ディスクの読み書きでエラーが起きました。"));

    // A folder where the lock file should be.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(TemplateFile::FileName);
    ASSERT_TRUE(QDir().mkpath(TemplateFile::lockPath(path)));
    const TemplateFile::Lock lock(path, std::chrono::milliseconds(0));
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.error(), QString::fromUtf8("設定ファイルのロックファイル「") + TemplateFile::lockPath(path) +
                                QString::fromUtf8("」を開けません。\nファイルではなくフォルダです。"));
    const TemplateFile::SaveResult saved =
        TemplateFile::save(path, {}, {samples::eightPage()}, 1, std::chrono::milliseconds(0));
    EXPECT_EQ(saved.status, TemplateFile::SaveResult::Failed);
    EXPECT_EQ(saved.message, TemplateFile::saveFailedMessage(lock.error()));
}

// Without a place for our folder under `config`, the operator reads the
// usual line, then our folder and `cause`.
void expectNoPlace(const QString& config, const QString& cause)
{
    const samples::ConfigHome home(config);
    const TemplateFile::Place place = TemplateFile::locate();
    EXPECT_TRUE(place.path.isEmpty());
    EXPECT_EQ(TemplateFile::noFolderMessage(place.problem).split(QLatin1Char('\n')),
              (QStringList{QString::fromUtf8("Preferencesフォルダが見つからないため、設定を読込・保存できません"),
                           QDir(config).filePath(TemplateFile::FolderName), cause}));
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

TEST(TemplateFilePlace, AFolderThatCannotBeMadeIsNamedWithWhatStandsInItsWay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString aFile = dir.filePath("a-file");
    const QString config = dir.filePath("config");
    const QString inOurPlace = QDir(config).filePath(TemplateFile::FolderName);
    ASSERT_TRUE(QDir().mkpath(config));
    for (const QString& path : {aFile, inOurPlace}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept\n");
    }
    const QString belowAFile =
        QString::fromUtf8("「") + aFile + QString::fromUtf8("」はフォルダではなくファイルです。");
    struct Case {
        const char* name;
        QString config;
        QString cause;
    };
    const Case cases[] = {
        {"config home below a file", aFile + "/config", belowAFile},
        {"config home further below a file", aFile + "/a/b", belowAFile},
        {"a file named as our folder", config,
         QString::fromUtf8("「") + inOurPlace + QString::fromUtf8("」はフォルダではなくファイルです。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNoPlace(c.config, c.cause);
    }
    // A special file system refuses every new folder: told in Japanese, not
    // as "No such file or directory".
    const QString proc = QStringLiteral("/proc/1");
    if (QFileInfo(proc).isDir() && !QFileInfo::exists(QDir(proc).filePath(TemplateFile::FolderName)))
        expectNoPlace(proc, QString::fromUtf8("このフォルダを作れません: "
                                              "システムがこの場所にフォルダを作ることを認めていません。"));
    // What stands in the way is left as it was.
    EXPECT_EQ(bytesOf(aFile), "kept\n");
    EXPECT_EQ(bytesOf(inOurPlace), "kept\n");
}

TEST(TemplateFilePlace, AReadOnlyConfigFolderIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath("config");
    ASSERT_TRUE(QDir().mkpath(config));
    const QByteArray where = QFile::encodeName(config);
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        expectNoPlace(config, QString::fromUtf8("「") + config + QString::fromUtf8("」に書き込む権限がありません。"));
        QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return;
    }
    // Root makes folders whatever the permission bits say: only a read-only
    // disk stops it.
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "running as root, which ignores permission bits, without the right to mount a read-only disk";
    expectNoPlace(config, QString::fromUtf8("「") + config + QString::fromUtf8("」は読み取り専用です。"));
    ::umount2(where.constData(), MNT_DETACH);
}

}  // namespace
