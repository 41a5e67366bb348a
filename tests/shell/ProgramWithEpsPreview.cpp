// The real program, run as main() runs it, which once open shows the EPS
// file named by its last argument as an operator does (dropped on the page
// list, its row selected) and then prints "converted: " and the folder the
// preview converted it into. With "--run" before it, the EPS is not shown
// but imposed instead: with three blank pages on the two-page layout at
// 148 × 210 mm, the start button pressed, the run converting the EPS. The
// tests of how the program ends start it as a process and end it from
// outside, or with a stop signal that lands at a named step
// (tests/support/SignalSeam.h).

#include "engine/Session.h"
#include "engine/SettingsTabForm.h"
#include "platform/layout_host/LayoutHost.h"
#include "shell/Program.h"
#include "shell/ProgramMain.h"
#include "tests/support/DropFiles.h"
#include "tests/support/SignalSeam.h"
#include "ui/main_window/PageListView.h"
#include "ui/main_window/PageTabForm.h"
#include "ui/main_window/SettingsTab.h"

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace quillora;

namespace {

// The EPS's row imposed with three blank pages, as the operator starts a run.
void impose(Program& p)
{
    Session& s = p.window().session();
    s.form.setIndex(SettingsTab::names::ruvuvora, int(ImpositionLayout::TwoPage));
    s.form.setText(SettingsTab::names::PageX, QStringLiteral("148"));
    s.form.setText(SettingsTab::names::PageY, QStringLiteral("210"));
    auto* blank = p.window().controls().get<QPushButton>(PageTab::names::PushButton2);
    for (int i = 0; i < 3; ++i)
        blank->click();
    p.window().controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
    p.window().findChild<SettingsTab::Tab*>()->controls().get<QPushButton>(SettingsTab::names::PushButton11)->click();
}

void showEps(Program& p, const QString& eps, bool run)
{
    test::dropFiles(p.window().controls().get<PageListView>(PageTab::names::ListBox1)->viewport(), {eps});

    auto* poll = new QTimer(&p.window());
    QObject::connect(poll, &QTimer::timeout, &p.window(), [&p, poll, run] {
        if (p.window().session().pages.rowCount() == 0)
            return;
        poll->stop();
        if (run) {
            impose(p);
            return;
        }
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
    const bool run = argc > 2 && std::strcmp(argv[argc - 2], "--run") == 0;
    return programMain(argc, argv, [eps, run](Program& p) { showEps(p, eps, run); });
}
