// quillora-run: one press of the start button without any window, for
// end-to-end tests and benchmarks.
//
//   quillora-run [--template NAME] [--set NAME=VALUE]... [--add FILE]...
//                [--blank]... [--regi KEY=VALUE]... [--answer ok|cancel]
//                [--yes|--no] [--save-template NAME]
//                [--collation H,W,TITLE,FONT,SIZE,COLOUR[,START[,FOLDBACK]]]
//
// --template applies the settings template of that name from the preference
//          file before any --set, as the template window's 設定 does
//          (XDG_CONFIG_HOME chooses the file). An unknown name is a bad
//          argument.
// --set    sets a control of the settings form by name, through the same
//          change handlers as an operator's edit (text fields take the text,
//          check boxes and radio buttons 1 or 0, menus the index). The plate
//          and finished sizes (HanYoko, HanTate, ShiagariYoko, ShiagariTate)
//          are computed from the other settings and cannot be set.
// --add    registers a file in the page list as the page tab's import does:
//          one row per page of a PDF or Illustrator file (counted by the PDF
//          engine), one row for an image or EPS file, the page count of an
//          InDesign document from the layout host.
// --blank  appends a blank page.
// --regi   sets a control of the register-mark window "中綴じ鞍レジスターマーク"
//          and presses its OK once all are set: placement=normal|reversed,
//          start=N, margin=0|1 (1: "マージンを取る" ticked), margin-width=MM,
//          bite=MM, colour=NAME (a row of its colour menu). A refused OK
//          prints the window's message and exits 2. Without --regi the
//          start-up settings hold.
// --collation types the collation-mark window "背丁設定" and presses its 設定:
//          bar height and width (mm), title, font ("family" or "family<TAB>
//          style", a row of the installed-font list; a family alone takes its
//          first row), size (pt), colour (a row of its colour menu), start
//          fold (default 1) and fold-back count (default 10). A refused 設定
//          prints the window's message and exits 2, as does a font or colour
//          the menus do not hold. With --set setyou=1 under perfect binding
//          the run draws the marks.
// --answer answers the blank-page dialog (default ok).
// --yes/--no answers the register-mark question (default yes).
// --save-template stores the settings, after every --set, as a new template
//          of that name, as the template window's 新規登録 does, and ends
//          without a run: 0 when stored, 1 when refused (its message printed).
//
// Every message the operator would see is printed on one line as
// "message: TEXT", its line breaks written as \n (and \r). Exit status: 0 when
// the run ended with "面付けが終わりました。", 1 for any other outcome, 2 for bad
// arguments, a file that cannot be registered among them (its messages are
// printed first).
//
// SIGTERM, SIGHUP or SIGINT (Ctrl+C) stops the tool wherever it is: the
// running Ghostscript is ended, the converted EPS files and any partial file
// are removed, nothing is written under the output name, "中断しました。" goes
// to stderr, and the exit status is 128 + the signal's number. A second one
// during that changes nothing. Once the written file has its name, the run
// is done: it ends as it would have, with its message and 0. The signal
// counts from the moment it arrives: a failure it caused itself (Ctrl+C
// also ends Ghostscript) is not the tool's outcome. Nothing waits for
// output that nobody reads: after the signal, a line that cannot be written
// at once is dropped, and a run held up writing one is ended within a second
// all the same (with 0 where its file has its name).
//
// A reader that goes away (`quillora-run … | head -n 1`) does not end the
// tool: the lines it can no longer write are dropped, and the run goes on to
// its end and its status. Ghostscript runs in a process group of its own and
// ends with the tool however the tool ends, SIGKILL included; the folders a
// killed run left in TMPDIR go at the next start of the tool or the program.
//
// The environment: PDFQUILLORA_OUTPUT_DIR, PDFQUILLORA_NO_VIEWER,
// PDFQUILLORA_EPS_SECONDS and PDFQUILLORA_TRACE as for the program
// (shell/environment/ProgramEnvironment.h); QT_QPA_PLATFORM, offscreen when
// unset.

#include "tools/quillora-run/QuilloraRun.h"

