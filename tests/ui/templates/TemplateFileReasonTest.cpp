// A preference file that cannot be saved says why in the operator's words,
// naming the folder when the folder is at fault, and keeps the old file.

#include "ui/templates/TemplateFile.h"

#include "TemplateSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/mount.h>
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

}  // namespace
