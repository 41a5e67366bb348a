#include "ui/templates/Window4.h"

#include "ui/forms/WindowHints.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace quillora {

namespace {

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

Window4::Window4(TemplateList& list, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), list_(list)
{
    setObjectName(QStringLiteral("Window4"));
    setWindowTitle(Window4Title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(window4::Width, window4::Height);

    FormBuildOptions options;
    options.makeCanvas = [this](const ControlSpec& control, QWidget* p) {
        listBox_ = makeList(control, p);
        return listBox_;
    };
    controls_ = buildForm(window4Table(), this, options);
    binder_ = std::make_unique<FormBinder>(list_.form(), controls_);
    binder_->onClicked(window4::PushButton1, [this] { list_.PushButton1_Action(); });
    binder_->onClicked(window4::PushButton2, [this] { list_.PushButton2_Action(); });
    binder_->onClicked(window4::PushButton3, [this] { list_.PushButton3_Action(); });
    binder_->onClicked(window4::PushButton4, [this] { list_.PushButton4_Action(); });

    connect(listBox_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (showing_)
            return;
        const auto rows = listBox_->selectionModel()->selectedRows();
        list_.ListBox1_Change(rows.isEmpty() ? -1 : rows.first().row());
    });
    connect(listBox_, &QTableWidget::cellDoubleClicked, this, [this] { list_.ListBox1_DoubleClick(); });

    list_.rowsChanged = [this] { showRows(); };
    list_.selectionChanged = [this] { showSelection(); };
    list_.shownChanged = [this] { showShown(); };
    list_.scrollToStart = [this] { listBox_->horizontalScrollBar()->setValue(0); };
    showRows();
    showShown();
}

Window4::~Window4()
{
    list_.rowsChanged = {};
    list_.selectionChanged = {};
    list_.shownChanged = {};
    list_.scrollToStart = {};
}

void Window4::showRows()
{
    showing_ = true;
    const TemplateRows& rows = list_.rows();
    listBox_->clearContents();
    listBox_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int f = 0; f < SettingsTemplate::FieldCount; ++f)
            listBox_->setItem(r, f, new QTableWidgetItem(rows[r][f]));
    showing_ = false;
    showSelection();
}

void Window4::showSelection()
{
    showing_ = true;
    const int row = list_.selectedRow();
    if (row < 0)
        listBox_->clearSelection();
    else
        listBox_->selectRow(row);
    showing_ = false;
}

void Window4::showShown()
{
    setVisible(list_.isShown());
}

void Window4::closeEvent(QCloseEvent* event)
{
    // Hidden by the behaviour already: nothing to do. Otherwise the window
    // manager closes it, which is 閉じる.
    if (!list_.isShown() || list_.PushButton1_Action())
        event->accept();
    else
        event->ignore();
}

void Window4::showEvent(QShowEvent* event)
{
    // No close box, no minimise or maximise, not resizable: the window
    // manager is offered moving only, before the window is mapped.
    allowMovingOnly(this);
    QWidget::showEvent(event);
}

void Window4::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();  // no default or cancel button
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace quillora
