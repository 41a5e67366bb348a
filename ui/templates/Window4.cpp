/*
 * Builds the template list window from its control table and ties it to its Behaviour. Button
 * clicks and list events go to the behaviour's actions, and the behaviour's four callbacks redraw
 * the rows, the selection and the window's visibility. The showing_ flag marks selection changes
 * the window makes itself, so that the signal they raise does not go back to the behaviour as an
 * operator's choice. The list is a read-only table with one row selected at a time; its columns
 * come from templateColumns.
 */
#include "ui/templates/Window4.h"

#include "ui/forms/WindowHints.h"
#include "ui/forms/WindowPlace.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace quillora::Window4 {

using namespace names;

namespace {

// Headings are UTF-8 and each column width is fixed. The row height is the control's font size
// plus 8, so a font of 12 gives rows 20 pixels high.
QTableWidget* makeList(const ControlSpec& control, QWidget* parent)
{
    const auto& columns = templateColumns();
    auto* list = new QTableWidget(0, int(columns.size()), parent);
    QStringList headings;
    for (const auto& c : columns)
        headings << QString::fromUtf8(c.heading);
    list->setHorizontalHeaderLabels(headings);
    for (int i = 0; i < int(columns.size()); ++i)
        list->setColumnWidth(i, columns[i].width);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->horizontalHeader()->setSectionsMovable(false);
    list->horizontalHeader()->setSectionsClickable(false);  // a click on a heading sorts nothing
    list->horizontalHeader()->setFont(formFont(control.font, control.face));
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(control.font + 8);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setWordWrap(false);
    return list;
}

}  // namespace

// The behaviour is made in the initializer list, so its form model exists before build() binds the
// controls to it.
Window::Window(Session& session, QWidget* parent, Services services)
    : FormWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      behaviour_(
          session, [this](const QString& text) { tell(text); }, std::move(services))
{
    setObjectName(QStringLiteral("Window4"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);
    centreOverParentAtEachShowing(this);

    FormBuildOptions options;
    // listBox_ stays null until build() calls this hook, and the connections below depend on it.
    options.makeCanvas = [this](const ControlSpec& control, QWidget* p) {
        listBox_ = makeList(control, p);
        return listBox_;
    };
    build(table(), behaviour_.model(), options);
    setKeys(Keys::NoButton);
    binder().onClicked(PushButton1, [this] { behaviour_.PushButton1_Action(); });
    binder().onClicked(PushButton2, [this] { behaviour_.PushButton2_Action(); });
    binder().onClicked(PushButton3, [this] { behaviour_.PushButton3_Action(); });
    binder().onClicked(PushButton4, [this] { behaviour_.PushButton4_Action(); });

    // Redraws made by showRows and showSelection are dropped through showing_. An operator's
    // change passes the first selected row, or -1 when the selection is emptied.
    connect(listBox_, &QTableWidget::itemSelectionChanged, this, guard([this] {
                if (showing_)
                    return;
                const auto rows = listBox_->selectionModel()->selectedRows();
                behaviour_.ListBox1_Change(rows.isEmpty() ? -1 : rows.first().row());
            }));
    connect(listBox_, &QTableWidget::cellDoubleClicked, this, guard([this] { behaviour_.ListBox1_DoubleClick(); }));

    // The callbacks are set after the connections, and the first redraw follows, so the window
    // starts out with the behaviour's rows and visibility.
    behaviour_.rowsChanged = [this] { showRows(); };
    behaviour_.selectionChanged = [this] { showSelection(); };
    behaviour_.shownChanged = [this] { showShown(); };
    behaviour_.scrollToStart = [this] { listBox_->horizontalScrollBar()->setValue(0); };
    showRows();
    showShown();
}

// The callbacks capture this. They are cleared before behaviour_ is destroyed, so nothing the
// behaviour runs from here on calls back into this window.
Window::~Window()
{
    behaviour_.rowsChanged = {};
    behaviour_.selectionChanged = {};
    behaviour_.shownChanged = {};
    behaviour_.scrollToStart = {};
}

// Once the window is visible, or when messages is set, the text goes through showMessage instead.
void Window::tell(const QString& text)
{
    // The opening's messages come while the list is still hidden: they show
    // over the main window.
    if (!isVisible() && !messages) {
        showMessageBox(parentWidget(), text);
        return;
    }
    showMessage(text);
}

// clearContents keeps the headings, and setRowCount matches the behaviour's row count. Column f
// shows field f of each row. The selection is drawn afresh after the rebuild, outside the showing_
// block, because showSelection sets the flag itself.
void Window::showRows()
{
    showing_ = true;
    const TemplateRows& rows = behaviour_.rows();
    listBox_->clearContents();
    listBox_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int f = 0; f < SettingsTemplate::FieldCount; ++f)
            listBox_->setItem(r, f, new QTableWidgetItem(rows[r][f]));
    showing_ = false;
    showSelection();
}

// A negative row clears the selection; any other row is selected whole, which fits the row
// selection behaviour.
void Window::showSelection()
{
    showing_ = true;
    const int row = behaviour_.selectedRow();
    if (row < 0)
        listBox_->clearSelection();
    else
        listBox_->selectRow(row);
    showing_ = false;
}

void Window::showShown() { setVisible(behaviour_.isShown()); }

// A window already hidden accepts the close without running 閉じる again. Otherwise the window closes
// only when PushButton1_Action returns true.
void Window::closeEvent(QCloseEvent* event)
{
    // Hidden by the behaviour already: nothing to do. Otherwise the window
    // manager closes it, which is 閉じる.
    if (!behaviour_.isShown() || behaviour_.PushButton1_Action())
        event->accept();
    else
        event->ignore();
}

void Window::showEvent(QShowEvent* event)
{
    // No close box, no minimise or maximise, not resizable: the window
    // manager is offered moving only, before the window is mapped.
    allowMovingOnly(this);
    QWidget::showEvent(event);
}

}  // namespace quillora::Window4
