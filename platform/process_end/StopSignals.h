#pragma once
// The signals that ask a program to stop: SIGTERM and SIGHUP (what a session
// manager sends at logout) and SIGINT (Ctrl+C). The handler only counts them
// and makes descriptors readable; the program ends in its own time, through
// its event loop, or through a watcher thread that stops it (stopAt).

#include "platform/process_end/Leftovers.h"

namespace quillora::stop_signals {

// Installs the handler for the three signals, except one that the process
// was started with ignored (nohup's SIGHUP, a background job's SIGINT),
// which stays ignored. Call it once, early in main(). Without stopAt(), a
// second signal ends the process at once, with 128 + its number.
// SIGPIPE no longer ends the process either: a write to a pipe whose reader
// has gone fails (EPIPE), and the line is dropped.
void install();

// The descriptor that becomes readable when the first signal has come
// (-1 before install()).
int descriptor();

// The number of the first signal that came, 0 while none has.
int received();

// How long a stop that does nothing (leftovers::Unless) gives the work to
// end the process by itself before it ends it all the same.
inline constexpr int kGraceMilliseconds = 750;

// Installs the handler and a thread that stops the process at the `nth`
// stop signal: leftovers::stopNow(), with `unless` and `announcement` (a
// line for stderr, or null) planned through leftovers::planStop. The stop
// counts from the moment the nth signal arrives: a step that comes before
// the thread runs the stop itself. Signals after the nth change nothing:
// the stop takes milliseconds, and the process ends right after it. Call it
// once, before anything is listed.
void stopAt(int nth, leftovers::Unless unless, const char* announcement);

// The exit status for a process that ends on `signal`: 128 + its number.
inline int exitStatus(int signal) { return 128 + signal; }

// A seam for tests of the handler's own order.
namespace seam {
// Called in the signal's handler once the stop's status is recorded and
// before the signal is counted; it must be safe in a signal handler.
using SignalHook = void (*)(int signal);
void setSignalHook(SignalHook hook);
}  // namespace seam

}  // namespace quillora::stop_signals
