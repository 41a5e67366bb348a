#pragma once
// A stop signal landing exactly at a named step, for the programs that tests
// start and then stop (quillora-run, the program with its EPS preview). The
// test names the moment in the environment:
//
//   QUILLORA_SEAM_AT       "<step>#<n>:<moment>": the nth time the process
//                          comes to the step (a leftovers::Step: "temporary
//                          folder", "partial file", "Ghostscript", "converted
//                          file", "final name", and "end", where the work
//                          ends the process), at one of its moments:
//                          "before" it takes the one lock, "made" when what
//                          it makes is there but not yet listed (and has had
//                          a moment to start its work), "after" it let the
//                          lock go;
//   QUILLORA_SEAM_SIGNALS  the signals sent to the process there, one after
//                          another ("15" or "15,2");
//   QUILLORA_SEAM_WAIT     "1": the step's thread then waits until the stop
//                          has removed everything (or declined), as a thread
//                          that the signal found just there would go on
//                          after it. At "made" the step holds the lock, which
//                          the stop needs: there it waits the time a stop
//                          that did not need it would take instead;
//   QUILLORA_SEAM_DURING   a signal sent by the stop itself once it has ended
//                          the listed processes, before it removes anything.
//
// Once the stop has removed everything, it holds the process a little before
// ending it: the time a step that were not held would need to show itself
// by leaving something behind. The outcome of a correct program never
// depends on it.

#include "platform/process_end/Leftovers.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

namespace quillora::testing {

namespace signal_seam {

inline std::string& step()
{
    static std::string s;
    return s;
}
inline int& occurrence()
{
    static int n = 0;
    return n;
}
inline leftovers::seam::Moment& moment()
{
    static leftovers::seam::Moment m = leftovers::seam::Moment::Before;
    return m;
}
inline QList<int>& toSend()
{
    static QList<int> s;
    return s;
}
inline bool& waits()
{
    static bool w = false;
    return w;
}
inline int& during()
{
    static int s = 0;
    return s;
}
inline std::atomic<bool>& stopDone()
{
    static std::atomic<bool> done{false};
    return done;
}

inline void onStep(const char* name, leftovers::seam::Moment at)
{
    static int seen = 0;
    if (at != moment() || step() != name || ++seen != occurrence())
        return;
    if (at == leftovers::seam::Moment::Made)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // what was made at work (Ghostscript)
    for (const int s : toSend())
        ::kill(::getpid(), s);
    if (!waits())
        return;
    if (at == leftovers::seam::Moment::Made) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stopDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

inline void onStop(const char* event)
{
    if (std::strcmp(event, "processes ended") == 0 && during() != 0)
        ::kill(::getpid(), during());
    if (std::strcmp(event, "declined") == 0)
        stopDone() = true;
    if (std::strcmp(event, "removed") == 0) {
        stopDone() = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

}  // namespace signal_seam

// Sets the seam the environment names; nothing when it names none.
inline void setSignalSeamFromEnvironment()
{
    using namespace signal_seam;
    const QByteArray at = qgetenv("QUILLORA_SEAM_AT");
    const qsizetype hash = at.lastIndexOf('#'), colon = at.lastIndexOf(':');
    if (hash < 0 || colon < hash)
        return;
    step() = at.left(hash).toStdString();
    occurrence() = at.mid(hash + 1, colon - hash - 1).toInt();
    const QByteArray when = at.mid(colon + 1);
    moment() = when == "after"  ? leftovers::seam::Moment::After
               : when == "made" ? leftovers::seam::Moment::Made
                                : leftovers::seam::Moment::Before;
    for (const QByteArray& s : qgetenv("QUILLORA_SEAM_SIGNALS").split(','))
        if (s.toInt() > 0)
            toSend().append(s.toInt());
    waits() = qgetenv("QUILLORA_SEAM_WAIT") == "1";
    during() = qgetenv("QUILLORA_SEAM_DURING").toInt();
    leftovers::seam::setHooks(onStep, onStop);
}

}  // namespace quillora::testing
