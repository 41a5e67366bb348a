#pragma once
// For the tests that start a program and stop it with a signal: its stop
// signals as a terminal leaves them, and the processes it may leave behind.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <csignal>

namespace quillora::testing {

// A background job has SIGINT ignored, nohup SIGHUP, and a program keeps a
// signal it was started with ignored: whatever started the suite, the
// program gets the three as from a terminal.
inline void stopSignalsAsFromATerminal(QProcess& process)
{
    process.setChildProcessModifier([] {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
    });
}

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

}  // namespace quillora::testing
