#pragma once
// The progress window of an imposition run: a small floating window above
// every other window, first with a spinning wheel and "面付け作業中...",
// then with a progress bar, a page counter and "貼り込み中しばらくお待ち下さい。".
// It holds no logic; the run switches its controls through QtRunUi.

#include "ui/forms/FormBuilder.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

class QTimer;

namespace quillora {

namespace window3 {
inline constexpr ControlName ProgressBar1{"ProgressBar1", "progress of the placing"};
inline constexpr ControlName StaticText1{"StaticText1", "caption 'placing, please wait'"};
inline constexpr ControlName PageNum{"PageNum", "page counter"};
inline constexpr ControlName ChasingArrows1{"ChasingArrows1", "spinning wheel"};
inline constexpr ControlName StaticText2{"StaticText2", "caption 'imposing...'"};
}  // namespace window3

// A spinning wheel without a value (the "chasing arrows").
class ChasingArrows : public QWidget {
    Q_OBJECT
public:
    explicit ChasingArrows(QWidget* parent = nullptr);
    int phase() const { return phase_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer* timer_;
    int phase_ = 0;
};

class Window3 : public QWidget {
    Q_OBJECT
public:
    // parent: the main window; the progress window stays above it.
    explicit Window3(QWidget* parent = nullptr);

    // The controls by their names: controls().get<QLabel>(window3::PageNum).
    const FormWidgets& controls() const { return controls_; }

    // Shows the window without waiting; centred on the main screen the first
    // time. Pending paint and window-system events other than operator input
    // are handled so the window appears although the run keeps the thread.
    void showWithoutWaiting();
    // Paints the whole window at once, letting no operator input in.
    void repaintNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    FormWidgets controls_;
    bool placed_ = false;
};

}  // namespace quillora
