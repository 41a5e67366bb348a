// The stop signals and the list of what must not outlive the process.

#include "platform/process_end/Leftovers.h"
#include "platform/process_end/StopSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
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
                char byte = 0;
                if (stop_signals::received() != signal || ::read(stop_signals::descriptor(), &byte, 1) != 1)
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

// The stop's status is recorded before its signal counts. The handler of
// the first signal is held here between the two, while a second signal wakes
// the thread that watches for the stop: the stop it runs ends the process
// with the first signal's status, never with 0 and its line.
TEST(StopSignalsDeathTest, TheStopsStatusIsRecordedBeforeItsSignalCounts)
{
    EXPECT_EXIT(
        {
            for (const int signal : {SIGTERM, SIGHUP})
                std::signal(signal, SIG_DFL);
            stop_signals::seam::setSignalHook([](int signal) {
                if (signal != SIGTERM)
                    return;
                ::kill(::getpid(), SIGHUP);
                const timespec held{0, 300'000'000};
                ::nanosleep(&held, nullptr);
            });
            stop_signals::stopAt(1, leftovers::Unless::Leaving, "stopped\n");
            ::raise(SIGTERM);
            for (;;)
                ::pause();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "stopped");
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

// Held until the stop has removed everything, or has declined to.
std::atomic<bool> removed{false};
std::atomic<bool> declined{false};

// Once it has, the stop holds the process the time a step that were not
// held would need to show itself.
void noteRemoved(const char* event)
{
    if (std::strcmp(event, "declined") == 0)
        declined = true;
    if (std::strcmp(event, "removed") == 0) {
        removed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

void waitUntilRemoved()
{
    while (!removed)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A second signal while the stop removes does not cut the removal short:
// the process ends right after it, with the first signal's status.
TEST_F(Leftovers, ASecondSignalDuringTheStopEndsTheProcessOnlyOnceAllIsRemoved)
{
    const fs::path converted = root / "converted";
    EXPECT_EXIT(
        {
            for (const int signal : {SIGTERM, SIGINT})
                std::signal(signal, SIG_DFL);
            leftovers::seam::setHooks(nullptr, [](const char* event) {
                if (std::strcmp(event, "processes ended") == 0)
                    ::raise(SIGINT);
            });
            stop_signals::stopAt(1, leftovers::Unless::Leaving, "stopped\n");
            fs::create_directories(converted / "deeper");
            const leftovers::Listed listed = leftovers::Listed::folder(converted.string());
            ::raise(SIGTERM);
            for (;;)
                ::pause();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "stopped");
    EXPECT_FALSE(fs::exists(converted));
}

// A step the signal finds just before it waits for good: the stop that has
// begun ends the process, and what the step would have made is never made.
// Once a file has its name, a stop that lets the named work finish does
// nothing, and the process ends as its work does.
TEST_F(Leftovers, AStepNeverHappensOnceTheStopHasBegunAndANamedFileLetsTheWorkEnd)
{
    const fs::path made = root / "made";
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            leftovers::seam::setHooks(
                [](const char*, leftovers::seam::Moment moment) {
                    if (moment == leftovers::seam::Moment::Before) {
                        ::raise(SIGTERM);
                        waitUntilRemoved();
                    }
                },
                noteRemoved);
            stop_signals::stopAt(1, leftovers::Unless::LeavingOrNamed, nullptr);
            const leftovers::Step step("temporary folder");
            fs::create_directories(made);
            std::_Exit(step.allowed() ? 3 : 4);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_FALSE(fs::exists(made));

    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            leftovers::seam::setHooks(nullptr, noteRemoved);
            stop_signals::stopAt(1, leftovers::Unless::LeavingOrNamed, nullptr);
            {
                leftovers::Step step("final name");
                step.named();
            }
            ::raise(SIGTERM);
            while (!declined)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

// Where the stop lets a named file's work end by itself, and the work cannot
// (it waits to write to a pipe that nobody reads), the stop ends the process
// all the same after a short grace: what is listed goes, and the status is
// the finished work's 0.
TEST_F(Leftovers, AStopThatLetsTheWorkEndEndsItAllTheSameWhenTheWorkIsStuck)
{
    const fs::path converted = root / "converted";
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            stop_signals::stopAt(1, leftovers::Unless::LeavingOrNamed, "stopped\n");
            fs::create_directories(converted);
            const leftovers::Listed listed = leftovers::Listed::folder(converted.string());
            {
                leftovers::Step step("final name");
                step.named();
            }
            int full[2];
            if (::pipe(full) != 0)
                std::_Exit(2);
            ::fcntl(full[1], F_SETFL, O_NONBLOCK);
            const char block[4096] = {};
            while (::write(full[1], block, sizeof block) > 0) {}
            ::fcntl(full[1], F_SETFL, 0);
            ::alarm(10);  // a stop that never ends the process fails the test
            ::raise(SIGTERM);
            [[maybe_unused]] const ssize_t n = ::write(full[1], block, sizeof block);  // waits for good
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_FALSE(fs::exists(converted));
}

// The exit handler, which a forked child inherits, removes what that child
// listed and nothing of its parent's.
TEST_F(Leftovers, TheExitHandlerRemovesOnlyWhatItsOwnProcessListed)
{
    const fs::path parents = root / "parents", childs = root / "childs";
    fs::create_directories(parents);
    const leftovers::Listed listed = leftovers::Listed::folder(parents.string());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fs::create_directories(childs);
        const leftovers::Listed own = leftovers::Listed::folder(childs.string());
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(parents));
    EXPECT_FALSE(fs::exists(childs));
}

// What is listed once the exit handler has run is removed at once, and no
// step happens any more: nothing would remove what it made.
TEST(LeftoversDeathTest, WhatComesAfterTheExitHandlerGoesAtOnce)
{
    // A process of its own, whose first listing installs the handler after
    // the late one below, so that the late one runs after it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!std::getenv("LEFTOVERS_LATE")) {
        std::string pattern = (fs::temp_directory_path() / "leftovers-late-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        ::setenv("LEFTOVERS_LATE", pattern.c_str(), 1);
    }
    const fs::path root = std::getenv("LEFTOVERS_LATE");
    EXPECT_EXIT(
        {
            std::atexit([] {
                const fs::path late = fs::path(std::getenv("LEFTOVERS_LATE")) / "late";
                fs::create_directories(late);
                const leftovers::Listed tooLate = leftovers::Listed::folder(late.string());
                const leftovers::Step step("temporary folder");
                if (step.allowed())
                    ::_exit(3);
            });
            fs::create_directories(root / "early");
            const leftovers::Listed early = leftovers::Listed::folder((root / "early").string());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(root / "early"));
    EXPECT_FALSE(fs::exists(root / "late"));
    fs::remove_all(root);
    ::unsetenv("LEFTOVERS_LATE");
}

}  // namespace
