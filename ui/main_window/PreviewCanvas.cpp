#include "ui/main_window/PreviewCanvas.h"

#include "ui/main_window/PreviewBox.h"

#include <QPainter>

namespace quillora {

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PreviewCanvas::setBackdrop(const QImage& picture)
{
    backdrop_ = picture;
    update();
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    if (backdrop_.isNull())
        return;
    // The canvas covers the preview frame; the picture's box is computed in
    // the same window coordinates.
    const QRect box = previewBox(backdrop_.size()).translated(-previewFrame().topLeft());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, backdrop_);
}

}  // namespace quillora
