#pragma once
// What an imposition run shows to the operator, as one small interface: the
// modal message box, the yes/no question, the blank-page dialog and the
// progress window. The Qt windows implement it in the shell; tests and the
// headless run tool answer it from a script.

#include "engine/PageList.h"

#include <QString>

namespace quillora {

// The five controls of the progress window whose visibility a run switches.
enum class ProgressControl { ProgressBar1, PageNum, StaticText1, ChasingArrows1, StaticText2 };

class RunUi {
public:
    virtual ~RunUi() = default;

    // A modal message box with one OK button. Line breaks are "\n".
    virtual void message(const QString& text) = 0;
    // A modal question with Yes (the default) and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // Shows the blank-page dialog modally and returns its answer: "OK" when
    // the operator accepted the blank pages. Every other answer (including a
    // dialog closed some other way) means Cancel.
    virtual QString askBlankPages() = 0;
    // Blank pages were appended: renumber the list and show the new count in
    // the page-count label (the main window's PageCount). Without a window
    // there is no label, and renumbering is all.
    virtual void PageCount(PageList& pages) { pages.renumber(); }

    // The progress window. show() does not wait; repaintNow() paints the
    // window at once without letting operator input in.
    virtual void progressShow() = 0;
    virtual void progressHide() = 0;
    virtual void progressSetVisible(ProgressControl control, bool visible) = 0;
    virtual void progressSetValue(int percent) = 0;  // 0..100
    virtual void progressSetCounter(const QString& text) = 0;
    virtual void progressRepaint() = 0;
};

// The question text of the blank-page dialog (two lines, joined by CR as the
// dialog shows it).
inline QString blankPageQuestion() { return QStringLiteral("面付けページ数が足りません。\r白ページを追加します。"); }

}  // namespace quillora
