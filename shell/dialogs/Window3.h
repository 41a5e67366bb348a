#pragma once
// The progress window of an imposition run: a small floating window above
// every other window, first with a spinning wheel and "面付け作業中...",
// then with a progress bar, a page counter and "貼り込み中しばらくお待ち下さい。".
// It holds no logic; the run switches its controls through QtRunUi.

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

class QTimer;

namespace quillora {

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
    explicit Window3(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QLabel* StaticText1() const { return staticText1_; }
    QLabel* PageNum() const { return pageNum_; }
    ChasingArrows* ChasingArrows1() const { return chasingArrows1_; }
    QLabel* StaticText2() const { return staticText2_; }

    // Shows the window without waiting; centred on the main screen the first
    // time. Pending paint and window-system events other than operator input
    // are handled so the window appears although the run keeps the thread.
    void showWithoutWaiting();
    // Paints the whole window at once, letting no operator input in.
    void repaintNow();

private:
    QProgressBar* progressBar1_;
    QLabel* staticText1_;
    QLabel* pageNum_;
    ChasingArrows* chasingArrows1_;
    QLabel* staticText2_;
    bool placed_ = false;
};

// The font the dialogs use: "Osaka" where it exists, else the CJK sans.
QFont dialogFont(int pointSize);
// Widens a label whose text does not fit, up to rightLimit; never narrows.
void fitLabelWidth(QLabel* label, int rightLimit);

}  // namespace quillora
