#pragma once
// What holds the customer's material only while the program runs: the
// folders of converted EPS files, Ghostscript's scratch folders, a partial
// output file, and the Ghostscript process that writes into them. Each is
// listed from its making until its owner removes it, so that it also goes on
// the ways out where no owner is torn down:
//
// - exit(), as Qt calls it when the X server goes away: the first listing
//   installs an exit handler that removes whatever this process listed;
// - a stop signal, whose stop (stopNow) removes it while the work may still
//   be going on in another thread (quillora-run at the first signal, the
//   program at the second).
//
// One lock orders the stop against every step that makes, lists, renames or
// names such a thing (Step), so that each step happens wholly before the
// stop, and is then removed by it, or not at all.
//
// A process killed by SIGKILL, or one that crashes, can do nothing itself:
// the system ends its Ghostscript (which asks for that when it starts), and
// the next start of either program removes its temporary folders
// (TemporaryFolder::removeAbandoned).
//
// Plain POSIX below, so that the exit handler needs nothing that may already
// be torn down; safe to use from any thread.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace quillora::leftovers {

// One listed folder, file or process, taken off the list when it is
// destroyed. It does not remove anything itself: the owner does, as before.
// Whatever is listed once the process is leaving through exit() (after its
// handler has removed the rest) is removed, or ended, at once instead.
class Listed {
public:
    // A folder, removed with all it holds.
    static Listed folder(const std::string& path);
    // A file.
    static Listed file(const std::string& path);
    // A child process, killed (and waited for) before anything is removed,
    // so that it cannot write into a folder while the folder goes. Nothing
    // is listed when the process is already gone.
    static Listed process(pid_t pid);

    Listed() = default;
    ~Listed();
    Listed(Listed&& other) noexcept;
    Listed& operator=(Listed&& other) noexcept;
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;

    // Off the list now (a folder given up by its owner).
    void release();

private:
    explicit Listed(unsigned long id) : id_(id) {}
    unsigned long id_ = 0;
};

// One step that makes, lists, renames or names something: a temporary folder
// or partial file made and listed, Ghostscript started and listed, a
// converted file renamed into its folder, a finished file given its final
// name. It holds the list's one lock from its construction to its end:
//
// - while a stop is under way, the construction waits, for good: that stop
//   ends the process, and the step never happens;
// - where the stop's signal has arrived and the stop has not yet begun, the
//   construction runs the stop itself (see stopArrived), and the step never
//   happens either;
// - once the process is leaving through exit(), whose handler has removed
//   what was listed, allowed() is false, and the step must not happen.
//
// `name` names the step for the test seam below; it must outlive the step.
class Step {
public:
    explicit Step(const char* name);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    bool allowed() const { return allowed_; }
    // What the step makes is there, not yet listed: the moment a stop must
    // not come between (the seam below is told).
    void made() const;
    // The step gave a finished file its final name (see Unless).
    void named();

private:
    const char* name_;
    bool allowed_ = false;
};

// Kills the processes this process listed and waits until they are gone,
// then removes its listed files and folders with all they hold, and takes
// them off the list. Entries a parent process listed before a fork are left
// alone: they are the parent's.
void removeAll();

// When the stop does nothing.
enum class Unless {
    // When the process is already leaving through exit().
    Leaving,
    // Also once a finished file has been given its final name: the work is
    // then done, and it ends as it would have (quillora-run, whose one file
    // decides its outcome).
    LeavingOrNamed,
};

// The stop that a stop signal asks for: when it does nothing (`unless`), and
// the line it writes to stderr before it ends the process (none when null;
// it must outlive the process). Set once, before the signal's handler is
// installed (stop_signals::stopAt).
void planStop(Unless unless, const char* announcement);

// The signal that asks for the planned stop has arrived, and the process is
// to end with `status` (128 + the first signal's number). Only stores it, so
// it is safe in a signal handler. From then on the stop comes first: the
// thread that watches for the signal runs it (stopNow), and so does any step
// that takes the lock before that thread does. A failure that the signal
// itself caused (a Ghostscript ended by the same Ctrl+C) is never the
// process's last word.
void stopArrived(int status);

// Whether a stop signal has arrived, whatever the stop then does.
bool stopSignalled();

// Whether the process is being stopped: a stop has begun, or its signal has
// arrived and it will go ahead. Nothing the work still says is then true of
// its outcome: the stop's own word is the last.
bool stopping();

// The planned stop, in the thread that watches for its signal, once the
// signal has arrived. Under the one lock, kept from then on so that no step
// happens any more: kills every listed process and waits for it, removes
// until nothing listed is left, writes its line where that does not wait
// and ends the process with the status stopArrived() was given.
//
// Where the stop does nothing (`unless`), the work ends the process as it
// would have. Should it not within `grace` (it waits to write to a pipe that
// nobody reads, say), the process is ended here all the same: what is listed
// is removed, and the status is 0 where a finished file has its name and the
// stop let the work finish for that reason, else the stop's.
[[noreturn]] void stopNow(int graceMilliseconds);

// Writes `text` to `fd` as far as that is possible without waiting: to a
// pipe through a description of its own that does not wait, so that the
// description it shares with others is left as it is, or, where the pipe
// may not be opened again (another user's), on the shared descriptor with
// a write that does not wait for room. Returns whether all of it was
// written; what could not be is dropped.
bool writeAtOnce(int fd, const char* text, std::size_t length);

// The end of a process whose work is done: removes what is listed and ends
// the process at once with `status` (buffered output written), unless a
// stop has begun or its signal has arrived, which then ends the process
// itself.
[[noreturn]] void end(int status);

// A seam for tests that deliver a stop signal at a named moment.
namespace seam {
enum class Moment { Before, Made, After };
// Called in the step's thread with the step's name: just before it takes
// the lock, when it has made its thing (under the lock), and after it has
// let the lock go.
using StepHook = void (*)(const char* step, Moment moment);
// Called in the stopping thread: "begin" in the thread that watches for the
// signal, before it takes the lock; then, under the lock, "processes ended"
// before anything is removed, "removed" once everything is, "declined" when
// the stop does nothing.
using StopHook = void (*)(const char* event);
void setHooks(StepHook step, StopHook stop);
}  // namespace seam

}  // namespace quillora::leftovers
