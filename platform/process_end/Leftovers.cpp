#include "platform/process_end/Leftovers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillora::leftovers {
namespace {

enum class Kind { Folder, File, Process };

struct Entry {
    unsigned long id;
    Kind kind;
    std::string path;
    int pidfd = -1;   // a process, held by its descriptor so that a reused pid is never hit
    pid_t owner = 0;  // the process that listed it: a child after fork() leaves it alone
};

struct Registry {
    // The one lock. Recursive, so that a step can list and unlist what it
    // makes; a stop takes it for good.
    std::recursive_mutex lock;
    std::vector<Entry> entries;
    unsigned long nextId = 1;
    bool exitHandlerInstalled = false;
    std::atomic<bool> leaving{false};  // the exit handler has run
    std::atomic<bool> named{false};    // a finished file has its final name
    std::atomic<bool> stopping{false};
};

// The stop a signal asks for, planned before the signal's handler exists:
// its status is only ever set by that handler, so a status means a plan.
struct Plan {
    Unless unless = Unless::Leaving;
    const char* announcement = nullptr;
    std::atomic<int> status{0};  // 0 until the stop's signal has arrived
};
Plan plan;

std::atomic<seam::StepHook> stepHook{nullptr};
std::atomic<seam::StopHook> stopHook{nullptr};

// Never destroyed: the exit handler and other threads may still use it while
// the program's static objects go.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

void tell(const char* event)
{
    if (const seam::StopHook hook = stopHook.load())
        hook(event);
}

void endProcess(int pidfd)
{
#if defined(SYS_pidfd_send_signal)
    if (::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0) {
        // Readable once the process has ended; it is not reaped here, that
        // stays with its owner.
        pollfd p{pidfd, POLLIN, 0};
        while (::poll(&p, 1, 5000) < 0 && errno == EINTR) {}
    }
#endif
    ::close(pidfd);
}

// Removes `path` with all it holds, again while anything of it is left.
// Nothing can be added to it meanwhile: its writers are ended and every
// step waits for the lock this runs under.
void removePath(const std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored)))
            return;
    }
}

// Under the lock: the writers first, so that nothing is written into a
// folder while it goes, then the files and folders.
void sweep(Registry& r, bool telling)
{
    const pid_t self = ::getpid();
    for (Entry& e : r.entries) {
        if (e.owner == self && e.kind == Kind::Process) {
            endProcess(e.pidfd);
            e.pidfd = -1;
        }
    }
    if (telling)
        tell("processes ended");
    for (const Kind kind : {Kind::File, Kind::Folder})
        for (const Entry& e : r.entries)
            if (e.owner == self && e.kind == kind)
                removePath(e.path);
    std::erase_if(r.entries, [self](const Entry& e) { return e.owner == self; });
    if (telling)
        tell("removed");
}

// Whether the planned stop does nothing, as things stand.
bool declines(const Registry& r) { return r.leaving || (plan.unless == Unless::LeavingOrNamed && r.named); }

// The stop, under the lock, which it keeps for good: nothing that can wait
// for anybody else happens from here on.
[[noreturn]] void runStop(Registry& r)
{
    r.stopping = true;
    sweep(r, true);
    if (plan.announcement) {
        // A reader that has gone is no reason to end otherwise.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        writeAtOnce(STDERR_FILENO, plan.announcement, std::char_traits<char>::length(plan.announcement));
    }
    std::_Exit(plan.status.load());
}

void onExit();

unsigned long add(Entry entry)
{
    Registry& r = registry();
    const std::lock_guard<std::recursive_mutex> hold(r.lock);
    if (r.leaving) {
        // Nobody would remove it any more.
        if (entry.kind == Kind::Process)
            endProcess(entry.pidfd);
        else
            removePath(entry.path);
        return 0;
    }
    if (!r.exitHandlerInstalled)
        r.exitHandlerInstalled = std::atexit(onExit) == 0;
    entry.id = r.nextId++;
    entry.owner = ::getpid();
    r.entries.push_back(std::move(entry));
    return r.entries.back().id;
}

void drop(unsigned long id)
{
    if (id == 0)
        return;
    Registry& r = registry();
    const std::lock_guard<std::recursive_mutex> hold(r.lock);
    for (auto it = r.entries.begin(); it != r.entries.end(); ++it) {
        if (it->id == id) {
            if (it->pidfd >= 0)
                ::close(it->pidfd);
            r.entries.erase(it);
            return;
        }
    }
}

}  // namespace

Listed Listed::folder(const std::string& path) { return Listed(add({0, Kind::Folder, path})); }

Listed Listed::file(const std::string& path) { return Listed(add({0, Kind::File, path})); }

Listed Listed::process(pid_t pid)
{
#if defined(SYS_pidfd_open)
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0)
        return Listed(add({0, Kind::Process, {}, fd}));
#endif
    (void)pid;
    return {};
}

Listed::~Listed() { drop(id_); }

