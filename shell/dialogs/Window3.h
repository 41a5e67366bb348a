#pragma once
// Window3: the progress window of an imposition run, a small floating
// window above every other window, first with a spinning wheel and
// "面付け作業中...", then with a progress bar, a page counter and
// "貼り込み中しばらくお待ち下さい。". The run switches its controls through
// the behaviour (QtRunUi); the window is built once by its owner and only
// shown and hidden, so it keeps its state between runs.

#include "shell/dialogs/Window3Behaviour.h"
#include "ui/forms/FormWindow.h"

class QTimer;

namespace quillora::Window3 {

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

class Window : public FormWindow {
    Q_OBJECT
public:
    // parent: the main window; the progress window stays above it.
    explicit Window(QWidget* parent = nullptr);

    Behaviour& behaviour() { return behaviour_; }

    // Shows the window without waiting; centred on the main screen the first
    // time. Pending paint and window-system events other than operator input
    // are handled so the window appears although the run keeps the thread.
    void showWithoutWaiting();
    // Paints the whole window at once, letting no operator input in.
    void repaintNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPictures();

    Behaviour behaviour_;
    bool placed_ = false;
};

}  // namespace quillora::Window3
