#pragma once
// The stop signals of a program that a test starts, as a terminal leaves
// them, whatever started the suite: a background job has SIGINT ignored,
// nohup SIGHUP, and a program keeps a signal it was started with ignored.

#include <QProcess>

#include <csignal>

namespace quillora::testing {

inline void stopSignalsAsFromATerminal(QProcess& process)
{
    process.setChildProcessModifier([] {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
    });
}

}  // namespace quillora::testing
