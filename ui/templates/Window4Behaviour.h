#pragma once
// The behaviour of the template list window 面付設定リスト, without any
// widget: the list of templates (the working copy of the preference file),
// the selection, the name field, the four buttons with their enabling rules,
// and whether the window is shown. The window only binds to this; tests drive
// it headless.
//
// The list is read from the file each time the window opens, every button
// works on the list, and only ListSave writes the list back. A file that
// cannot be read is never written over, and a failed write leaves the old
// file whole and the window open with its rows.
//
// Other instances of the program (another window, the run tool) may change
// the file while the list is open. A write therefore takes this list's
// changes since it read the file (the templates added, the ones removed) to
// the file as it is then, and the list takes up what the others wrote.

#include "engine/Session.h"
#include "form_model/FormModel.h"
#include "form_model/MessageSink.h"
#include "ui/templates/SettingsTemplate.h"
#include "ui/templates/TemplateFile.h"
#include "ui/templates/Window4Form.h"

#include <QString>

#include <chrono>
#include <functional>

namespace quillora::Window4 {

struct Services {
    // The preference file's place; no path, and why, when there is none.
    // Default: TemplateFile::locate().
    std::function<TemplateFile::Place()> locate;
    // How long a read or write waits for another instance to let go of
    // the file.
    std::chrono::milliseconds lockWait = TemplateFile::DefaultLockWait;
};

class Behaviour {
public:
    // `tell` shows the operator a message and returns once it has been read
    // (without one, messages go to the log).
    Behaviour(Session& session, MessageSink tell, Services services = {});
    ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // The name field and the buttons (the window's controls but the list).
    // An edit of the name goes in here, as the widgets' binder does.
    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    // --- what the window shows
    const TemplateRows& rows() const { return rows_; }
    int selectedRow() const { return selected_; }                    // -1: none
    QString name() const { return model_.text(names::EditField1); }  // the new template's name
    bool isShown() const { return shown_; }
    bool applyEnabled() const { return model_.enabled(names::PushButton2); }   // 設定
    bool deleteEnabled() const { return model_.enabled(names::PushButton3); }  // 登録削除
    bool addEnabled() const { return model_.enabled(names::PushButton4); }     // 新規登録

    // Hooks for the window; each may stay empty.
    std::function<void()> rowsChanged;
    std::function<void()> selectionChanged;
    std::function<void()> shownChanged;
    std::function<void()> scrollToStart;  // show the list's first column

    // --- handlers. Each catches its own errors and reports them, so nothing
    // escapes into the window's event handling.

    // The main window's button 面付設定保存・読込: finds the file, reads it
    // into the list (creates it empty when missing) and shows the window.
    // Returns true when the window is shown.
    bool PushButton10_Action();

    void ListBox1_Change(int row);  // the selection moved (-1: none)
    void EditField1_TextChange();   // the name changed, by the operator or by code
    void ListBox1_DoubleClick();    // applies exactly as 設定
    // 閉じる: writes the file, clears the name and hides the window. When the
    // file cannot be written the window stays open; returns false then.
    bool PushButton1_Action();
    void PushButton2_Action();  // 設定: applies the selected template, then as 閉じる
    void PushButton3_Action();  // 登録削除: removes the selected row, writes nothing
    void PushButton4_Action();  // 新規登録: captures the settings as a new template

    // Writes the list to the file: this list's changes since the file was
    // read go to the file as it is now. Shows the message and returns false
    // when it cannot; the file is then unchanged. A template that another
    // instance saved meanwhile under a name this list adds is such a case:
    // the list then shows both.
    bool ListSave();

private:
    TemplateFile::SaveResult::Status saveList(QString* clash);
    void adopt(const TemplateRows& rows);
    void applySelected();
    void removeRow(qsizetype row);
    void setSelected(int row);
    void setName(const QString& text);
    void setShown(bool shown);
    void say(const QString& text);
    static void call(const std::function<void()>& hook);

    Session& session_;
    MessageSink tell_;
    Services services_;
    FormModel model_;
    int subscription_ = 0;
    TemplateRows rows_;
    TemplateRows read_;  // the file's templates when last read or written
    // How many of the last rows are templates captured here and not yet
    // written. They go to the end of the file even where one of them equals,
    // to the letter, a template deleted from the list since it was read.
    qsizetype appended_ = 0;
    int selected_ = -1;
    bool shown_ = false;
    QString path_;  // the file the list is read from and written to
};

}  // namespace quillora::Window4