#include "engine/ErrorText.h"
#include "engine/Session.h"
#include "geometry/Geometry.h"
#include "marks/collation/Window5Behaviour.h"
#include "marks/collation/Window5Form.h"
#include "marks/register/Window8Behaviour.h"
#include "platform/eps/EpsToPdf.h"
#include "platform/layout_host/HostMemory.h"
#include "platform/layout_host/HostText.h"
#include "platform/layout_host/LayoutHost.h"
#include "platform/process_end/Leftovers.h"
#include "platform/process_end/StopSignals.h"
#include "run/Start.h"
#include "shell/environment/ProgramEnvironment.h"
#include "shell/opening/Opening.h"
#include "ui/main_window/PDFAnalyze.h"
#include "ui/settings_panel/SettingsTabBehaviour.h"
#include "ui/templates/TemplateFile.h"
#include "ui/templates/TemplateSettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace quillora;

namespace {

const char* const usage = "usage: quillora-run [--template NAME] [--set NAME=VALUE]... [--add FILE]...\n"
                          "                    [--blank]... [--regi KEY=VALUE]... [--answer ok|cancel]\n"
                          "                    [--yes|--no] [--save-template NAME]\n"
                          "                    [--collation H,W,TITLE,FONT,SIZE,COLOUR[,START[,FOLDBACK]]]\n";

QString printable(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

void say(const QString& text)
{
    if (leftovers::stopping())
        return;  // the tool is being stopped: its one line is all it says
    const QByteArray line = ("message: " + printable(text) + "\n").toUtf8();
    if (leftovers::stopSignalled()) {
        // A stop that lets the named file's run end as it would have: its
        // parent may be waiting for the end before it reads anything, so
        // what cannot be written at once is dropped. (Every line before it
        // was flushed as it was said.)
        leftovers::writeAtOnce(STDOUT_FILENO, line.constData(), std::size_t(line.size()));
        return;
    }
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);
}

// Leaving the tool early: thrown instead of calling exit(), so that main
// returns and everything is torn down and released on every path.
struct ToolExit {
    explicit ToolExit(int s) : status(s) {}
    int status;
};

[[noreturn]] void badArguments(const QString& why)
{
    std::fputs(("quillora-run: " + why + "\n").toUtf8().constData(), stderr);
    std::fputs(usage, stderr);
    throw ToolExit(2);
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
    case ControlKind::TextField: form.setText(name, value); break;
    case ControlKind::Label:
        // The only labels the form keeps are the plate and finished sizes,
        // which the diagram computes from the other settings and a run reads
        // back: nobody can type them in the window.
        badArguments(name + QStringLiteral(" is computed from the other settings and cannot be set"));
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
            badArguments(name + QStringLiteral(" takes a menu index from 0 to ") + QString::number(c.items.size() - 1));
        form.setIndex(name, index);
        break;
    }
    default: badArguments(name + QStringLiteral(" is not a setting"));
    }
}

