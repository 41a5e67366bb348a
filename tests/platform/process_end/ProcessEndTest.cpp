// The stop signals and the list of what must not outlive the process.

#include "platform/process_end/Leftovers.h"
#include "platform/process_end/StopSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillora;
namespace fs = std::filesystem;

namespace {

// The first signal is only noted, so that the process can end in its own
// time; a second while it does so ends it at once.
TEST(StopSignalsDeathTest, TheFirstIsNotedTheSecondEndsAtOnce)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_DFL);  // as a program is started from a terminal
                stop_signals::install();
                ::raise(signal);
                if (stop_signals::received() != signal || stop_signals::wait() != signal)
                    std::_Exit(2);
                ::raise(signal);
                std::_Exit(3);  // not reached
            },
            ::testing::ExitedWithCode(128 + signal), "");
    }
}

// nohup starts a program with SIGHUP ignored, a shell its background jobs
// with SIGINT ignored: the program does not take those signals back.
TEST(StopSignalsDeathTest, ASignalIgnoredFromTheStartStaysIgnored)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_IGN);
                stop_signals::install();
                ::raise(signal);
                std::_Exit(stop_signals::received() == 0 ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

class Leftovers : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "leftovers-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
};

// A process that keeps making files in a listed folder is ended before the
// folder goes, so that the folder stays gone; what its owner took off the
// list is left to the owner.
TEST_F(Leftovers, RemoveAllEndsTheWriterFirstAndLeavesWhatIsNoLongerListed)
{
    const fs::path listed = root / "converted", given = root / "given-up", file = root / "part";
    fs::create_directories(listed / "deeper");
    fs::create_directories(given);
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a failed test
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (unsigned n = 0; std::chrono::steady_clock::now() < until; ++n) {
            ::mkdir(listed.c_str(), 0700);
            if (std::FILE* f = std::fopen((listed / std::to_string(n % 64)).c_str(), "w"))
                std::fclose(f);
        }
        std::_Exit(0);
    }
    {
        leftovers::Listed folder = leftovers::Listed::folder(listed.string());
        leftovers::Listed part = leftovers::Listed::file(file.string());
        leftovers::Listed process = leftovers::Listed::process(writer);
        leftovers::Listed released = leftovers::Listed::folder(given.string());
        released.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer at work

        leftovers::removeAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(fs::exists(listed));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(fs::exists(given));
    }
    int status = 0;
    const bool ended = ::waitpid(writer, &status, WNOHANG) == writer;
    if (!ended) {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, &status, 0);
    }
    EXPECT_TRUE(ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace
