// The operator's words for the system's error numbers: every cause that a
// message passes on is a Japanese sentence of its own, the same wherever it
// is told; a folder is named where the folder is at fault.

#include "platform/files/FileReasons.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace quillora;

namespace {

// The system's own wording for an error number, decoded from the local 8-bit encoding that
// strerror() gives it; the tests for causes outside the table build what they expect from it.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

TEST(FileReasons, EveryCommonCauseIsAJapaneseSentenceOfItsOwn)
{
    // Causes the table is expected to tell in its own words, each with a sentence no other cause
    // shares.
    const int causes[] = {ENOENT, EACCES,  EPERM, EROFS,        ENOSPC,    EDQUOT, ENOTDIR,
                          EISDIR, EEXIST,  ELOOP, ENAMETOOLONG, EIO,       EMFILE, ENFILE,
                          EBUSY,  ETXTBSY, EXDEV, EFBIG,        ENOTEMPTY, ENOLCK, ENOMEM};
    // Any Latin letter means the sentence is not wholly Japanese, for example the system's own
    // text passed through.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // Each sentence told so far, so that a second cause with the same words fails.
    QSet<QString> seen;
    for (const int error : causes) {
        const QString sentence = systemCause(error);
        SCOPED_TRACE(std::strerror(error));
        EXPECT_TRUE(sentence.endsWith(QString::fromUtf8("。"))) << sentence.toStdString();
        EXPECT_FALSE(sentence.contains(latin)) << sentence.toStdString();
        EXPECT_FALSE(seen.contains(sentence)) << "told like another cause: " << sentence.toStdString();
        seen.insert(sentence);
    }
    // One sentence is pinned word for word, so the test checks wording as well as shape.
    EXPECT_EQ(systemCause(ENOSPC), QString::fromUtf8("ディスクの空き容量が足りません。"));
}

TEST(FileReasons, ACauseTheTableDoesNotKnowIsLedInJapaneseAndNamedByTheSystem)
{
    // Causes outside the table, the last one not an errno constant at all.
    for (const int error : {ECHRNG, EL2HLT, 4321}) {
        SCOPED_TRACE(error);
        // Both systemCause() and errorReason() give the same Japanese lead-in followed by the
        // system's wording.
        const QString expected = QString::fromUtf8("システムのエラーです: ") + systemText(error);
        EXPECT_EQ(systemCause(error), expected);
        EXPECT_EQ(errorReason(error), expected);
    }
}

TEST(FileReasons, AFolderIsNamedWhereItIsAtFaultAndElseTheCommonSentenceIsTold)
{
    struct Case {
        int error;
        const char* reason;
    };
    // For these causes errorReason() names the folder as what is at fault.
    const Case folderCases[] = {
        {EACCES, "このフォルダに書き込む権限がありません。"}, {EPERM, "このフォルダに書き込む権限がありません。"},
        {EROFS, "このフォルダは読み取り専用です。"},          {ENOENT, "このフォルダがありません。"},
        {ENOTDIR, "フォルダではなくファイルです。"},
    };
    for (const Case& c : folderCases)
        EXPECT_EQ(errorReason(c.error), QString::fromUtf8(c.reason)) << std::strerror(c.error);
    // For these the folder is not at fault, so errorReason() tells the same sentence that
    // systemCause() gives.
    for (const int error : {ENOSPC, EDQUOT, EIO, EISDIR, EEXIST, ELOOP, ENAMETOOLONG, EMFILE, ETXTBSY, EXDEV, EBUSY})
        EXPECT_EQ(errorReason(error), systemCause(error)) << std::strerror(error);
}

TEST(FileReasons, AFolderWhoseNameIsTooLongIsToldInJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name of 300 bytes exceeds the 255-byte limit most file systems set for one name, so
    // makeFolder() is expected to fail.
    const QString folder = dir.filePath(QString(300, QLatin1Char('a')));
    const FolderTrouble trouble = makeFolder(folder);
    ASSERT_TRUE(trouble);
    // Told for the folder that failed, the reason stands alone; for a path below it, the failed
    // folder is first quoted in 「」.
    EXPECT_EQ(describe(trouble, folder), QString::fromUtf8("ファイル名かパスが長すぎます。"));
    EXPECT_EQ(describe(trouble, folder + "/deeper"),
              QString::fromUtf8("「") + folder + QString::fromUtf8("」: ファイル名かパスが長すぎます。"));
}

TEST(FileReasons, AFolderASpecialFileSystemRefusesIsToldInJapanese)
{
    // /proc refuses every new folder with ENOENT, /sys with EPERM, though
    // the parent is there: neither "no such folder" nor "no permission".
    const QString refused = QString::fromUtf8("システムがこの場所にフォルダを作ることを認めていません。");
    // Counts the parents that were really tried.
    int ran = 0;
    for (const QString& parent : {QStringLiteral("/proc/1"), QStringLiteral("/sys")}) {
        const QString folder = parent + QStringLiteral("/quillora-test-folder");
        // Only a parent that exists and refuses a plain mkdir() can show the refusal; a parent
        // that lets the folder be made is passed over.
        if (!QFileInfo(parent).isDir() || ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
            continue;
        SCOPED_TRACE(folder.toStdString());
        ++ran;
        const FolderTrouble trouble = makeFolder(folder);
        ASSERT_TRUE(trouble);
        // The trouble is that the folder itself could not be created.
        EXPECT_TRUE(trouble.notMade);
        EXPECT_EQ(describe(trouble, folder), QString::fromUtf8("このフォルダを作れません: ") + refused);
        EXPECT_EQ(describe(trouble, folder + "/deeper"),
                  QString::fromUtf8("「") + folder + QString::fromUtf8("」を作れません: ") + refused);
    }
    // With no parent tried, the test reports a skip rather than a pass.
    if (ran == 0)
        GTEST_SKIP() << "neither /proc/1 nor /sys is here to refuse a folder";
}