// One --regi entry typed into the register-mark window: into its text
// fields as typed, its box and radio buttons as clicked, its colour menu by
// the row's name.
void setRegisterControl(Window8::Behaviour& window, const QString& key, const QString& value)
{
    using namespace Window8::names;
    quillora::FormModel& form = window.model();
    auto either = [&](QLatin1String on, QLatin1String off) {
        if (value != on && value != off)
            badArguments(QStringLiteral("--regi %1 takes %2 or %3").arg(key, on, off));
        return value == on;
    };
    if (key == QLatin1String("placement"))
        form.setChecked(either(QLatin1String("normal"), QLatin1String("reversed")) ? RadioButton1 : RadioButton2, true);
    else if (key == QLatin1String("start"))
        form.setText(TextField1, value);
    else if (key == QLatin1String("margin"))
        form.setChecked(CheckBox1, either(QLatin1String("1"), QLatin1String("0")));
    else if (key == QLatin1String("margin-width"))
        form.setText(TextField2, value);
    else if (key == QLatin1String("bite"))
        form.setText(TextField3, value);
    else if (key == QLatin1String("colour")) {
        if (!window.selectColour(value))
            badArguments(QStringLiteral("the colour menu has no swatch named ") + value +
                         QStringLiteral(" (it offers: ") + form.items(PopupMenu1).join(QStringLiteral(", ")) +
                         QLatin1Char(')'));
    } else
        badArguments(QStringLiteral("--regi has no setting named ") + key);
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
void addFile(Opening& opening, const QString& file)
{
    static ConsoleErrorDialog dialog;
    PDFModule::Services pdf;
    pdf.dialog = &dialog;
    pdf.log = [](const QString& line) {
        std::fputs(("quillora-run: PDF engine: " + line + "\n").toUtf8().constData(), stderr);
    };
    const PDFAnalyze::ImportServices services = opening.importServices(pdf, [](const QString& text) { say(text); });

    Session& s = opening.session();
    const int before = s.pages.rowCount();
    try {
        PDFAnalyze::pdflist(s.pages, file, services);
    } catch (const PDFAnalyze::ImportError& e) {
        say(PDFAnalyze::importFailedMessage(e.fileName(), e.reason()));
        badArguments(QStringLiteral("cannot register ") + file);
    } catch (const std::exception& e) {
        say(PDFAnalyze::importFailedMessage(QFileInfo(file).fileName(), errorText(e)));
        badArguments(QStringLiteral("cannot register ") + file);
    }
    if (s.pages.rowCount() == before)
        badArguments(QStringLiteral("no page of ") + file + QStringLiteral(" could be registered"));
}

// The preference file's path; no place for it ends the tool with its
// message and `status`.
QString templatePath(int status)
{
    const TemplateFile::Place place = TemplateFile::locate();
    if (place.path.isEmpty()) {
        say(TemplateFile::noFolderMessage(place.problem));
        throw ToolExit(status);
    }
    return place.path;
}

// The templates of the preference file, read while `lock` is held; a file
// that cannot be read ends the tool with its message and `status`, leaving
// the file alone.
TemplateRows readTemplates(const QString& path, const TemplateFile::Lock& lock, int status)
{
    if (!lock.held()) {
        say(status == 1 ? TemplateFile::saveFailedMessage(lock.error()) : lock.error());
        throw ToolExit(status);
    }
    TemplateFile::ReadResult read = TemplateFile::read(path);
    if (read.status == TemplateFile::ReadResult::Failed) {
        say(read.message);
        throw ToolExit(status);
    }
    return read.rows;
}

void applyTemplate(Session& s, const QString& name)
{
    const QString path = templatePath(2);
    TemplateRows rows;
    {
        const TemplateFile::Lock lock(path);
        rows = readTemplates(path, lock, 2);
    }
    const int row = TemplateSettings::findByName(rows, name);
    if (row < 0)
        badArguments(QStringLiteral("no template named ") + name + QStringLiteral(" in ") + path);
    TemplateSettings::apply(s, rows[row]);
}

// Read, check and write under one lock, so that a template another instance
// saves at the same time is neither lost nor given the same name.
[[noreturn]] void saveTemplate(const Session& s, const QString& name)
{
    const QString path = templatePath(1);
    const TemplateFile::Lock lock(path);
    TemplateRows rows = readTemplates(path, lock, 1);
    const auto check = TemplateSettings::checkCapture(rows, name, s.form);
    if (check != TemplateSettings::CaptureCheck::Accepted) {
        say(TemplateSettings::refusalMessage(check));
        throw ToolExit(1);
    }
    rows << TemplateSettings::capture(s.form, name);
    QString error;
    if (!TemplateFile::write(path, rows, &error)) {
        say(TemplateFile::saveFailedMessage(error));
        throw ToolExit(1);
    }
    throw ToolExit(0);
}

// The collation-mark window typed and its 設定 pressed.
void setCollation(Session& s, LayoutBridge& bridge, const QString& values)
{
    const QStringList v = values.split(QLatin1Char(','));
    if (v.size() < 6 || v.size() > 8)
        badArguments(QStringLiteral("--collation takes H,W,TITLE,FONT,SIZE,COLOUR[,START[,FOLDBACK]]"));
    Window5::Behaviour window(s, bridge, [](const QString& m) { say(m); });
    window.open();
    FormModel& m = window.model();
    m.setText(Window5::names::EditField1, v[0]);
    m.setText(Window5::names::EditField2, v[1]);
    m.setText(Window5::names::EditField3, v[2]);
    if (!window.selectFont(v[3]))
        badArguments(QStringLiteral("the font ") + v[3] + QStringLiteral(" is not in the installed-font list"));
    m.setText(Window5::names::EditField4, v[4]);
    if (!window.selectColour(v[5]))
        badArguments(QStringLiteral("the colour ") + v[5] + QStringLiteral(" is not in the colour menu"));
    m.setText(Window5::names::EditField41, v.value(6, QStringLiteral("1")));
    m.setText(Window5::names::EditField21, v.value(7, QStringLiteral("10")));
    if (!window.store())
        throw ToolExit(2);  // the window's message is printed
}

using Entries = QList<std::pair<QString, QString>>;

// The register-mark window typed, every --regi entry in its order, and its
// OK pressed.
void setRegisterMarks(Session& s, LayoutBridge& bridge, const Entries& entries)
{
    Window8::Behaviour window(s, bridge, [](const QString& m) { say(m); });
    window.open();
    for (const auto& [key, value] : entries)
        setRegisterControl(window, key, value);
    if (!window.ok())
        throw ToolExit(2);  // the window's message is printed
}

// The settings panel's handlers keep the grid, the enabling and the size
// labels in step with every set, as in the window. The picture itself is
// not needed here, only the sheet geometry that writes the labels.
SettingsTab::Behaviour settingsPanel(Session& s)
{
    return SettingsTab::Behaviour(s, [](Session& session) {
        ZumenSakusei::updateSheetGeometry(session);
        QImage done(1, 1, QImage::Format_RGB32);
        done.fill(Qt::white);
        return done;
    });
}

// What the options leave for after them: the register-mark window, typed
// once every entry is read, the collation-mark window, and a template to
// store instead of a run.
struct Request {
    Entries registerEntries;
    std::optional<QString> collation;
    std::optional<QString> saveName;
};

// One option of the command line: its name, whether the argument after it
// is its value (and so never read as an option), and what it does.
struct Option {
    QLatin1String name;
    bool takesValue;
    std::function<void(const QString& value)> apply;
};
using Options = std::vector<Option>;

const Option* findOption(const Options& options, const QString& argument)
{
    for (const Option& option : options)
        if (argument == option.name)
            return &option;
    return nullptr;
}

// NAME=VALUE split at its first "="; without a name it is a bad argument,
// told as `form`.
std::pair<QString, QString> nameAndValue(const QString& text, const QString& form)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        badArguments(form);
    return {text.left(eq), text.mid(eq + 1)};
}

