#pragma once
// For the tests that start a program and stop it with a signal: its stop
// signals as a terminal leaves them, an output nobody reads, and the
// processes it may leave behind.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace quillora::testing {

// A background job has SIGINT ignored, nohup SIGHUP, and a program keeps a
// signal it was started with ignored: whatever started the suite, the
// program gets the three as from a terminal.
// Where `output` is given, the program's stdout and stderr go there.
inline void stopSignalsAsFromATerminal(QProcess& process, int output = -1)
{
    if (output >= 0)
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setChildProcessModifier([output] {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
        if (output >= 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
        }
    });
}

// A pipe that is full and that nobody reads: what a parent gives a program
// that it waits for, with a time-out, before it reads its output.
class FullPipe {
public:
    FullPipe()
    {
        if (::pipe2(ends_, O_CLOEXEC) != 0)
            return;
        const int flags = ::fcntl(ends_[1], F_GETFL);
        ::fcntl(ends_[1], F_SETFL, flags | O_NONBLOCK);
        const QByteArray block(4096, 'x');
        while (::write(ends_[1], block.constData(), block.size()) > 0) {}
        // Whoever writes to it now waits.
        ::fcntl(ends_[1], F_SETFL, flags);
    }
    ~FullPipe()
    {
        for (const int end : ends_)
            if (end >= 0)
                ::close(end);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    bool made() const { return ends_[1] >= 0; }
    int writeEnd() const { return ends_[1]; }

private:
    int ends_[2] = {-1, -1};
};

// The processes whose command line names `text` (a temporary folder that
// only the stopped program and its Ghostscript know).
inline QStringList processesNaming(const QString& text)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(QFile::encodeName(text)))
            found << pid;
    }
    return found;
}

// Waits, for half a minute at most, until a process whose command line
// names `text` runs (Ghostscript, converting into the temporary folder of
// `program`), while `program` still runs; whether one does.
inline bool waitForProcessNaming(QProcess& program, const QString& text)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (processesNaming(text).isEmpty() && std::chrono::steady_clock::now() < until)
        program.waitForFinished(10);
    return program.state() == QProcess::Running && !processesNaming(text).isEmpty();
}

// Kills `program` with SIGKILL, as a desktop's force quit does, and returns
// the processes naming `text` that are still there a second later, which it
// then kills too, so that a failing test leaves nothing running.
inline QStringList killAndListWhatOutlives(QProcess& program, const QString& text)
{
    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished(30000);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const QStringList outlived = processesNaming(text);
    for (const QString& pid : outlived)
        ::kill(pid.toInt(), SIGKILL);
    return outlived;
}

}  // namespace quillora::testing
