// The preference file: its exact lines, reading foreign line ends, refusing
// to take a file it cannot read, writes that never damage the old file, and
// the lock and merge that let several instances share it.

#include "ui/templates/TemplateFile.h"

#include "TemplateSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillora;

namespace {

SettingsTemplate sample(const QString& name)
{
    return samples::fromFields(
        {name, "210", "297", "ON", "8ページ面付け", "中綴じ", "",  "左綴", "地袋", "10+5",  " 10 ", "10", "3", "",
         "6",  "15",  "0.2", "",   "0,1",           "",       "0", "0",    "0",    "1,2,3", ""});
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// n lines "L1".."Ln", each ended by `eol`.
QString numberedLines(int n, const QString& eol)
{
    QString text;
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("L%1").arg(i) + eol;
    return text;
}

TEST(TemplateFileFormat, RoundTripKeepsEveryFieldVerbatimInExactlyTwentyFiveLinesEach)
{
    SettingsTemplate second = sample(QStringLiteral("ＡＢ判 チラシ　二つ折り"));
    second[SettingsTemplate::Rotation] = QStringLiteral("OFF");
    second[SettingsTemplate::Layout] = QStringLiteral("4面付け（観音・蛇腹）");
    SettingsTemplate third;  // every field empty
    for (const TemplateRows& rows :
         {TemplateRows{}, TemplateRows{sample("A4 冊子")}, TemplateRows{sample("A4 冊子"), second, third}}) {
        const QByteArray bytes = TemplateFile::format(rows);
        EXPECT_EQ(bytes.count('\n'), 25 * rows.size());
        EXPECT_FALSE(bytes.contains('\r'));
        if (rows.isEmpty())
            EXPECT_TRUE(bytes.isEmpty());
        else
            EXPECT_TRUE(bytes.endsWith('\n'));
        EXPECT_EQ(TemplateFile::parse(QString::fromUtf8(bytes)), rows);
    }
}

TEST(TemplateFileFormat, LineEndsInsideAFieldAreWrittenAsBlanks)
{
    SettingsTemplate t = sample(QStringLiteral("two\nlines"));
    t[SettingsTemplate::OmotePage] = QStringLiteral("1,2\r\n3\r4");
    const QByteArray bytes = TemplateFile::format({t, sample("next")});
    EXPECT_EQ(bytes.count('\n'), 50);
    const TemplateRows back = TemplateFile::parse(QString::fromUtf8(bytes));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].name(), QStringLiteral("two lines"));
    EXPECT_EQ(back[0][SettingsTemplate::OmotePage], QStringLiteral("1,2  3 4"));
    EXPECT_EQ(back[1], sample("next"));
}

TEST(TemplateFileFormat, ForeignLineEndsAndAByteOrderMarkReadTheSame)
{
    const QString bom(QChar(0xFEFF));
    for (const QString& eol : {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        for (const QString& lead : {QString(), bom}) {
            const TemplateRows rows = TemplateFile::parse(lead + numberedLines(50, eol));
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(rows[0].name(), QStringLiteral("L1"));
            EXPECT_EQ(rows[0][24], QStringLiteral("L25"));
            EXPECT_EQ(rows[1].name(), QStringLiteral("L26"));
            EXPECT_EQ(rows[1][24], QStringLiteral("L50"));
        }
    }
    // Mixed ends, empty lines kept in their place, a last line without its end.
    const TemplateRows mixed = TemplateFile::parse(QStringLiteral("a\r\n\r\rb\n\nc"));
    ASSERT_EQ(mixed.size(), 1);
    const QStringList expected{"a", "", "", "b", "", "c"};
    for (int f = 0; f < SettingsTemplate::FieldCount; ++f)
        EXPECT_EQ(mixed[0][f], f < expected.size() ? expected[f] : QString()) << f;
}

TEST(TemplateFileFormat, ACutShortTemplateIsPaddedWithEmptyFields)
{
    struct Case {
        int lines;
        int templates;
    } const cases[] = {{0, 0}, {1, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}};
    for (const auto& c : cases) {
        const TemplateRows rows = TemplateFile::parse(numberedLines(c.lines, "\n"));
        ASSERT_EQ(rows.size(), c.templates) << c.lines;
        if (c.lines % 25 == 1) {
            EXPECT_EQ(rows.last().name(), QStringLiteral("L%1").arg(c.lines));
            for (int f = 1; f < SettingsTemplate::FieldCount; ++f)
                EXPECT_TRUE(rows.last()[f].isEmpty());
        }
    }
    // Written back, the padded template takes its full 25 lines.
    EXPECT_EQ(TemplateFile::format(TemplateFile::parse(numberedLines(26, "\n"))).count('\n'), 50);
}

class TemplateFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(TemplateFile::FileName); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
};

