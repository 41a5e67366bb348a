// The real program, run as main() runs it, which once open shows the EPS
// file named by its first argument as an operator does (dropped on the page
// list, its row selected) and then prints "converted: " and the folder the
// preview converted it into. The tests of how the program ends start it as
// a process and end it from outside, or with a stop signal that lands at a
// named step (tests/support/SignalSeam.h).

#include "engine/Session.h"
#include "platform/layout_host/LayoutHost.h"
#include "shell/Program.h"
#include "shell/ProgramMain.h"
#include "tests/support/DropFiles.h"
#include "tests/support/SignalSeam.h"
#include "ui/main_window/PageListView.h"

#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace quillora;

namespace {

void showEps(Program& p, const QString& eps)
{
    test::dropFiles(p.window().controls().get<PageListView>(PageTab::names::ListBox1)->viewport(), {eps});

    auto* poll = new QTimer(&p.window());
    QObject::connect(poll, &QTimer::timeout, &p.window(), [&p, poll] {
        if (p.window().session().pages.rowCount() == 0)
            return;
        poll->stop();
        p.window().marks().setSelected(0, true);
        const QString folder = p.bridge().host().convertedEps().folder();
        std::fputs(("converted: " + QFile::encodeName(folder) + "\n").constData(), stdout);
        std::fflush(stdout);
    });
    poll->start(10);
}

}  // namespace

int main(int argc, char** argv)
{
    quillora::testing::setSignalSeamFromEnvironment();
    const QString eps = argc > 1 ? QFile::decodeName(argv[argc - 1]) : QString();
    return programMain(argc, argv, [eps](Program& p) { showEps(p, eps); });
}
