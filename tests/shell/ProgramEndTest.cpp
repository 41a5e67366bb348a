// How the real program ends when it is not closed from its window: a stop
// signal (a session that ends, Ctrl+C in the terminal it was started from)
// or the X server going away. Either way the EPS file its preview converted
// goes with it.

#include "tests/support/TerminalSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

class ProgramEnd : public ::testing::Test {
protected:
    QTemporaryDir dir;
    int starts = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile eps(dir.filePath("logo.eps"));
        ASSERT_TRUE(eps.open(QIODevice::WriteOnly));
        eps.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n0 0 144 72 rectfill showpage\n");
    }

    // Starts the program on `platform` with a temporary folder of its own
    // (returned), and waits until its preview has converted the EPS into
    // `converted`.
    QString start(QProcess& p, const QString& platform, QString* converted, const QString& display = {})
    {
        const QString temp = launch(p, platform, display);
        QByteArray out;
        while (!out.contains('\n') && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith("converted: ")) << out.toStdString() << p.readAllStandardError().toStdString();
        *converted = QFile::decodeName(out.mid(11).trimmed());
        return temp;
    }

    // Starts the program as start() does, with `seam` added to its
    // environment (tests/support/SignalSeam.h), showing `eps`, in `temp`
    // where it is given, its stdout and stderr to `output` where it is given;
    // with `run`, it imposes the EPS instead of showing it.
    QString launch(QProcess& p, const QString& platform, const QString& display = {},
                   const QProcessEnvironment& seam = {}, QString temp = {}, const QString& eps = "logo.eps",
                   int output = -1, bool run = false)
    {
        if (temp.isEmpty())
            temp = dir.filePath(QStringLiteral("tmp%1").arg(++starts));
        const QString runtime = dir.filePath(QStringLiteral("runtime%1").arg(++starts));
        EXPECT_TRUE(QDir().mkpath(temp));
        EXPECT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", temp);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("PDFQUILLORA_UPDATE_URL", "");  // no update check
        env.insert("PDFQUILLORA_OUTPUT_DIR", dir.filePath("out"));
        env.insert("PDFQUILLORA_NO_VIEWER", "1");
        quillora::testing::stopSignalsAsFromATerminal(p, output);
        env.insert(seam);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUILLORA_PROGRAM_WITH_EPS_PREVIEW),
                run ? QStringList{"--run", dir.filePath(eps)} : QStringList{dir.filePath(eps)});
        return temp;
    }

    static QStringList leftIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(ProgramEnd, AStopSignalEndsItAsCtrlQDoesAndTheConvertedEpsGo)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        QProcess p;
        QString converted;
        const QString temp = start(p, "offscreen", &converted);
        ASSERT_FALSE(converted.isEmpty());
        ASSERT_EQ(QDir(converted).entryList(QDir::Files).size(), 1);

        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + signal);
        EXPECT_TRUE(leftIn(temp).isEmpty()) << leftIn(temp).join(' ').toStdString();
    }
}

// A signal that comes while the preview converts an EPS ends the program
// once the conversion is done, as Ctrl+Q would; a second one, while the
// program is still busy, stops it at once: Ghostscript ended, every
// converted and scratch file removed, with the first signal's status.
TEST_F(ProgramEnd, ASignalWhileThePreviewConvertsEndsItAndASecondStopsItAtOnce)
{
    struct Case {
        const char* sent;
        bool stopped;  // the second signal's stop, not the event loop, ended it
    };
    for (const Case& c : {Case{"15", false}, Case{"15,2", true}, Case{"1,1", true}}) {
        SCOPED_TRACE(c.sent);
        QProcessEnvironment seam;
        seam.insert("QUILLORA_SEAM_AT", "Ghostscript#1:after");  // Ghostscript at work
        seam.insert("QUILLORA_SEAM_SIGNALS", c.sent);
        seam.insert("QUILLORA_SEAM_WAIT", c.stopped ? "1" : "0");
        QProcess p;
        const QString temp = launch(p, "offscreen", {}, seam);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + QByteArray(c.sent).split(',')[0].toInt());
        // The conversion ended by itself, or was ended with the program.
        EXPECT_EQ(p.readAllStandardOutput().startsWith("converted: "), !c.stopped);
        EXPECT_TRUE(leftIn(temp).isEmpty()) << leftIn(temp).join(' ').toStdString();
        EXPECT_TRUE(quillora::testing::processesNaming(temp).isEmpty())
            << "outlived the program: " << quillora::testing::processesNaming(temp).join(' ').toStdString();
    }
}

