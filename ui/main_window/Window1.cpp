/*
 * Builds the main window: a fixed-size content widget holding a two-page tab panel, the page tab's
 * controls from PageTab::table bound to a PageTab::Behaviour, and the preview. Services passed in
 * are used when given; otherwise the window makes its own session, PDF dialog and EPS cache. Every
 * edit of the list runs through editList, which holds back preview refreshes until the edit ends
 * and then redraws only if the selected row's preview key has changed. The settings tab is added
 * afterwards through installSettingsTab.
 */
#include "ui/main_window/Window1.h"

#include "ui/forms/FormWindow.h"
#include "ui/forms/HandlerGuard.h"
#include "ui/forms/WindowPlace.h"
#include "ui/main_window/PageListModel.h"
#include "ui/main_window/PageListView.h"
#include "ui/main_window/PageTabForm.h"
#include "ui/main_window/PdfErrorDialog.h"
#include "ui/main_window/Pictures.h"
#include "ui/main_window/PreviewBox.h"
#include "ui/main_window/PreviewCanvas.h"
#include "ui/main_window/TabPage.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillora {

namespace {

// The list box's selection marks.
class ViewMarks : public RowMarks {
public:
    // Reads and sets marks through the list view's selection model, so they move with rows as the
    // view keeps them.
    ViewMarks(QAbstractItemView* view) : view_(view) {}
    bool isSelected(int row) const override
    {
        return view_->selectionModel() && view_->selectionModel()->isRowSelected(row, QModelIndex());
    }
    void setSelected(int row, bool on) override
    {
        auto* sel = view_->selectionModel();
        const QModelIndex index = view_->model()->index(row, 0);
        // Rows widens the mark from column 0 to the whole row.
        sel->select(index,
                    (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    }
    int rowCount() const override { return view_->model() ? view_->model()->rowCount() : 0; }

private:
    QAbstractItemView* view_;
};

}  // namespace

// Wraps a slot with guardedSlot, handing it message() as the place a failure's text goes.
template <class Handler>
auto Window1::guard(Handler handler)
{
    return guardedSlot([this](const QString& text) { message(text); }, std::move(handler));
}

Window1::Window1(QWidget* parent) : Window1(Services(), parent) {}

// session_ refers to the services' session when one is given, else to ownSession_, which is made
// only in that case.
Window1::Window1(Services services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)),
      ownSession_(services_.session ? nullptr : std::make_unique<Session>()),
      session_(services_.session ? *services_.session : *ownSession_)
{
    // A document window of fixed size with a close button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(designTitle());
    setFont(formFont(12));

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Window1Content"));
    content_->setFixedSize(windowSize());
    setCentralWidget(content_);
    // With a layout present, SetFixedSize makes the window take exactly the content's fixed size.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);

    // services_.pdfDialog and services_.epsCache end up pointing at the instance in use, given or
    // owned, so later code reads only services_.
    if (!services_.pdfDialog) {
        ownPdfDialog_ = std::make_unique<PdfErrorDialog>(this);
        services_.pdfDialog = ownPdfDialog_.get();
    }
    pdf_.dialog = services_.pdfDialog;
    pdf_.log = services_.pdfLog;
    if (!services_.epsCache) {
        ownEpsCache_ = std::make_unique<eps::Cache>();
        services_.epsCache = ownEpsCache_.get();
    }
    // Pages are drawn with as many pixels as the screen shows in a point,
    // so they stay sharp on a high-density screen.
    previewSources_ = platformPreviewSources(
        pdf_, [this] { return devicePixelRatioF(); }, *services_.epsCache, services_.epsSeconds);

    TabPanel1 = new QTabWidget(content_);
    TabPanel1->setObjectName(PageTab::names::TabPanel1);
    TabPanel1->setGeometry(10, 0, 620, 550);
    TabPanel1->setFont(formFont(12));
    // content_ is both the pages' first parent and the origin their window boxes count from;
    // addTab then makes the tab panel hold them.
    pagesTab_ = new TabPage(content_);
    pagesTab_->setObjectName(QStringLiteral("PageTab"));
    settingsTab_ = new TabPage(content_);
    settingsTab_->setObjectName(QStringLiteral("SettingsTab"));
    TabPanel1->addTab(pagesTab_, QStringLiteral("ページ設定"));
    TabPanel1->addTab(settingsTab_, QStringLiteral("面付設定"));
    TabPanel1->setCurrentIndex(0);
    connect(TabPanel1, &QTabWidget::currentChanged, this, guard([this] { TabPanel1_Change(); }));

    buildPageTab();

    // Centred only after the controls are built, so adjustSize sees the final size.
    placeCentred();
}

void Window1::placeCentred()
{
    adjustSize();
    centreOnScreen(this);
}

// Each object goes before what it refers to: pageTab_ holds a reference to *marks_, marks_ points
// at ListBox1, and ListBox1 shows model_.
Window1::~Window1()
{
    // The page tab and the model listen to the session's list, the settings
    // tab to its form: let go first.
    delete settingsTab_;
    settingsTab_ = nullptr;
    pageTab_.reset();
    marks_.reset();
    delete ListBox1;
    ListBox1 = nullptr;
    delete model_;
    model_ = nullptr;
}

void Window1::buildPageTab()
{
    buildPageControls();
    // The marks need ListBox1 and the behaviour needs the marks, so the controls come first and
    // the connections last.
    marks_ = std::make_unique<ViewMarks>(ListBox1);
    MessageSink messages = [this](const QString& text) { message(text); };
    pageTab_ = std::make_unique<PageTab::Behaviour>(session_.pages, *marks_, pageImportServices(), pageTabHooks(),
                                                    std::move(messages));
    connectPageButtons();
    connectPageList();
}

void Window1::buildPageControls()
{
    TabPage& tab = *pagesTab_;
    FormBuildOptions options;
    options.place = [&tab](QWidget* w, const QRect& box) { tab.place(w, box); };
    // The table has two canvas rows: ListBox1 becomes the page list view with a model over the
    // session's pages, and the other, Canvas2, a preview canvas starting on the quillora picture.
    options.makeCanvas = [this](const ControlSpec& control, QWidget* parent) -> QWidget* {
        if (control.name == PageTab::names::ListBox1) {
            auto* list = new PageListView(parent);
            // Parented to the window, yet deleted by hand in the destructor after the view.
            model_ = new PageListModel(session_.pages, this);
            list->setPageModel(model_);
            return list;
        }
        auto* canvas = new PreviewCanvas(parent);
        canvas->setBackdrop(appPictures().quillora());
        return canvas;
    };
    controls_ = buildForm(PageTab::table(), &tab, options);
    // TabPanel1 is not in the table, so it is added by hand to be found by name.
    controls_.insert(PageTab::names::TabPanel1, TabPanel1);
    ListBox1 = controls_.get<PageListView>(PageTab::names::ListBox1);
    PageNum = controls_.get<QLabel>(PageTab::names::PageNum);
    PreviewCheck = controls_.get<QCheckBox>(PageTab::names::PreviewCheck);
    Canvas2 = controls_.get<PreviewCanvas>(PageTab::names::Canvas2);
    StaticText1 = controls_.get<QLabel>(PageTab::names::StaticText1);
    StaticText29 = controls_.get<QLabel>(PageTab::names::StaticText29);
    PushButton13 = controls_.get<QPushButton>(PageTab::names::PushButton13);
    PushButton14 = controls_.get<QPushButton>(PageTab::names::PushButton14);
    // The label shows the count from the start; later the behaviour writes it through
    // setPageNumText.
    PageNum->setText(session_.pages.pageCountText());
}

PDFAnalyze::ImportServices Window1::pageImportServices()
{
    return PDFAnalyze::engineImportServices(pdf_, services_.bridge);
}

PageTab::Hooks Window1::pageTabHooks()
{
    PageTab::Hooks hooks;
    hooks.setPageNumText = [this](const QString& text) { PageNum->setText(text); };
    hooks.clearPreviewName = [this] { StaticText1->clear(); };
    // A chooser given in services replaces the dialog.
    hooks.chooseFile = [this] { return services_.chooseFile ? services_.chooseFile() : defaultChooseFile(); };
    return hooks;
}

void Window1::connectPageButtons()
{
    PageTab::Behaviour* pt = pageTab_.get();
    // Each of the eight list buttons runs its Behaviour member through editList inside guard, so a
    // failure is reported and the preview is checked once the edit is over.
    const auto button = [this, pt](const ControlName& name, void (PageTab::Behaviour::*action)()) {
        connect(controls_.get<QPushButton>(name), &QPushButton::clicked, this,
                guard([this, pt, action] { editList([pt, action] { (pt->*action)(); }); }));
    };
    button(PageTab::names::PushButton1, &PageTab::Behaviour::PushButton1_Action);
    button(PageTab::names::PushButton2, &PageTab::Behaviour::PushButton2_Action);
    button(PageTab::names::PushButton3, &PageTab::Behaviour::PushButton3_Action);
    button(PageTab::names::PushButton4, &PageTab::Behaviour::PushButton4_Action);
    button(PageTab::names::PushButton5, &PageTab::Behaviour::PushButton5_Action);
    button(PageTab::names::PushButton6, &PageTab::Behaviour::PushButton6_Action);
    button(PageTab::names::PushButton7, &PageTab::Behaviour::PushButton7_Action);
    button(PageTab::names::PushButton8, &PageTab::Behaviour::PushButton8_Action);
    // Previous and next page only change the selection, so they bypass editList.
    connect(PushButton13, &QPushButton::clicked, this, guard([this] { PushButton13_Action(); }));
    connect(PushButton14, &QPushButton::clicked, this, guard([this] { PushButton14_Action(); }));
}

void Window1::connectPageList()
{
    PageTab::Behaviour* pt = pageTab_.get();
    // Dropped files are imported once the drop itself has ended: the services
    // may show modal dialogs, which must not hold the desktop's drag open.
    connect(ListBox1, &PageListView::filesDropped, this,
            guard([this, pt](const QStringList& files) { editList([pt, &files] { pt->ListBox1_DropObject(files); }); }),
            Qt::QueuedConnection);
    // A drag inside the list is handled at once, as one edit.
    connect(ListBox1, &PageListView::rowsDragged, this, guard([this, pt](const std::vector<int>& rows, int before) {
                editList([pt, &rows, before] { pt->dragRows(rows, before); });
            }));
    // Any selection change redraws the preview, unless an edit is under way.
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guard([this] { ListBox1_Change(); }));
    // Connected after the view's own bookkeeping, so the selection has
    // followed the change by the time the preview looks at it.
    connect(model_, &QAbstractItemModel::rowsInserted, this, guard([this] { listChanged(); }));
    connect(model_, &QAbstractItemModel::rowsRemoved, this, guard([this] { listChanged(); }));
    connect(model_, &QAbstractItemModel::rowsMoved, this, guard([this] { listChanged(); }));
    connect(model_, &QAbstractItemModel::modelReset, this, guard([this] { listChanged(); }));
    connect(model_, &QAbstractItemModel::dataChanged, this, guard([this] { listChanged(); }));
    connect(model_, &QAbstractItemModel::layoutChanged, this, guard([this] { listChanged(); }));
    // Turning the preview on or off redraws it at once.
    connect(PreviewCheck, &QCheckBox::toggled, this, guard([this] { ListBox1_Change(); }));
}

