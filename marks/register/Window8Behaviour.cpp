#include "marks/register/Window8Behaviour.h"

#include "bridge/SwatchList.h"
#include "engine/ErrorText.h"
#include "engine/NumberText.h"
#include "engine/SettingsTabForm.h"

#include <algorithm>
#include <exception>

namespace quillora::Window8 {

using namespace names;

Behaviour::Behaviour(Session& session, LayoutBridge& bridge, MessageSink tell)
    : session_(session), bridge_(bridge), tell_(std::move(tell))
{
    model_.addFromTable(table());
    subscription_ = model_.subscribe([this](const QString& name, SettingChange what) {
        if (what == SettingChange::Checked && name == CheckBox1)
            model_.setEnabled(TextField2, model_.checked(CheckBox1));
    });
}

Behaviour::~Behaviour() { model_.unsubscribe(subscription_); }

void Behaviour::tell(const QString& text) const
{
    if (tell_)
        tell_(text);
}

void Behaviour::open()
{
    // The stored settings first: a swatch list that fails must not leave the
    // form's defaults on show, for OK would store them.
    const MakeRuvuvora::RegisterMarkSettings& stored = session_.run.registerMarks;
    model_.setText(TextField1, QString::number(stored.oriRegiStart));
    model_.setChecked(stored.gyakuRegi == 1 ? RadioButton1 : RadioButton2, true);
    model_.setChecked(CheckBox1, stored.nakaRegiFuchi == 0);
    model_.setText(TextField2, writeNumber(stored.nakaRegiFuchiW));
    model_.setText(TextField3, writeNumber(stored.nakaRegiX));
    // The menu is full before the stored colour is looked up in it. A colour
    // no longer in the document leaves the first row selected.
    try {
        loadColours();
    } catch (const std::exception& e) {
        tell(errorText(e));
        return;
    }
    selectColour(stored.nakaregiFColor);
}

void Behaviour::fillColours()
{
    try {
        loadColours();
    } catch (const std::exception& e) {
        // The menu stays as it was.
        tell(errorText(e));
    }
}

void Behaviour::loadColours()
{
    const QString reply = bridge_.ScriptCall(QStringLiteral("swatch"), {});
    const QStringList rows = readSwatchList(reply);
    model_.setItems(PopupMenu1, rows);
    model_.setIndex(PopupMenu1, rows.isEmpty() ? -1 : 0);
    coloursLoaded_ = true;
}

bool Behaviour::selectColour(const QString& name)
{
    const QStringList rows = model_.items(PopupMenu1);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            model_.setIndex(PopupMenu1, i);
            return true;
        }
    }
    return false;
}

QString Behaviour::negativeBiteInMessage()
{
    return QStringLiteral("食い込み量は0以上の数値のみです。\n初期設定は、0.5mmです。");
}

bool Behaviour::ok()
{
    const double biteIn = readNumber(model_.text(TextField3));
    if (!(biteIn >= 0)) {
        tell(negativeBiteInMessage());
        return false;
    }

    auto length = [](double mm) { return toSingle(std::clamp(mm, -kLengthBound, kLengthBound)); };
    MakeRuvuvora::RegisterMarkSettings& stored = session_.run.registerMarks;
    // Truncated toward zero: 2.9 is stored as 2, -1.5 as -1.
    stored.oriRegiStart =
        std::clamp(toInt64(readNumber(model_.text(TextField1))), -kStartNumberBound, kStartNumberBound);
    stored.gyakuRegi = model_.checked(RadioButton1) ? 1 : -1;
    stored.nakaRegiFuchi = model_.checked(CheckBox1) ? 0 : 1;
    // Kept even while the field is disabled, so it is there when the margin
    // is ticked again.
    stored.nakaRegiFuchiW = length(readNumber(model_.text(TextField2)));
    stored.nakaRegiX = length(biteIn);
    // A menu the document never filled says nothing about the colour.
    if (coloursLoaded_)
        stored.nakaregiFColor = model_.menuText(PopupMenu1);
    return true;
}

void Behaviour::cancel()
{
    if (session_.run.registerMarks.nakaregiFColor.isEmpty())
        session_.form.setChecked(SettingsTab::names::naktojiregi, false);
}

void naktojiregi_Action(const Session& session, const std::function<void()>& open)
{
    if (session.run.registerMarks.nakaregiFColor.isEmpty())
        open();
}

void PushButton16_Action(const std::function<void()>& open) { open(); }

}  // namespace quillora::Window8
