#include "platform/process_end/Leftovers.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <sys/syscall.h>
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
    bool leaving = false;  // the exit handler has run
    bool named = false;    // a finished file has its final name
    std::atomic<bool> stopping{false};
};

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

bool stopping() { return registry().stopping.load(); }

bool stop(Unless unless)
{
    Registry& r = registry();
    r.lock.lock();
    if (r.leaving || (unless == Unless::LeavingOrNamed && r.named)) {
        tell("declined");
        r.lock.unlock();
        return false;
    }
    // From here on the lock is never given back: every step waits for good,
    // and the caller ends the process.
    r.stopping = true;
    sweep(r, true);
    return true;
}

void end(int status)
{
    // Before the lock, so that output nobody reads cannot hold up a stop.
    std::fflush(nullptr);
    // The process's last step: while a stop is under way it waits for good,
    // and the stop ends the process with its own status.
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