TEST_F(TemplateFileOnDisk, WrittenFileReadsBackAndAnEmptyListIsAnEmptyFile)
{
    const TemplateRows rows{sample("一"), sample("二")};
    ASSERT_TRUE(TemplateFile::write(path(), rows));
    EXPECT_EQ(bytesOf(path()), TemplateFile::format(rows));
    const auto read = TemplateFile::read(path());
    EXPECT_EQ(read.status, TemplateFile::ReadResult::Read);
    EXPECT_EQ(read.rows, rows);

    ASSERT_TRUE(TemplateFile::write(path(), {}));
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_EQ(TemplateFile::read(path()).rows.size(), 0);
    EXPECT_EQ(TemplateFile::read(dir.filePath("none.pref")).status, TemplateFile::ReadResult::Missing);
}

TEST_F(TemplateFileOnDisk, AFileThatIsNoUtf8TextOrNoFileIsRefusedNamingIt)
{
    putBytes(path(), QByteArray("\x83\x65\x83\x93\x83\x76\x83\x8c\x81\x5b\x83\x67\n", 13));  // Shift_JIS
    auto read = TemplateFile::read(path());
    EXPECT_EQ(read.status, TemplateFile::ReadResult::Failed);
    EXPECT_TRUE(read.rows.isEmpty());
    EXPECT_TRUE(read.message.contains(path())) << read.message.toStdString();

    QTemporaryDir other;
    const QString folderInPlace = QDir(other.path()).filePath(TemplateFile::FileName);
    ASSERT_TRUE(QDir().mkdir(folderInPlace));
    read = TemplateFile::read(folderInPlace);
    EXPECT_EQ(read.status, TemplateFile::ReadResult::Failed);
    EXPECT_TRUE(read.message.contains(folderInPlace));

    if (geteuid() != 0) {  // root reads any file
        putBytes(path(), "x\n");
        QFile::setPermissions(path(), QFileDevice::Permissions());
        read = TemplateFile::read(path());
        EXPECT_EQ(read.status, TemplateFile::ReadResult::Failed);
        EXPECT_TRUE(read.message.contains(path()));
    }
}

TEST_F(TemplateFileOnDisk, AFailedWriteLeavesTheOldFileByteIdentical)
{
    const QByteArray old = TemplateFile::format({sample("old")});
    putBytes(path(), old);
    const TemplateRows many(40, sample("新しいテンプレート"));

    // A full disk: the file-size limit makes every write past 64 bytes fail,
    // for root as well.
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool written = TemplateFile::write(path(), many, &error);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.contains(path())) << error.toStdString();
        EXPECT_EQ(bytesOf(path()), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{TemplateFile::FileName});
    }
    // A folder that cannot be written (root writes anywhere).
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(TemplateFile::write(path(), many));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(bytesOf(path()), old);
    }
    // A folder in the file's place stays a folder with its contents.
    QTemporaryDir other;
    const QString folderInPlace = QDir(other.path()).filePath(TemplateFile::FileName);
    ASSERT_TRUE(QDir().mkpath(folderInPlace + "/kept"));
    QString error;
    EXPECT_FALSE(TemplateFile::write(folderInPlace, many, &error));
    EXPECT_TRUE(error.contains(folderInPlace));
    EXPECT_TRUE(QFileInfo(folderInPlace + "/kept").isDir());
}