void Window1::installSettingsTab(const SettingsTabBuilder& build)
{
    if (build)
        build(*this, *settingsTab_);
}

void Window1::Event_Open(const Startup& startup)
{
    setWindowTitle(startup.myVersion);

    // The update check and its window.
    const QString appId = QStringLiteral("1");
    serialNumber = startup.hooks.getSerial ? startup.hooks.getSerial() : QString();
    // The parts are joined without separators: major 2, minor 1, revision 3 give "213".
    const QString version =
        QString::number(startup.major) + QString::number(startup.minor) + QString::number(startup.revision);
    // The update window opens only when the check hook exists and returns true and a window hook
    // exists.
    if (startup.hooks.updateCheck && startup.hooks.updateCheck(appId, version, serialNumber) &&
        startup.hooks.showUpdateWindow)
        startup.hooks.showUpdateWindow();

    setOpeningValues(session_);

    if (startup.hooks.addFontList)
        startup.hooks.addFontList();
}

void Window1::AddMenuHandlers(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    // The About action is looked up by its object name Info; without it nothing is connected.
    info_ = menuBar->findChild<QAction*>(QStringLiteral("Info"));
    if (!info_)
        return;
    info_->setEnabled(isActiveWindow());
    connect(info_, &QAction::triggered, this, guard([this] {
                if (showAbout_)
                    showAbout_();
            }));
}

void Window1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The About item works only while the main window is the active one.
    if (event->type() == QEvent::ActivationChange && info_)
        info_->setEnabled(isActiveWindow());
}

void Window1::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing the main window ends the whole application with exit code 0.
    QCoreApplication::exit(0);
}

void Window1::TabPanel1_Change()
{
    // Canvas1 is found by name and repainted only when present; repaint draws at once rather than
    // scheduling.
    if (auto* canvas1 = findChild<QWidget*>(SettingsTab::names::Canvas1))
        canvas1->repaint();
    Canvas2->repaint();
    TabPanel1->repaint();
    repaint();
}

Window1::PreviewKey Window1::currentPreviewKey() const
{
    // No key while the preview is off, so listChanged then finds nothing to redraw.
    if (!PreviewCheck->isChecked())
        return std::nullopt;
    // firstSelected() is -1 when nothing is selected; a null entry gives no key.
    const PageEntry* row = model_->entry(marks_->firstSelected());
    if (!row)
        return std::nullopt;
    return std::array<QString, 3>{row->name(), row->path(), row->page()};
}

void Window1::ListBox1_Change()
{
    // Inside an edit the preview waits; editList calls listChanged when the edit ends.
    if (editDepth_ > 0)
        return;
    const PageEntry* row = model_->entry(marks_->firstSelected());
    // The key shown now is recorded, so listChanged can tell later whether the selected row's
    // preview would differ.
    shownKey_ = currentPreviewKey();
    showPreview(refreshPreview(row, PreviewCheck->isChecked(), previewSources_));
}

