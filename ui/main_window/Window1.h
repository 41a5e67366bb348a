#pragma once
// Window1: the main window. Its page tab holds the page list, its buttons and
// the preview box; its settings tab is built by the settings panel through
// installSettingsTab(). The window shows one Session: the settings form, the
// page list and the module state every part of a run reads. The program
// hands it the session its opening made (shell/opening/Opening.h); without
// one the window holds its own.
//
// Start-up (the application's open event) is:
//   Window1 w(services);  w.installSettingsTab(...);  w.Event_Open(startup);  w.show();
// Event_Open runs the open steps in their order; each step that belongs to
// another part (serial number, update check, update window, font list) is a
// hook in OpenHooks and is skipped while not installed.

#include "engine/Session.h"
#include "platform/pdf_engine/PdfEngine.h"
#include "ui/forms/FormBuilder.h"
#include "ui/main_window/PagePreview.h"
#include "ui/main_window/PageTabBehaviour.h"
#include "ui/main_window/PageTabForm.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFileDialog;
class QLabel;
class QMenuBar;
class QAction;
class QPushButton;
class QTabWidget;

namespace quillora {

class LayoutBridge;
class PageListModel;
class PageListView;
class PreviewCanvas;
class TabPage;

class Window1 : public QMainWindow {
    Q_OBJECT
public:
    // What the window needs from outside. Every member may stay empty: the
    // window then uses the real dialogs, or (bridge) refuses InDesign files
    // with a message.
    struct Services {
        Session* session = nullptr;                    // the session shown; default: the window's own
        LayoutBridge* bridge = nullptr;                // InDesign page counts
        PDFModule::ErrorDialog* pdfDialog = nullptr;   // the PDF engine's dialog
        std::function<void(const QString&)> pdfLog;    // default: the system log
        std::function<QString()> chooseFile;           // the import dialog; empty on Cancel
        std::function<void(const QString&)> message;   // a modal message box
        double epsSeconds = eps::kDefaultBaseSeconds;  // base time limit of the preview's EPS conversion
        eps::Cache* epsCache = nullptr;                // converted EPS files; default: the window's own
    };

    // The open handler's steps that belong to other parts of the program.
    struct OpenHooks {
        std::function<QString()> getSerial;  // the machine's serial number
        // (app id, version text, serial) → a newer version exists
        std::function<bool(const QString&, const QString&, const QString&)> updateCheck;
        std::function<void()> showUpdateWindow;
        std::function<void()> addFontList;  // fills the installed-font list
    };

    struct Startup {
        QString myVersion;  // the title, App.MyVersion
        int major = 0, minor = 0, revision = 0;
        OpenHooks hooks;
    };

    using SettingsTabBuilder = std::function<void(Window1& window, TabPage& page)>;

    explicit Window1(QWidget* parent = nullptr);
    explicit Window1(Services services, QWidget* parent = nullptr);
    ~Window1() override;

    static constexpr QSize windowSize() { return QSize(640, 560); }
    static QString designTitle() { return QStringLiteral("PDFQuillora OS X 2"); }

    Session& session() { return session_; }

    // The machine's serial number, kept by the open handler for the update
    // request, and the new version's file name from the update reply.
    QString serialNumber;
    QString newversionFile;

    // Builds the settings tab "面付設定": the settings panel builds its
    // controls on that page, placing them by their window boxes with
    // TabPage::place.
    void installSettingsTab(const SettingsTabBuilder& build);

    // The open handler; runs once, before the window is shown.
    void Event_Open(const Startup& startup);

    // Binds the About item (the menu item named "Info") to this window.
    void AddMenuHandlers(QMenuBar* menuBar);
    // Shows the About window, once that window exists.
    void setAboutHandler(std::function<void()> showAbout) { showAbout_ = std::move(showAbout); }

    // Writes the page-count label and renumbers (also for the imposition
    // start, after it has appended blank pages).
    void PageCount() { pageTab_->PageCount(); }

