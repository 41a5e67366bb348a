#pragma once
// The preview box: draws its backdrop picture scaled into the preview frame,
// proportions kept and centred; nothing without a backdrop.

#include <QImage>
#include <QRect>
#include <QWidget>

namespace quillora {

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    // `size` is what the fit reads; the picture may carry more pixels (a page
    // drawn for a screen with small pixels), which are all drawn. An empty
    // size takes the picture's own.
    void setBackdrop(const QImage& picture, QSize size = {});
    const QImage& backdrop() const { return backdrop_; }
    // Where the picture is drawn, in window coordinates; empty without one.
    QRect shownBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage backdrop_;
    QSize size_;
};

}  // namespace quillora