TEST_F(TemplateFileOnDisk, AWriteKeepsTheFilesPermissionsAndALinkToIt)
{
    // The new file takes the old one's place with its permissions.
    putBytes(path(), TemplateFile::format({sample("old")}));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    ASSERT_TRUE(TemplateFile::write(path(), {sample("新しい")}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(bytesOf(path()), TemplateFile::format({sample("新しい")}));

    // A preference file that is a link to a file kept elsewhere stays a
    // link; the file it leads to is written.
    QTemporaryDir elsewhere;
    const QString kept = elsewhere.filePath("kept.pref");
    putBytes(kept, TemplateFile::format({sample("old")}));
    const QString link = dir.filePath("linked.pref");
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(TemplateFile::write(link, {sample("新しい")}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(kept), TemplateFile::format({sample("新しい")}));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"kept.pref"});
}

TEST_F(TemplateFileOnDisk, TheFileLivesInAFolderOfOurOwnUnderXdgConfigHome)
{
    const QString config = dir.filePath("config home");
    {
        const samples::ConfigHome home(config);
        const TemplateFile::Place where = TemplateFile::locate();
        EXPECT_EQ(where.path, config + "/PDFQuillora/Ruvuvora212.pref");
        EXPECT_TRUE(where.problem.isEmpty());
        EXPECT_TRUE(QFileInfo(config + "/PDFQuillora").isDir());
        EXPECT_FALSE(QFileInfo::exists(where.path));  // finding the place creates no file
    }

    // A file where our folder should be: there is no place.
    const QString blocked = dir.filePath("blocked");
    ASSERT_TRUE(QDir().mkpath(blocked));
    putBytes(blocked + "/PDFQuillora", "not a folder");
    const samples::ConfigHome home(blocked);
    EXPECT_TRUE(TemplateFile::locate().path.isEmpty());
}

TEST_F(TemplateFileOnDisk, AFileFarLargerThanAnyListOrNoPlainFileIsRefusedUnread)
{
    // Tens of megabytes, sparse: refused on its size, naming the file.
    {
        QFile big(path());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(40 << 20));
    }
    auto read = TemplateFile::read(path());
    EXPECT_EQ(read.status, TemplateFile::ReadResult::Failed);
    EXPECT_TRUE(read.rows.isEmpty());
    EXPECT_TRUE(read.message.contains(path())) << read.message.toStdString();
    EXPECT_TRUE(read.message.contains(QStringLiteral("大きすぎる"))) << read.message.toStdString();
    EXPECT_EQ(QFileInfo(path()).size(), 40 << 20);
    // The save refuses it as well and leaves it alone.
    const auto saved = TemplateFile::save(path(), {}, {sample("new")}, 1, std::chrono::milliseconds(0));
    EXPECT_EQ(saved.status, TemplateFile::SaveResult::Failed);
    EXPECT_TRUE(saved.message.contains(path()));
    EXPECT_EQ(QFileInfo(path()).size(), 40 << 20);

    // An endless device in the file's place, which has no size to look at.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::link("/dev/zero", path()));
    read = TemplateFile::read(path());
    EXPECT_EQ(read.status, TemplateFile::ReadResult::Failed);
    EXPECT_TRUE(read.message.contains(path())) << read.message.toStdString();

    // A list of a thousand templates is far below the ceiling.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(TemplateFile::write(path(), TemplateRows(1000, sample("千"))));
    EXPECT_EQ(TemplateFile::read(path()).rows.size(), 1000);
}

