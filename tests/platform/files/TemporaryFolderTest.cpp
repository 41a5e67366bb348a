// The program's temporary folders: held while their process lives, and what
// a process that was killed left is removed at the next start, whatever else
// the temporary folder holds.

#include "platform/files/TemporaryFolder.h"
#include "tests/support/OwnTmpdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillora;

namespace {

using quillora::testing::OwnTmpdir;

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void sweep() { TemporaryFolder::removeAbandoned({"quillora-eps-", "quillora-gs-"}); }

// A process of its own that makes a temporary folder with a file in it, and
// tells its path; it lives until it is killed.
class Maker {
public:
    explicit Maker(const char* prefix)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            const TemporaryFolder folder{QString::fromLatin1(prefix)};
            write(folder.path() + "/converted.pdf", "%PDF-1.7\n");
            const QByteArray path = QFile::encodeName(folder.path()) + '\n';
            [[maybe_unused]] const ssize_t n = ::write(ends[1], path.constData(), std::size_t(path.size()));
            for (;;)
                ::pause();
        }
        ::close(ends[1]);
        QByteArray path;
        char c = 0;
        while (::read(ends[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(ends[0]);
        path_ = QFile::decodeName(path);
    }
    ~Maker() { kill(); }
    Maker(const Maker&) = delete;
    Maker& operator=(const Maker&) = delete;

    const QString& path() const { return path_; }
    // SIGKILL, as a desktop's force quit: nothing of the process runs any more.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    QString path_;
};

}  // namespace

// Each entry of a temporary folder as a start finds it: only this user's
// folders of the program's naming that no process holds go, with what they
// hold; a folder still held (by another process or this one), another
// user's, anything named otherwise and what a link points to stay.
TEST(TemporaryFolder, AStartRemovesWhatKilledRunsLeftAndNothingElse)
{
    QTemporaryDir temp, elsewhere;
    OwnTmpdir own(temp.path());
    const QDir t(temp.path());

    Maker killedCache("quillora-eps-"), killedScratch("quillora-gs-"), living("quillora-eps-");
    ASSERT_FALSE(killedCache.path().isEmpty());
    ASSERT_FALSE(killedScratch.path().isEmpty());
    ASSERT_FALSE(living.path().isEmpty());
    killedCache.kill();
    killedScratch.kill();
    const TemporaryFolder mine(QStringLiteral("quillora-gs-"));
    ASSERT_TRUE(mine.made());

    // Named otherwise: another program's, or not of mkdtemp()'s making.
    for (const char* name : {"quillora-eps-test-Ab12Cd", "quillora-eps-Ab12C", "quillora-eps-Ab12Cd3",
                             "quillora-eps-Ab.2Cd", "other-Ab12Cd", "quillora-run-Ab12Cd"}) {
        ASSERT_TRUE(t.mkpath(QString::fromLatin1(name) + "/inside"));
    }
    ASSERT_TRUE(write(t.filePath("quillora-eps-File01"), "a file of that name"));
    ASSERT_TRUE(write(elsewhere.filePath("kept.txt"), "the customer's"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), t.filePath("quillora-gs-Link01")));
    const bool root = ::geteuid() == 0;
    if (root) {
        // Another user's, and held by nobody: not this user's to remove.
        ASSERT_TRUE(t.mkpath("quillora-eps-Other1/inside"));
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const char* path : {"quillora-eps-Other1", "quillora-eps-Other1/inside"})
            ASSERT_EQ(::chown(QFile::encodeName(t.filePath(path)).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    sweep();

    EXPECT_FALSE(QFileInfo::exists(killedCache.path()));
    EXPECT_FALSE(QFileInfo::exists(killedScratch.path()));
    EXPECT_TRUE(QFileInfo::exists(living.path() + "/converted.pdf"));
    EXPECT_TRUE(QFileInfo::exists(mine.path()));
    for (const char* name : {"quillora-eps-test-Ab12Cd", "quillora-eps-Ab12C", "quillora-eps-Ab12Cd3",
                             "quillora-eps-Ab.2Cd", "other-Ab12Cd", "quillora-run-Ab12Cd", "quillora-eps-File01"})
        EXPECT_TRUE(QFileInfo::exists(t.filePath(QString::fromLatin1(name)))) << name;
    EXPECT_TRUE(QFileInfo(t.filePath("quillora-gs-Link01")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("kept.txt")));
    if (root) {
        EXPECT_TRUE(QFileInfo::exists(t.filePath("quillora-eps-Other1/inside")));
    }

    // Once its process is gone, the living one's turn comes too.
    living.kill();
    sweep();
    EXPECT_FALSE(QFileInfo::exists(living.path()));
    if (!root)
        GTEST_SKIP() << "another user's folder needs the right to give a folder away (root, as in CI)";
}

// Folders are made and dropped while other starts clean up beside them, all
// at once: a folder in its first moments, made but not yet held, may be
// taken by a clean-up, and its maker then makes another. No maker ever loses
// a folder it holds, nor fails to get one.
TEST(TemporaryFolder, FoldersBeingMadeAreNeverTakenByACleanUpBesideThem)
{
    QTemporaryDir temp;
    OwnTmpdir own(temp.path());
    constexpr int kMakers = 3, kCleanUps = 3, kFolders = 300;
    std::vector<pid_t> makers, cleanUps;
    for (int m = 0; m < kMakers; ++m) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int lost = 0;
            for (int n = 0; n < kFolders; ++n) {
                const TemporaryFolder folder(QStringLiteral("quillora-eps-"));
                if (!folder.made() || !write(folder.path() + "/converted.pdf", "%PDF-1.7\n")) {
                    ++lost;
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                lost += QFileInfo::exists(folder.path() + "/converted.pdf") ? 0 : 1;
            }
            std::_Exit(lost == 0 ? 0 : 1);
        }
        makers.push_back(pid);
    }
    for (int c = 0; c < kCleanUps; ++c) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;)
                sweep();
        }
        cleanUps.push_back(pid);
    }
    for (const pid_t pid : makers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a maker lost a folder or could not make one";
    }
    for (const pid_t pid : cleanUps) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}