void Window1::listChanged()
{
    if (editDepth_ > 0)
        return;
    // Example: inserting a row below the selected one leaves its name, path and page alike, so the
    // key matches and nothing is redrawn.
    if (currentPreviewKey() != shownKey_)
        ListBox1_Change();
}

template <class Edit>
void Window1::editList(Edit&& edit)
{
    // Signals raised during the edit find the depth above zero and wait; a nested editList also
    // leaves it above zero, so only the outermost end checks the preview.
    ++editDepth_;
    try {
        edit();
    } catch (...) {
        // On failure the depth is restored and the preview brought up to date before the exception
        // goes on to the guard.
        --editDepth_;
        listChanged();
        throw;
    }
    --editDepth_;
    listChanged();
}

void Window1::showPreview(const PreviewShown& shown)
{
    using B = PreviewShown::Backdrop;
    // Keep leaves the current backdrop; Picture passes the page's fit size, which may be smaller
    // than its pixel count.
    switch (shown.backdrop) {
    case B::Keep: break;
    case B::quillora: Canvas2->setBackdrop(appPictures().quillora()); break;
    case B::INDDDOC: Canvas2->setBackdrop(appPictures().INDDDOC()); break;
    case B::NoImage: Canvas2->setBackdrop(appPictures().NoImage()); break;
    case B::Picture: Canvas2->setBackdrop(shown.picture.image, shown.picture.size); break;
    }
    StaticText1->setText(shown.fileName);
    StaticText29->setText(shown.sizeText);
    if (!shown.message.isEmpty())
        message(shown.message);
}

// The row above or below becomes the one selected row; the preview follows
// the selection.
void Window1::PushButton13_Action() { selectOnly(previousRow(marks_->firstSelected(), session_.pages.rowCount())); }

void Window1::PushButton14_Action() { selectOnly(nextRow(marks_->firstSelected(), session_.pages.rowCount())); }

void Window1::selectOnly(int row)
{
    // A negative row selects nothing; otherwise ClearAndSelect leaves exactly this row selected,
    // and selectionChanged then redraws the preview.
    if (row >= 0)
        ListBox1->selectionModel()->select(model_->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Window1::prepareOpenDialog(QFileDialog& dialog)
{
    dialog.setWindowTitle(QStringLiteral("ファイル選択"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The prompt stands where the chosen file's name is shown.
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイルを選択して下さい。"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選択"));
    // Every file: the page list sorts out the kinds it takes afterwards.
    dialog.setNameFilter(QStringLiteral("* (*)"));
}

QString Window1::defaultChooseFile()
{
    QFileDialog dialog(this);
    centreOverParentAtEachShowing(&dialog);
    prepareOpenDialog(dialog);
    // Cancel, or an accept with no file, returns an empty text, which Hooks::chooseFile treats as
    // Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void Window1::message(const QString& text)
{
    // A message service replaces the box shown over this window.
    if (services_.message)
        services_.message(text);
    else
        showMessageBox(this, text);
}

}  // namespace quillora
