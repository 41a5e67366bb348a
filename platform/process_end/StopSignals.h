#pragma once
// The signals that ask a program to stop: SIGTERM and SIGHUP (what a session
// manager sends at logout) and SIGINT (Ctrl+C). The handler only notes the
// first one and makes a descriptor readable; the program ends in its own
// time, through its event loop or a watcher thread, and removes what it must.
// A second one while it does ends the process at once, with 128 + its number.

namespace quillora::stop_signals {

// Installs the handler for the three signals, except one that the process
// was started with ignored (nohup's SIGHUP, a background job's SIGINT),
// which stays ignored. Call it once, early in main().
void install();

// The descriptor that becomes readable when the first signal has come
// (-1 before install()).
int descriptor();

// The number of the first signal that came, 0 while none has.
int received();

// Blocks until the first signal has come and returns its number.
int wait();

// The exit status for a process that ends on `signal`: 128 + its number.
inline int exitStatus(int signal) { return 128 + signal; }

}  // namespace quillora::stop_signals