Listed::Listed(Listed&& other) noexcept : id_(other.id_) { other.id_ = 0; }

Listed& Listed::operator=(Listed&& other) noexcept
{
    if (this != &other) {
        drop(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Listed::release()
{
    drop(id_);
    id_ = 0;
}

Step::Step(const char* name) : name_(name)
{
    if (const seam::StepHook hook = stepHook.load())
        hook(name_, seam::Moment::Before);
    Registry& r = registry();
    r.lock.lock();
    allowed_ = !r.leaving;
    // A stop whose signal has arrived comes first, whichever thread takes
    // the lock first: the step does not happen.
    if (stopSignalled() && !declines(r))
        runStop(r);
}

Step::~Step()
{
    registry().lock.unlock();
    if (const seam::StepHook hook = stepHook.load())
        hook(name_, seam::Moment::After);
}

void Step::made() const
{
    if (const seam::StepHook hook = stepHook.load())
        hook(name_, seam::Moment::Made);
}

void Step::named() { registry().named = true; }

void removeAll()
{
    Registry& r = registry();
    const std::lock_guard<std::recursive_mutex> hold(r.lock);
    sweep(r, false);
}

namespace {

// The exit handler: what is listed goes, and from then on nothing is
// listed or made any more.
void onExit()
{
    Registry& r = registry();
    const std::lock_guard<std::recursive_mutex> hold(r.lock);
    removeAll();
    r.leaving = true;
}

}  // namespace

void planStop(Unless unless, const char* announcement)
{
    plan.unless = unless;
    plan.announcement = announcement;
}

void stopArrived(int status)
{
    int none = 0;
    plan.status.compare_exchange_strong(none, status);
}

bool stopSignalled() { return plan.status.load() != 0; }

bool stopping()
{
    const Registry& r = registry();
    return r.stopping || (stopSignalled() && !declines(r));
}

void stopNow(int graceMilliseconds)
{
    tell("begin");
    Registry& r = registry();
    r.lock.lock();
    if (!declines(r))
        runStop(r);
    tell("declined");
    r.lock.unlock();
    // The work ends the process, as it would have, in a few milliseconds;
    // unless it is held up, for as long as nobody reads its output.
    std::this_thread::sleep_for(std::chrono::milliseconds(graceMilliseconds));
    r.lock.lock();
    r.stopping = true;
    sweep(r, false);
    std::_Exit(plan.unless == Unless::LeavingOrNamed && r.named ? 0 : plan.status.load());
}

namespace {

// Writes to `fd`, a pipe, as far as it takes at once, on the descriptor as
// it is shared, without waiting for room and without changing how it waits
// for anybody else.
bool writeWithoutWaiting(int fd, const char* text, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        iovec piece{const_cast<char*>(text + done), length - done};
        ssize_t n = ::pwritev2(fd, &piece, 1, -1, RWF_NOWAIT);
        if (n < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS)) {
            // A system that cannot be asked that of a pipe: where there is
            // room, one write of at most PIPE_BUF bytes, which a pipe with
            // room takes whole.
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 0) != 1 || (p.revents & (POLLERR | POLLHUP)) || !(p.revents & POLLOUT))
                break;
            n = ::write(fd, text + done, std::min<std::size_t>(length - done, PIPE_BUF));
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done == length;
}

}  // namespace

bool writeAtOnce(int fd, const char* text, std::size_t length)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (S_ISSOCK(st.st_mode))
        return ::send(fd, text, length, MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(length);
    int out = fd;
    int own = -1;
    if (S_ISFIFO(st.st_mode)) {
        // O_NONBLOCK set on the descriptor itself would hold for everybody
        // who shares it (the parent's end of the pipe, a shell's terminal).
        // A description of its own for the same pipe does not: opened with
        // O_NONBLOCK, a write to a full pipe fails at once. Without a reader
        // it cannot be opened (ENXIO), and nothing is written.
        char path[40];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        own = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // The pipe may not be opened again where it belongs to another user
        // (a parent running as root that started this program under another
        // account): then the descriptor as it is.
        if (own < 0)
            return errno != ENXIO && writeWithoutWaiting(fd, text, length);
        out = own;
    } else {
        // A terminal or a file waits only for the device: write what it
        // takes now.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) != 1 || !(p.revents & POLLOUT))
            return false;
    }
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(out, text + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    if (own >= 0)
        ::close(own);
    return done == length;
}

void end(int status)
{
    // Before the lock, so that output nobody reads cannot hold up a stop.
    std::fflush(nullptr);
    // The process's last step: while a stop is under way it waits for good,
    // and where the stop's signal has arrived it runs the stop; either ends
    // the process with the stop's status.
    const Step step("end");
    sweep(registry(), false);
    std::_Exit(status);
}

void seam::setHooks(StepHook step, StopHook stop)
{
    stepHook = step;
    stopHook = stop;
}

}  // namespace quillora::leftovers