    // The import button's open dialog: one existing file of any kind, with
    // the title, prompt and action button the operator is shown.
    static void prepareOpenDialog(QFileDialog& dialog);

    // Centres the window on the main screen (again once the menu bar is in).
    void placeCentred();

    // Repaints the two canvases, the tab panel and the window, in this order.
    void TabPanel1_Change();

    // The controls of the page tab (PageTab::names, ui/main_window/PageTabForm.h)
    // and the tab panel, by their names: controls().get<QPushButton>(PageTab::names::PushButton1).
    const FormWidgets& controls() const { return controls_; }

    PageListModel* pageModel() const { return model_; }
    // Selection marks of the list box, as the page tab reads and sets them.
    RowMarks& marks() { return *marks_; }
    QAction* infoAction() const { return info_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The page tab: its controls, the behaviour behind them and the wiring.
    void buildPageTab();
    // The controls from the page tab's table, the list box over the
    // session's page list.
    void buildPageControls();
    // How the import counts the pages of a PDF and an InDesign file.
    PDFAnalyze::ImportServices pageImportServices();
    // What the page tab's behaviour asks of the window.
    PageTab::Hooks pageTabHooks();
    // The list's buttons run their edit guarded, the preview following once;
    // the previous and next page buttons move the selection.
    void connectPageButtons();
    // Dropped files, dragged rows, the selection, the rows themselves and the
    // preview check box.
    void connectPageList();
    // The preview's refresh, on every change of the list's selection and of
    // the check box "プレビュー". It reads the row as the list box shows it,
    // so a change of the selection reported in the middle of a removal never
    // reads a row that is gone.
    void ListBox1_Change();
    // After the rows themselves changed (added, removed, moved, rewritten,
    // all removed): the preview is refreshed when the first selected row is
    // no longer the one it shows. Changes of rows leave the selection's own
    // signal silent when the list is emptied or rows move.
    void listChanged();
    // Runs one edit of the page tab. The selection changes it makes on the
    // way are not shown one by one; the preview follows once, after it.
    template <class Edit>
    void editList(Edit&& edit);
    // What the preview shows: the name, path and page of a row, or nothing
    // (the logo).
    using PreviewKey = std::optional<std::array<QString, 3>>;
    PreviewKey currentPreviewKey() const;
    void showPreview(const PreviewShown& shown);
    // "<<　前ページ" and "次ページ　>>"
    void PushButton13_Action();
    void PushButton14_Action();
    void selectOnly(int row);
    QString defaultChooseFile();
    // Tells the operator: the message service, or a message box over this
    // window.
    void message(const QString& text);
    // A handler of the window's connections (buttons, list, drop, menu), run
    // guarded: a failure is told as this window's message and the page list
    // and settings stay as the handler left them.
    template <class Handler>
    auto guard(Handler handler);

    // The page tab's controls the window itself works with.
    QTabWidget* TabPanel1 = nullptr;
    PageListView* ListBox1 = nullptr;
    QLabel* PageNum = nullptr;
    QCheckBox* PreviewCheck = nullptr;
    PreviewCanvas* Canvas2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText29 = nullptr;
    QPushButton* PushButton13 = nullptr;
    QPushButton* PushButton14 = nullptr;
    FormWidgets controls_;

    Services services_;
    std::unique_ptr<Session> ownSession_;
    Session& session_;
    PDFModule::Services pdf_;
    std::unique_ptr<PDFModule::ErrorDialog> ownPdfDialog_;
    std::unique_ptr<eps::Cache> ownEpsCache_;
    std::unique_ptr<RowMarks> marks_;
    std::unique_ptr<PageTab::Behaviour> pageTab_;
    PageListModel* model_ = nullptr;
    QWidget* content_ = nullptr;
    TabPage* pagesTab_ = nullptr;
    TabPage* settingsTab_ = nullptr;
    QAction* info_ = nullptr;
    std::function<void()> showAbout_;
    PreviewSources previewSources_;
    PreviewKey shownKey_;
    int editDepth_ = 0;
};

}  // namespace quillora
