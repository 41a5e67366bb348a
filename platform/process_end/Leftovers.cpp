#include "platform/process_end/Leftovers.h"

#include <cerrno>
#include <csignal>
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
    int pidfd = -1;  // a process, held by its descriptor so that a reused pid is never hit
};

struct Registry {
    std::mutex lock;
    std::vector<Entry> entries;
    unsigned long nextId = 1;
    bool exitHandlerInstalled = false;
    std::mutex naming;
};

// Never destroyed: the exit handler and other threads may still use it while
// the program's static objects go.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

void onExit() { removeAll(); }

unsigned long add(Entry entry)
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.lock);
    if (!r.exitHandlerInstalled)
        r.exitHandlerInstalled = std::atexit(onExit) == 0;
    entry.id = r.nextId++;
    r.entries.push_back(std::move(entry));
    return r.entries.back().id;
}

void drop(unsigned long id)
{
    if (id == 0)
        return;
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.lock);
    for (auto it = r.entries.begin(); it != r.entries.end(); ++it) {
        if (it->id == id) {
            if (it->pidfd >= 0)
                ::close(it->pidfd);
            r.entries.erase(it);
            return;
        }
    }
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

void removeAll()
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.lock);
    // The writers first, so that nothing is written into a folder while it goes.
    for (Entry& e : r.entries)
        if (e.kind == Kind::Process)
            endProcess(e.pidfd);
    for (const Kind kind : {Kind::File, Kind::Folder}) {
        for (const Entry& e : r.entries) {
            if (e.kind != kind)
                continue;
            std::error_code ignored;
            std::filesystem::remove_all(e.path, ignored);
        }
    }
    r.entries.clear();
}

void stopNamingAndRemoveAll()
{
    // Taken and never given back: the process is on its way out.
    registry().naming.lock();
    removeAll();
}

NamingStep::NamingStep() { registry().naming.lock(); }

NamingStep::~NamingStep() { registry().naming.unlock(); }

}  // namespace quillora::leftovers
