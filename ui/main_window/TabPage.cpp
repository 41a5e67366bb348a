/*
 * Keeps each placed widget's window-coordinate box and, on every place and on each resize, move or
 * show of the page, turns the boxes into geometry relative to each widget's parent.
 */
#include "ui/main_window/TabPage.h"

namespace quillora {

TabPage::TabPage(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {}

void TabPage::place(QWidget* child, const QRect& windowBox)
{
    for (auto& [w, box] : boxes_)
        if (w == child) {
            box = windowBox;
            relayout();
            return;
        }
    boxes_.emplace_back(child, windowBox);
    relayout();
}

QRect TabPage::windowBox(const QWidget* child) const
{
    for (const auto& [w, box] : boxes_)
        if (w == child)
            return box;
    return {};
}

void TabPage::relayout()
{
    if (!content_)
        return;
    for (auto& [w, box] : boxes_) {
        if (!w || !w->parentWidget())
            continue;
        // Example: with GroupBox1 at (315, 33), StaticText1's box (327, 463) gets the geometry
        // (12, 430). This needs the parent's geometry already set, which the list's insertion
        // order gives when parents are placed first.
        const QPoint origin = w->parentWidget()->mapTo(content_, QPoint(0, 0));
        w->setGeometry(box.translated(-origin));
    }
}

void TabPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TabPage::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    relayout();
}

void TabPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

}  // namespace quillora
