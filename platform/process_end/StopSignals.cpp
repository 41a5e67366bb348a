#include "platform/process_end/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace quillora::stop_signals {
namespace {

std::atomic<int> first{0};
std::atomic<int> arrived{0};  // numbers each signal as its handler begins
std::atomic<int> counted{0};  // signals whose handler has done its part: what the watcher counts
std::atomic<bool> watched{false};
std::atomic<seam::SignalHook> signalHook{nullptr};
int stopAtSignal = 0;         // the signal that is the stop (stopAt's nth), 0 without a watcher
int pipeEnds[2] = {-1, -1};   // the first signal, for the event loop
int watchEnds[2] = {-1, -1};  // every signal, for the watcher

void poke(int fd, int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

// Only what is safe in a signal handler: atomics, write() and _exit().
void onSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    const bool isFirst = first.compare_exchange_strong(none, signal);
    const int nth = arrived.fetch_add(1) + 1;
    if (!isFirst && !watched.load())
        ::_exit(exitStatus(signal));
    // The stop counts from here, before its watcher wakes up: its status is
    // recorded before the signal is counted, so that a watcher woken by
    // another signal meanwhile never runs a stop without it.
    if (watched.load() && nth == stopAtSignal)
        leftovers::stopArrived(exitStatus(first.load()));
    if (const seam::SignalHook hook = signalHook.load())
        hook(signal);
    counted.fetch_add(1);
    if (isFirst)
        poke(pipeEnds[1], signal);
    if (watched.load())
        poke(watchEnds[1], signal);
    errno = saved;
}

void drain(int fd)
{
    char bytes[16];
    while (::read(fd, bytes, sizeof bytes) > 0) {}
}

// A reader that has gone (`| head -n 1` once it has its line, a closed
// terminal window) is no reason to end: a write to it fails with EPIPE and
// is dropped, as any line nobody can read is, and the work goes on to its
// own end. A handler that does nothing rather than SIG_IGN, so that the
// programs this one starts get the default back when they start.
void notedOnly(int) {}

void keepOnWithoutAReader()
{
    struct sigaction inherited {};
    if (::sigaction(SIGPIPE, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
        return;  // ignored by whoever started it: the same, and so it stays
    struct sigaction action {};
    action.sa_handler = notedOnly;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void install()
{
    if (pipeEnds[0] >= 0)
        return;
    keepOnWithoutAReader();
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

void stopAt(int nth, leftovers::Unless unless, const char* announcement)
{
    if (watchEnds[0] >= 0 || ::pipe2(watchEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        install();
        return;
    }
    // Planned and watched before the handler is there, so that no signal
    // finds the handler without its stop.
    leftovers::planStop(unless, announcement);
    stopAtSignal = nth;
    watched = true;
    install();
    std::thread([nth] {
        pollfd p{watchEnds[0], POLLIN, 0};
        while (counted.load() < nth || !leftovers::stopSignalled()) {
            ::poll(&p, 1, -1);
            drain(watchEnds[0]);
        }
        leftovers::stopNow(kGraceMilliseconds);
    }).detach();
}

void seam::setSignalHook(SignalHook hook) { signalHook = hook; }

}  // namespace quillora::stop_signals