// How one list's changes land on the file as another instance left it.
TEST(TemplateFileMerge, ThisListsAdditionsAndRemovalsGoOntoTheFileAsItIsNow)
{
    const SettingsTemplate p = sample("P"), q = sample("Q"), x = sample("X"), a = sample("A");
    const SettingsTemplate otherA = samples::with(sample("a"), {{SettingsTemplate::PageX, "100"}});
    const SettingsTemplate newP = samples::with(p, {{SettingsTemplate::PageX, "100"}});
    struct Case {
        const char* what;
        TemplateRows before, after, onDisk, expected;
        QString clash;
        qsizetype appended = 0;  // the last rows of `after` this list captured
    };
    const Case cases[] = {
        {"nothing changed anywhere", {p, q}, {p, q}, {p, q}, {p, q}, {}},
        {"an addition here, another there", {p}, {p, a}, {p, x}, {p, x, a}, {}},
        {"a removal here, an addition there", {p, q}, {q}, {p, q, x}, {q, x}, {}},
        {"a removal there is kept", {p, q}, {p, q}, {q}, {q}, {}},
        {"removed here and there", {p, q}, {q}, {q}, {q}, {}},
        {"one of two equal templates removed", {p, p}, {p}, {p, p, x}, {p, x}, {}},
        {"removed here, replaced there under its name", {p}, {}, {newP}, {newP}, {}},
        {"the same template added here and there", {}, {a}, {a}, {a}, {}},
        {"the same name added there, letter case aside", {}, {a}, {otherA}, {otherA, a}, "A"},
        {"a name freed here and taken there", {p}, {a}, {otherA}, {otherA, a}, "A"},
        {"a name freed here is free to take here", {p}, {newP}, {p, x}, {x, newP}, {}},
        // Removed and captured again to the letter: it moves to the end.
        {"captured again", {p, x, q}, {p, q, x}, {p, x, q}, {p, q, x}, {}, 1},
        {"the last captured again, another added there", {p, q}, {p, q}, {p, q, x}, {p, x, q}, {}, 1},
        {"captured again here, removed there", {p, q}, {q, p}, {q}, {q, p}, {}, 1},
        {"captured again here and there", {p, q}, {q, p}, {q, p}, {q, p}, {}, 1},
        {"captured again, then one added", {p, q}, {q, p, a}, {p, q, x}, {q, x, p, a}, {}, 2},
        {"captured again with other settings", {p, q}, {q, newP}, {p, q, x}, {q, x, newP}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateFile::Change change = TemplateFile::changeBetween(c.before, c.after, c.appended);
        QString clash;
        EXPECT_EQ(TemplateFile::applyChange(c.onDisk, change, &clash), c.expected);
        EXPECT_EQ(clash, c.clash);
        // With the file as it was read, the list is written as it stands.
        EXPECT_EQ(TemplateFile::applyChange(c.before, change), c.after);
    }
}

TEST_F(TemplateFileOnDisk, ASaveKeepsWhatAnotherInstanceWroteAndAClashChangesNothing)
{
    ASSERT_TRUE(TemplateFile::write(path(), {sample("P"), sample("Q")}));
    // This list read P and Q, removed P and added A; meanwhile the file got X.
    ASSERT_TRUE(TemplateFile::write(path(), {sample("P"), sample("Q"), sample("X")}));
    auto saved = TemplateFile::save(path(), {sample("P"), sample("Q")}, {sample("Q"), sample("A")});
    ASSERT_EQ(saved.status, TemplateFile::SaveResult::Saved) << saved.message.toStdString();
    const TemplateRows expected{sample("Q"), sample("X"), sample("A")};
    EXPECT_EQ(saved.rows, expected);
    EXPECT_EQ(TemplateFile::read(path()).rows, expected);

    // Another list that read the same P and Q adds its own "x".
    const QByteArray before = bytesOf(path());
    saved = TemplateFile::save(path(), {sample("P"), sample("Q")}, {sample("P"), sample("Q"), sample("x")});
    EXPECT_EQ(saved.status, TemplateFile::SaveResult::NameTaken);
    EXPECT_EQ(saved.name, "x");
    EXPECT_EQ(saved.rows, expected);
    EXPECT_EQ(bytesOf(path()), before);

    // The file gone since the list read it: the list is written as it stands.
    ASSERT_TRUE(QFile::remove(path()));
    saved = TemplateFile::save(path(), {sample("P")}, {sample("P"), sample("B")});
    ASSERT_EQ(saved.status, TemplateFile::SaveResult::Saved);
    EXPECT_EQ(TemplateFile::read(path()).rows, (TemplateRows{sample("P"), sample("B")}));
}

TEST_F(TemplateFileOnDisk, TheLockKeepsOutOtherHoldersAndDiesWithItsHolder)
{
    ASSERT_TRUE(TemplateFile::write(path(), {sample("P")}));
    const QByteArray before = bytesOf(path());
    const QByteArray lockName = QFile::encodeName(TemplateFile::lockPath(path()));
    using std::chrono::milliseconds;

    // A lock of ours, and a save that meets it: nothing changes, the message
    // names the file.
    {
        const TemplateFile::Lock held(path());
        ASSERT_TRUE(held.held()) << held.error().toStdString();
        const TemplateFile::Lock second(path(), milliseconds(0));
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.error().contains(path())) << second.error().toStdString();
        const auto saved = TemplateFile::save(path(), {sample("P")}, {sample("P"), sample("A")}, 1, milliseconds(0));
        EXPECT_EQ(saved.status, TemplateFile::SaveResult::Failed);
        EXPECT_TRUE(saved.message.startsWith(QStringLiteral("設定を保存できませんでした。")));
        EXPECT_TRUE(saved.message.contains(path())) << saved.message.toStdString();
        EXPECT_EQ(bytesOf(path()), before);
    }
    EXPECT_TRUE(TemplateFile::Lock(path(), milliseconds(0)).held());

    // Another process holds the lock and is killed: the lock goes with it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(lockName.constData(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(1);
        (void)!write(ready[1], "x", 1);
        for (;;)
            pause();
    }
    struct Reaper {  // no child left behind when an assertion ends the test
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{child};
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    EXPECT_FALSE(TemplateFile::Lock(path(), milliseconds(0)).held());
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    reaper.pid = 0;
    EXPECT_TRUE(TemplateFile::Lock(path(), milliseconds(0)).held());
    const auto saved = TemplateFile::save(path(), {sample("P")}, {sample("P"), sample("A")}, 1, milliseconds(0));
    EXPECT_EQ(saved.status, TemplateFile::SaveResult::Saved);
}

}  // namespace
