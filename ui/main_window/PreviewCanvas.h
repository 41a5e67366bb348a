#pragma once
// The preview box: draws its backdrop picture scaled into the preview frame,
// proportions kept and centred; nothing without a backdrop.

#include <QImage>
#include <QWidget>

namespace quillora {

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    void setBackdrop(const QImage& picture);
    const QImage& backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage backdrop_;
};

}  // namespace quillora
