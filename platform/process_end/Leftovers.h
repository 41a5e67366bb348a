#pragma once
// What holds the customer's material only while the program runs: the
// folders of converted EPS files, Ghostscript's scratch folders, a partial
// output file, and the Ghostscript process that writes into them. Each is
// listed from its making until its owner removes it, so that it also goes on
// the ways out where no owner is torn down:
//
// - exit(), as Qt calls it when the X server goes away: the first listing
//   installs an exit handler that removes whatever is still listed;
// - a stop signal in quillora-run, whose watcher calls removeAll().
//
// A process killed by SIGKILL, or one that crashes, can do nothing and
// leaves them (the README says so).
//
// Plain POSIX below, so that the exit handler needs nothing that may already
// be torn down; safe to use from any thread.

#include <string>
#include <sys/types.h>

namespace quillora::leftovers {

// One listed folder, file or process, taken off the list when it is
// destroyed. It does not remove anything itself: the owner does, as before.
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

// Kills the listed processes and waits until they are gone, then removes the
// listed files and folders with all they hold, and empties the list.
void removeAll();

// Stops for good the step that gives a finished file its final name, then
// does removeAll(): from then on no file appears under a final name, and
// what is half written goes. For a process that is being stopped while its
// work goes on in another thread.
void stopNamingAndRemoveAll();

// Held around the step that gives a finished file its final name (a link or
// rename): once stopNamingAndRemoveAll() has begun, it waits for good, and
// the process ends without the name.
class NamingStep {
public:
    NamingStep();
    ~NamingStep();
    NamingStep(const NamingStep&) = delete;
    NamingStep& operator=(const NamingStep&) = delete;
};

}  // namespace quillora::leftovers
