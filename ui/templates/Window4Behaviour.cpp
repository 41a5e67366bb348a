#include "ui/templates/Window4Behaviour.h"

#include "engine/ErrorText.h"
#include "ui/templates/TemplateFile.h"
#include "ui/templates/TemplateSettings.h"

#include <QDebug>

#include <exception>

namespace quillora::Window4 {

namespace {

// A template this list adds, whose name another instance gave a template of
// its own since the list was read.
QString clashMessage(const QString& name)
{
    return QStringLiteral("テンプレート「%1」と同じ名前のテンプレートが、この一覧を開いた後にほかで登録されました。"
                          "どちらかを削除して下さい。設定ファイルは変更していません。")
        .arg(name);
}

}  // namespace

using namespace names;

Behaviour::Behaviour(Session& session, MessageSink tell, Services services)
    : session_(session), tell_(std::move(tell)), services_(std::move(services))
{
    if (!services_.locate)
        services_.locate = [] { return TemplateFile::locate(); };
    model_.addFromTable(table());
    subscription_ = model_.subscribe([this](const QString& name, SettingChange what) {
        if (what == SettingChange::Text && name == EditField1)
            EditField1_TextChange();
    });
}

Behaviour::~Behaviour() { model_.unsubscribe(subscription_); }

void Behaviour::call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void Behaviour::say(const QString& text)
{
    if (tell_)
        tell_(text);
    else
        qWarning().noquote() << text;
}

void Behaviour::setSelected(int row)
{
    if (row < 0 || row >= rows_.size())
        row = -1;
    if (row == selected_)
        return;
    selected_ = row;
    model_.setEnabled(PushButton2, row >= 0);
    model_.setEnabled(PushButton3, row >= 0);
    call(selectionChanged);
}

void Behaviour::setName(const QString& text) { model_.setText(EditField1, text); }

void Behaviour::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    call(shownChanged);
}

bool Behaviour::PushButton10_Action()
{
    try {
        const TemplateFile::Place place = services_.locate();
        if (place.path.isEmpty()) {
            say(TemplateFile::noFolderMessage(place.problem));
            return false;
        }
        const QString& path = place.path;
        path_ = path;
        const TemplateFile::Lock lock(path, services_.lockWait);
        if (!lock.held()) {
            say(lock.error());
            return false;
        }
        const TemplateFile::ReadResult read = TemplateFile::read(path);
        switch (read.status) {
        case TemplateFile::ReadResult::Failed:
            // Showing the old rows would let the next write replace a file
            // we could not read: the window stays closed.
            say(read.message);
            return false;
        case TemplateFile::ReadResult::Read:
            setSelected(-1);
            rows_ = read.rows;
            read_ = read.rows;
            appended_ = 0;
            call(rowsChanged);
            break;
        case TemplateFile::ReadResult::Missing: {
            // An empty file marks the place; the list keeps its rows, which
            // the next write adds to it.
            QString error;
            if (!TemplateFile::write(path, {}, &error))
                say(TemplateFile::saveFailedMessage(error));
            read_.clear();
            setSelected(-1);
            break;
        }
        }
        setShown(true);
        call(scrollToStart);
        return true;
    } catch (const std::exception& e) {
        say(QStringLiteral("面付設定リストを開けませんでした。\n") + errorText(e));
        return false;
    }
}

void Behaviour::ListBox1_Change(int row) { setSelected(row); }

void Behaviour::EditField1_TextChange() { model_.setEnabled(PushButton4, !name().isEmpty()); }

void Behaviour::adopt(const TemplateRows& rows)
{
    if (rows == rows_)
        return;
    const int keep = selected_ >= 0 ? int(rows.indexOf(rows_[selected_])) : -1;
    setSelected(-1);
    rows_ = rows;
    call(rowsChanged);
    setSelected(keep);
}

