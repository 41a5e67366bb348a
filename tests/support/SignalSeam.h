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
//                          the listed processes, before it removes anything;
//   QUILLORA_SEAM_GROUP    "1": the signals go to the program's whole process
//                          group, as Ctrl+C in a terminal sends them (the
//                          program leads a group of its own, so that nothing
//                          outside it is hit);
//   QUILLORA_SEAM_CHILDREN "1": the signals go to every process the program
//                          started too (Ghostscript, which runs in a group of
//                          its own), as a service manager that stops a
//                          service sends them to all of its processes;
//   QUILLORA_SEAM_STOP_AFTER a step: the thread that watches for the signal
//                          begins its stop only once the work has come to
//                          that step ("before" it), as a watcher that the
//                          machine was slow to wake would.
//
// Once the stop has removed everything, it holds the process a little before
// ending it: the time a step that were not held would need to show itself
// by leaving something behind. The outcome of a correct program never
// depends on it.

#include "platform/process_end/Leftovers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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

// What the environment names; one program, one seam.
struct Seam {
    std::string step;
    int occurrence = 0;
    leftovers::seam::Moment moment = leftovers::seam::Moment::Before;
    QList<int> toSend;
    bool waits = false;
    int during = 0;
    bool group = false;
    bool children = false;
    std::string stopAfter;
    int seen = 0;
    std::atomic<bool> stopDone{false};
    std::atomic<bool> stopAfterReached{false};
};
inline Seam seam;

// Waits for `flag`, for half a minute at most.
inline void waitFor(const std::atomic<bool>& flag)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!flag && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The processes this one started and that still run.
inline QList<pid_t> children()
{
    QList<pid_t> found;
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold anything but ends
        // at the last parenthesis.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self && fields[0] != "Z")
            found.append(pid.toInt());
    }
    return found;
}

inline void onStep(const char* name, leftovers::seam::Moment at)
{
    if (at == leftovers::seam::Moment::Before && !seam.stopAfter.empty() && seam.stopAfter == name)
        seam.stopAfterReached = true;
    if (at != seam.moment || seam.step != name || ++seam.seen != seam.occurrence)
        return;
    if (at == leftovers::seam::Moment::Made)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // what was made at work (Ghostscript)
    for (const int s : seam.toSend) {
        // The program first, then what it started, as a service manager
        // signals a service's processes.
        const QList<pid_t> started = seam.children ? children() : QList<pid_t>();
        ::kill(seam.group ? 0 : ::getpid(), s);
        for (const pid_t child : started)
            ::kill(child, s);
    }
    if (!seam.waits)
        return;
    if (at == leftovers::seam::Moment::Made) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return;
    }
    waitFor(seam.stopDone);
}

inline void onStop(const char* event)
{
    if (std::strcmp(event, "begin") == 0 && !seam.stopAfter.empty())
        waitFor(seam.stopAfterReached);
    if (std::strcmp(event, "processes ended") == 0 && seam.during != 0)
        ::kill(::getpid(), seam.during);
    if (std::strcmp(event, "declined") == 0)
        seam.stopDone = true;
    if (std::strcmp(event, "removed") == 0) {
        seam.stopDone = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

}  // namespace signal_seam

// Sets the seam the environment names; nothing when it names none.
inline void setSignalSeamFromEnvironment()
{
    using signal_seam::seam;
    const QByteArray at = qgetenv("QUILLORA_SEAM_AT");
    const qsizetype hash = at.lastIndexOf('#'), colon = at.lastIndexOf(':');
    if (hash < 0 || colon < hash)
        return;
    seam.step = at.left(hash).toStdString();
    seam.occurrence = at.mid(hash + 1, colon - hash - 1).toInt();
    const QByteArray when = at.mid(colon + 1);
    seam.moment = when == "after"  ? leftovers::seam::Moment::After
                  : when == "made" ? leftovers::seam::Moment::Made
                                   : leftovers::seam::Moment::Before;
    for (const QByteArray& s : qgetenv("QUILLORA_SEAM_SIGNALS").split(','))
        if (s.toInt() > 0)
            seam.toSend.append(s.toInt());
    seam.waits = qgetenv("QUILLORA_SEAM_WAIT") == "1";
    seam.during = qgetenv("QUILLORA_SEAM_DURING").toInt();
    seam.group = qgetenv("QUILLORA_SEAM_GROUP") == "1";
    seam.children = qgetenv("QUILLORA_SEAM_CHILDREN") == "1";
    // Never a group that holds anything but the program and its children.
    if (seam.group && ::setpgid(0, 0) != 0 && ::getpgrp() != ::getpid())
        seam.group = false;
    seam.stopAfter = qgetenv("QUILLORA_SEAM_STOP_AFTER").toStdString();
    leftovers::seam::setHooks(signal_seam::onStep, signal_seam::onStop);
}

}  // namespace quillora::testing