Options toolOptions(Opening& opening, ConsoleRunUi& ui, Request& request)
{
    Session& s = opening.session();
    const auto help = [](const QString&) {
        std::fputs(usage, stdout);
        throw ToolExit(0);
    };
    return {
        {QLatin1String("--set"), true,
         [&s](const QString& v) {
             const auto control = nameAndValue(v, QStringLiteral("--set takes NAME=VALUE"));
             setControl(s.form, control.first, control.second);
         }},
        {QLatin1String("--regi"), true,
         [&request](const QString& v) {
             request.registerEntries.append(nameAndValue(v, QStringLiteral("--regi takes KEY=VALUE")));
         }},
        {QLatin1String("--collation"), true, [&request](const QString& v) { request.collation = v; }},
        {QLatin1String("--add"), true, [&opening](const QString& v) { addFile(opening, v); }},
        {QLatin1String("--blank"), false,
         [&s](const QString&) {
             s.pages.addBlank();
             s.pages.renumber();
         }},
        {QLatin1String("--answer"), true,
         [&ui](const QString& v) {
             const QString answer = v.toLower();
             if (answer != QLatin1String("ok") && answer != QLatin1String("cancel"))
                 badArguments(QStringLiteral("--answer takes ok or cancel"));
             ui.blankOk = answer == QLatin1String("ok");
         }},
        {QLatin1String("--yes"), false, [&ui](const QString&) { ui.yes = true; }},
        {QLatin1String("--no"), false, [&ui](const QString&) { ui.yes = false; }},
        {QLatin1String("--template"), true, [](const QString&) {}},  // applied before all others: templateNamed
        {QLatin1String("--save-template"), true, [&request](const QString& v) { request.saveName = v; }},
        {QLatin1String("--help"), false, help},
        {QLatin1String("-h"), false, help},
    };
}