// Ctrl+C in the terminal the program was started from goes to the program's
// whole process group. Ghostscript, in a group of its own, is not hit and
// goes on with the run's EPS: the run ends with its file, and the program
// ends once it is over, with 130 and without the run's message.
TEST_F(ProgramEnd, CtrlCFromTheTerminalDuringARunsConversionEndsItOnceTheRunIsOver)
{
    {
        QFile slow(dir.filePath("slow.eps"));
        ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
        // Half a second of Ghostscript's time.
        slow.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n"
                   "usertime 500 add { dup usertime lt { exit } if } loop pop 0 0 144 72 rectfill showpage\n");
    }
    QProcessEnvironment seam;
    seam.insert("QUILLORA_SEAM_AT", "Ghostscript#1:made");  // Ghostscript at work
    seam.insert("QUILLORA_SEAM_SIGNALS", QString::number(SIGINT));
    seam.insert("QUILLORA_SEAM_GROUP", "1");
    QProcess p;
    const QString temp = launch(p, "offscreen", {}, seam, {}, "slow.eps", -1, true);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGINT) << p.readAllStandardError().toStdString();
    const QStringList written = QDir(dir.filePath("out")).entryList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(written.size(), 1) << "the run failed: Ghostscript was hit";
    EXPECT_TRUE(leftIn(temp).isEmpty()) << leftIn(temp).join(' ').toStdString();
    EXPECT_TRUE(quillora::testing::processesNaming(temp).isEmpty());
}

// Started with its output to a reader that has gone (a launcher's pipe
// closed, `| true`), the program goes on: what it writes there is dropped,
// and it ends as it would have, here by a stop signal, with nothing left.
TEST_F(ProgramEnd, AReaderThatHasGoneDoesNotEndIt)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    QProcess p;
    const QString temp = launch(p, "offscreen", {}, {}, {}, "logo.eps", ends[1]);
    ::close(ends[1]);
    // The program prints the converted file's folder right after the
    // preview has converted the EPS into it: a second after that write, it
    // still runs.
    const auto converted = [&temp] {
        for (const QString& folder : QDir(temp).entryList({"quillora-eps-*"}, QDir::Dirs))
            if (!QDir(temp + '/' + folder).entryList({"*.pdf"}, QDir::Files).isEmpty())
                return true;
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!converted() && std::chrono::steady_clock::now() < until)
        p.waitForFinished(10);
    ASSERT_TRUE(converted()) << "the preview never converted the EPS";
    p.waitForFinished(1000);
    ASSERT_EQ(p.state(), QProcess::Running) << "ended by the signal of a write nobody reads";
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(leftIn(temp).isEmpty()) << leftIn(temp).join(' ').toStdString();
}

// Killed with SIGKILL (a desktop's force quit of a program that does not
// answer) while its preview converts an EPS that never ends, under the
// longest time limit an operator may set, the program leaves no Ghostscript
// a second later, and its next start in the same temporary folder removes
// what the killed one left there.
TEST_F(ProgramEnd, AProgramKilledWhileItConvertsLeavesNoGhostscriptAndItsFoldersGoAtTheNextStart)
{
    {
        QFile endless(dir.filePath("endless.eps"));
        ASSERT_TRUE(endless.open(QIODevice::WriteOnly));
        endless.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n{ } loop\n");
    }
    QProcessEnvironment patient;
    patient.insert("PDFQUILLORA_EPS_SECONDS", "3599");
    QProcess p;
    const QString temp = launch(p, "offscreen", {}, patient, {}, "endless.eps");
    ASSERT_TRUE(quillora::testing::waitForProcessNaming(p, temp)) << "Ghostscript never started";

    const QStringList outlived = quillora::testing::killAndListWhatOutlives(p, temp);
    EXPECT_TRUE(outlived.isEmpty()) << "outlived the program: " << outlived.join(' ').toStdString();
    const QStringList killed = leftIn(temp);
    EXPECT_EQ(killed.size(), 2) << killed.join(' ').toStdString();

    // Started again there, it converts its own EPS beside nothing else.
    QProcess again;
    QByteArray said;
    launch(again, "offscreen", {}, {}, temp);
    while (!said.contains('\n') && again.waitForReadyRead(30000))
        said += again.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("converted: ")) << said.toStdString();
    const QString converted = QFile::decodeName(said.mid(11).trimmed());
    EXPECT_EQ(leftIn(temp).join(' ').toStdString(), QFileInfo(converted).fileName().toStdString());
    ::kill(pid_t(again.processId()), SIGTERM);
    ASSERT_TRUE(again.waitForFinished(30000));
    EXPECT_TRUE(leftIn(temp).isEmpty()) << leftIn(temp).join(' ').toStdString();
}

// Qt ends a program whose X server went away with exit(1), past main(): the
// program is never torn down, and its converted files must go all the same.
TEST_F(ProgramEnd, LosingTheXServerEndsItAndTheConvertedEpsGo)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(30000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb did not start: " << server.readAllStandardError().toStdString();

    QProcess p;
    QString converted;
    const QString temp = start(p, "xcb", &converted, ":" + QString::fromLatin1(number.trimmed()));
    ASSERT_FALSE(converted.isEmpty());
    ASSERT_EQ(QDir(converted).entryList(QDir::Files).size(), 1);

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(30000));
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);  // Qt's own status for a lost X server
    EXPECT_TRUE(leftIn(temp).isEmpty()) << leftIn(temp).join(' ').toStdString();
}

}  // namespace
