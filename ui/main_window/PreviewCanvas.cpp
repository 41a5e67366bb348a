/*
 * Draws the preview's backdrop fitted by previewBox; setBackdrop stores the picture and its fit
 * size and schedules a repaint.
 */
#include "ui/main_window/PreviewCanvas.h"

#include "ui/main_window/PreviewBox.h"

#include <QPainter>

namespace quillora {

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PreviewCanvas::setBackdrop(const QImage& picture, QSize size)
{
    backdrop_ = picture;
    size_ = size.isEmpty() ? picture.size() : size;
    update();
}

QRect PreviewCanvas::shownBox() const { return backdrop_.isNull() ? QRect() : previewBox(size_); }

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    const QRect shown = shownBox();
    if (shown.isEmpty())
        return;
    // The canvas covers the preview frame; the picture's box is computed in
    // the same window coordinates.
    const QRect box = shown.translated(-previewFrame().topLeft());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box), backdrop_, QRectF(backdrop_.rect()));
}

}  // namespace quillora
