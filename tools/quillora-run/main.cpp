// quillora-run: one press of the start button without any window, for
// end-to-end tests and benchmarks.
//
//   quillora-run [--set NAME=VALUE]... [--add FILE]... [--blank]...
//                [--answer ok|cancel] [--yes|--no]
//
// --set    sets a control of the settings form by name, through the same
//          change handlers as an operator's edit (text fields and labels take
//          the text, check boxes and radio buttons 1 or 0, menus the index).
// --add    registers a file in the page list as the page tab's import does:
//          one row per page of a PDF or Illustrator file (counted by the PDF
//          engine), one row for an image or EPS file, the page count of an
//          InDesign document from the layout host.
// --blank  appends a blank page.
// --answer answers the blank-page dialog (default ok).
// --yes/--no answers the register-mark question (default yes).
//
// Every message the operator would see is printed on one line as
// "message: TEXT", its line breaks written as \n (and \r). Exit status: 0 when
// the run ended with "面付けが終わりました。", 1 for any other outcome, 2 for bad
// arguments, a file that cannot be registered among them (its messages are
// printed first).

#include "bridge/LayoutQueries.h"
#include "engine/Session.h"
#include "engine/run/Start.h"
#include "geometry/Geometry.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "platform/pdf_engine/PdfEngine.h"
#include "ui/main_window/PDFAnalyze.h"
#include "ui/settings_panel/SettingsPanel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

using namespace quillora;

namespace {

const char* const usage =
    "usage: quillora-run [--set NAME=VALUE]... [--add FILE]... [--blank]...\n"
    "                    [--answer ok|cancel] [--yes|--no]\n";

QString printable(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

void say(const QString& text)
{
    std::fputs(("message: " + printable(text) + "\n").toUtf8().constData(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void badArguments(const QString& why)
{
    std::fputs(("quillora-run: " + why + "\n").toUtf8().constData(), stderr);
    std::fputs(usage, stderr);
    std::exit(2);
}

// What the run shows, printed; the modal answers come from the command line.
class ConsoleRunUi : public RunUi {
public:
    bool yes = true;
    bool blankOk = true;

    void message(const QString& text) override { say(text); }
    bool askYesNo(const QString& text) override
    {
        say(text);
        return yes;
    }
    QString askBlankPages() override
    {
        say(blankPageQuestion());
        return blankOk ? QStringLiteral("OK") : QStringLiteral("Cancel");
    }
    void progressShow() override {}
    void progressHide() override {}
    void progressSetVisible(ProgressControl, bool) override {}
    void progressSetValue(int) override {}
    void progressSetCounter(const QString&) override {}
    void progressRepaint() override {}
};

void setControl(ImpositionSettings& form, const QString& name, const QString& value)
{
    if (!form.has(name))
        badArguments(QStringLiteral("no settings control named ") + name);
    const SettingControl& c = form.control(name);
    auto onOff = [&](bool& on) {
        if (value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            on = true;
        else if (value == QLatin1String("0") || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            on = false;
        else
            badArguments(name + QStringLiteral(" takes 1 or 0"));
    };
    switch (c.kind) {
    case ControlKind::TextField:
    case ControlKind::Label:
        form.setText(name, value);
        break;
    case ControlKind::CheckBox: {
        bool on = false;
        onOff(on);
        form.setChecked(name, on);
        break;
    }
    case ControlKind::RadioButton: {
        // An operator turns a radio button off by pressing its partner.
        bool on = false;
        onOff(on);
        form.setChecked(on ? name : c.radioPartner, true);
        break;
    }
    case ControlKind::PopupMenu: {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= c.items.size())
            badArguments(name + QStringLiteral(" takes a menu index from 0 to ") +
                         QString::number(c.items.size() - 1));
        form.setIndex(name, index);
        break;
    }
    default:
        badArguments(name + QStringLiteral(" is not a setting"));
    }
}

// The PDF engine's error dialog, printed and answered with its default
// button ("Continue"), as every other question of the tool is.
class ConsoleErrorDialog : public PDFModule::ErrorDialog {
public:
    Answer ask(const Request& request) override
    {
        say(request.text + QLatin1Char('\n') + request.explanation);
        return Answer::Continue;
    }
};

// Registers a file exactly as the page tab's import does, messages
// included. A file that cannot be registered at all, or that adds no row,
// is a bad argument: a run without it would not be the run asked for.
void addFile(Session& s, LayoutBridge& bridge, const QString& file)
{
    static ConsoleErrorDialog dialog;
    PDFModule::Services pdf;
    pdf.dialog = &dialog;
    pdf.log = [](const QString& line) {
        std::fputs(("quillora-run: PDF engine: " + line + "\n").toUtf8().constData(), stderr);
    };

    PDFAnalyze::ImportServices import;
    import.pdfPageCount = [pdf](const QString& path) { return PDFModule::PDFCountPage(path, pdf); };
    import.inddPageCount = [&bridge](const QString& path) -> int {
        const std::int64_t count = PDFAnalyze::inddCountPage(bridge, path);
        return int(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
    };
    import.message = [](const QString& text) { say(text); };

    const int before = s.pages.rowCount();
    try {
        PDFAnalyze::pdflist(s.pages, file, import);
    } catch (const PDFAnalyze::ImportError& e) {
        say(PDFAnalyze::importFailedMessage(e.fileName(), e.reason()));
        badArguments(QStringLiteral("cannot register ") + file);
    } catch (const std::exception& e) {
        say(PDFAnalyze::importFailedMessage(QFileInfo(file).fileName(), QString::fromUtf8(e.what())));
        badArguments(QStringLiteral("cannot register ") + file);
    }
    if (s.pages.rowCount() == before)
        badArguments(QStringLiteral("no page of ") + file + QStringLiteral(" could be registered"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Headless: no display is needed or used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    Session s;
    // The settings panel's handlers keep the grid, the enabling and the size
    // labels in step with every set, as in the window. The picture itself is
    // not needed here, only the sheet geometry that writes the labels.
    SettingsPanel panel(s, [](Session& session) {
        ZumenSakusei::updateSheetGeometry(session);
        QImage done(1, 1, QImage::Format_RGB32);
        done.fill(Qt::white);
        return done;
    });
    s.form.openWindow();

    LayoutHostBridge bridge;
    ConsoleRunUi ui;

    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                badArguments(a + QStringLiteral(" needs a value"));
            return args[++i];
        };
        if (a == QLatin1String("--set")) {
            const QString nv = next();
            const qsizetype eq = nv.indexOf(QLatin1Char('='));
            if (eq <= 0)
                badArguments(QStringLiteral("--set takes NAME=VALUE"));
            setControl(s.form, nv.left(eq), nv.mid(eq + 1));
        } else if (a == QLatin1String("--add")) {
            addFile(s, bridge, next());
        } else if (a == QLatin1String("--blank")) {
            s.pages.addBlank();
            s.pages.renumber();
        } else if (a == QLatin1String("--answer")) {
            const QString v = next().toLower();
            if (v != QLatin1String("ok") && v != QLatin1String("cancel"))
                badArguments(QStringLiteral("--answer takes ok or cancel"));
            ui.blankOk = v == QLatin1String("ok");
        } else if (a == QLatin1String("--yes")) {
            ui.yes = true;
        } else if (a == QLatin1String("--no")) {
            ui.yes = false;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else {
            badArguments(QStringLiteral("unknown argument ") + a);
        }
    }

    const auto outcome = Window1::PushButton11_Action(s, bridge, ui);
    return outcome == Window1::StartOutcome::Succeeded ? 0 : 1;
}