// The template named on the command line (the last one, if several): it
// goes in before every --set, whatever the order given.
std::optional<QString> templateNamed(const QStringList& args, const Options& options)
{
    std::optional<QString> name;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--template"))
            name = args[i + 1];
        const Option* option = findOption(options, args[i]);
        if (option && option->takesValue)
            ++i;
    }
    return name;
}

// Every option in the order given, as soon as it is read: --add and --blank
// build the page list between them, and the first bad argument ends the
// tool after what came before it. (QCommandLineParser reads the whole line
// first, groups each option's values apart, takes forms such as
// --set=NAME=VALUE and words its refusals itself, so it is not used.)
void runOptions(const QStringList& args, const Options& options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& argument = args[i];
        const Option* option = findOption(options, argument);
        if (!option)
            badArguments(QStringLiteral("unknown argument ") + argument);
        QString value;
        if (option->takesValue) {
            if (i + 1 >= args.size())
                badArguments(argument + QStringLiteral(" needs a value"));
            value = args[++i];
        }
        option->apply(value);
    }
}

// One press of the start button; the tool ends with the run's outcome.
[[noreturn]] void startAndLeave(Opening& opening, ConsoleRunUi& ui)
{
    const auto outcome = StartButton::PushButton11_Action(opening.session(), opening.bridge(), ui);
    // The imposed file is written and closed, the messages printed. Freeing
    // the documents object by object would only keep the caller waiting (a
    // fifth of a 10,000-page run), so the tool leaves without it, but not
    // without removing the customer's converted EPS files, which the host
    // would have taken with it. A stop that has begun ends the tool itself,
    // with its own status.
    leftovers::end(outcome == StartButton::StartOutcome::Succeeded ? 0 : 1);
}

}  // namespace

static int runTool(int argc, char** argv)
{
    quillora::host::tuneAllocatorForLargeStreams();
    // Headless: no display is needed or used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Where the PDF goes, whether a viewer opens, the EPS limit and the
    // trace: the environment is this tool's interface, read here once. The
    // session opens as the program's does, its settings panel without a
    // window.
    Opening opening(hostOptionsFromEnvironment());
    Session& s = opening.session();
    SettingsTab::Behaviour panel = settingsPanel(s);
    s.form.openWindow();
    opening.open([](const QString& m) { say(m); });

    ConsoleRunUi ui;
    Request request;
    const Options options = toolOptions(opening, ui, request);
    const QStringList args = app.arguments().mid(1);
    if (const std::optional<QString> name = templateNamed(args, options))
        applyTemplate(s, *name);
    runOptions(args, options);

    if (request.saveName)
        saveTemplate(s, *request.saveName);
    if (!request.registerEntries.isEmpty())
        setRegisterMarks(s, opening.bridge(), request.registerEntries);
    if (request.collation)
        setCollation(s, opening.bridge(), *request.collation);
    startAndLeave(opening, ui);
}

// The run holds the main thread until it ends, so a stop signal is taken
// by a thread of its own, which removes what the run has made so far and
// ends the tool while the run is still going; every step that makes or
// names something waits for good once it has begun. Only a run whose file
// already has its name is let finish: its outcome is decided.
static void stopOnSignals() { stop_signals::stopAt(1, leftovers::Unless::LeavingOrNamed, "中断しました。\n"); }

int quillora::quilloraRunMain(int argc, char** argv)
{
    stopOnSignals();
    // What killed runs left in TMPDIR goes before this run adds its own.
    eps::removeAbandoned();
    int status = 0;
    try {
        status = runTool(argc, argv);
    } catch (const ToolExit& e) {
        status = e.status;
    }
    // Fontconfig keeps its state until told to let go; a leak check at the
    // exit would count it.
    quillora::host::releaseFonts();
    return status;
}