TemplateFile::SaveResult::Status Behaviour::saveList(QString* clash)
{
    using TemplateFile::SaveResult;
    if (path_.isEmpty()) {
        say(TemplateFile::noFolderMessage());
        return SaveResult::Failed;
    }
    const SaveResult saved = TemplateFile::save(path_, read_, rows_, appended_, services_.lockWait);
    switch (saved.status) {
    case SaveResult::Saved:
        read_ = saved.rows;
        appended_ = 0;
        adopt(saved.rows);
        break;
    case SaveResult::NameTaken: {
        // Nothing is written. The list now stands on the file as it is, with
        // this list's changes still to be saved, so the operator sees the
        // other template and can choose.
        qsizetype appended = 0;
        const TemplateRows rows = TemplateFile::applyChange(
            saved.rows, TemplateFile::changeBetween(read_, rows_, appended_), nullptr, &appended);
        appended_ = appended;
        adopt(rows);
        read_ = saved.rows;
        *clash = saved.name;
        break;
    }
    case SaveResult::Failed: say(saved.message); break;
    }
    return saved.status;
}

bool Behaviour::ListSave()
{
    QString clash;
    const auto status = saveList(&clash);
    if (status == TemplateFile::SaveResult::NameTaken)
        say(clashMessage(clash));
    return status == TemplateFile::SaveResult::Saved;
}

bool Behaviour::PushButton1_Action()
{
    if (!ListSave())
        return false;
    setName(QString());
    setShown(false);
    return true;
}

void Behaviour::applySelected()
{
    const int row = selected_;
    if (row < 0)
        return;
    try {
        TemplateSettings::apply(session_, rows_[row]);
    } catch (const std::exception& e) {
        // The controls already set keep their values; nothing is written and
        // the window stays open.
        say(QStringLiteral("テンプレートを適用できませんでした。\n") + errorText(e));
        return;
    }
    PushButton1_Action();
}

void Behaviour::ListBox1_DoubleClick() { applySelected(); }

void Behaviour::PushButton2_Action() { applySelected(); }

void Behaviour::PushButton3_Action()
{
    const int row = selected_;
    if (row < 0)
        return;
    setSelected(-1);
    removeRow(row);
}

void Behaviour::removeRow(qsizetype row)
{
    if (row >= rows_.size() - appended_)
        --appended_;  // a capture not yet written: one template fewer to add
    rows_.removeAt(row);
    call(rowsChanged);
}

void Behaviour::PushButton4_Action()
{
    const ImpositionSettings& form = session_.form;
    SettingsTemplate captured;
    try {
        const TemplateSettings::CaptureCheck check = TemplateSettings::checkCapture(rows_, name(), form);
        if (check == TemplateSettings::CaptureCheck::EmptyName || check == TemplateSettings::CaptureCheck::NameTaken) {
            say(TemplateSettings::refusalMessage(check));
            return;
        }
        if (check == TemplateSettings::CaptureCheck::SettingsIncomplete) {
            say(TemplateSettings::refusalMessage(check));
            setName(QString());
            setShown(false);
            return;
        }
        captured = TemplateSettings::capture(form, name());
    } catch (const std::exception& e) {
        say(QStringLiteral("テンプレートを登録できませんでした。\n") + errorText(e));
        return;
    }
    rows_ << captured;
    ++appended_;
    call(rowsChanged);
    QString clash;
    switch (saveList(&clash)) {
    case TemplateFile::SaveResult::Saved:
        setName(QString());
        setShown(false);
        return;
    case TemplateFile::SaveResult::NameTaken:
        if (clash.compare(captured.name(), Qt::CaseInsensitive) == 0) {
            // Another instance saved the name since this list was read: the
            // same refusal as a name taken in the list, which now shows it.
            const qsizetype at = rows_.lastIndexOf(captured);
            if (at >= 0) {
                if (selected_ == at)
                    setSelected(-1);
                removeRow(at);
            }
            say(TemplateSettings::refusalMessage(TemplateSettings::CaptureCheck::NameTaken));
            return;
        }
        say(clashMessage(clash));  // an earlier addition of this list
        return;
    case TemplateFile::SaveResult::Failed:
        // The new row stays in the list, and the name in its field: 閉じる
        // tries the write again, so nothing typed is lost.
        return;
    }
}

}  // namespace quillora::Window4
