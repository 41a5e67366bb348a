#pragma once
// One page of the main window's tab panel. Controls are placed by their box
// in window coordinates (from the top-left corner of the window's content),
// whatever the tab panel's frame and tab bar take; the page maps the boxes
// onto its children whenever the tab panel lays it out.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace quillora {

class TabPage : public QWidget {
    Q_OBJECT
public:
    // `content`: the widget whose top-left corner window coordinates count from.
    TabPage(QWidget* content, QWidget* parent = nullptr);

    // Places `child` (a child of this page, or of a control on it) at the box
    // given in window coordinates. Place parents before their children.
    void place(QWidget* child, const QRect& windowBox);
    // The box a control was placed at, in window coordinates.
    QRect windowBox(const QWidget* child) const;

    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> content_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> boxes_;
};

}  // namespace quillora
