#include "platform/process_end/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quillora::stop_signals {
namespace {

std::atomic<int> first{0};
int pipeEnds[2] = {-1, -1};

// Only what is safe in a signal handler: an atomic, write() and _exit().
void onSignal(int signal)
{
    int none = 0;
    if (!first.compare_exchange_strong(none, signal))
        ::_exit(exitStatus(signal));
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void install()
{
    if (pipeEnds[0] >= 0)
        return;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored by whoever started the process stays ignored:
        // nohup's SIGHUP, the shell's SIGINT for a job in the background.
        struct sigaction inherited {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int descriptor() { return pipeEnds[0]; }

int received() { return first.load(); }

int wait()
{
    pollfd p{pipeEnds[0], POLLIN, 0};
    while (received() == 0) {
        if (::poll(&p, 1, -1) < 0 && errno != EINTR)
            ::pause();
    }
    return received();
}

}  // namespace quillora::stop_signals
