#include "marks/register/Window8Logic.h"

#include "bridge/SwatchList.h"
#include "engine/NumberText.h"

#include <algorithm>

namespace Window8 {

using namespace names;
using quillora::readNumber;
using quillora::writeNumber;

Logic::Logic(quillora::Session& session, quillora::LayoutBridge& bridge) : session_(session), bridge_(bridge)
{
    form_.addFromTable(controlTable());
    subscription_ = form_.subscribe([this](const QString& name, quillora::SettingChange what) {
        if (what == quillora::SettingChange::Checked && name == CheckBox1)
            form_.setEnabled(TextField2, form_.checked(CheckBox1));
    });
}

Logic::~Logic() { form_.unsubscribe(subscription_); }

void Logic::open()
{
    // The stored settings first: a swatch list that fails must not leave the
    // form's defaults on show, for OK would store them.
    const MakeRuvuvora::RegisterMarkSettings& stored = session_.run.registerMarks;
    form_.setText(TextField1, QString::number(stored.oriRegiStart));
    form_.setChecked(stored.gyakuRegi == 1 ? RadioButton1 : RadioButton2, true);
    form_.setChecked(CheckBox1, stored.nakaRegiFuchi == 0);
    form_.setText(TextField2, writeNumber(stored.nakaRegiFuchiW));
    form_.setText(TextField3, writeNumber(stored.nakaRegiX));
    // The menu is full before the stored colour is looked up in it. A colour
    // no longer in the document leaves the first row selected.
    fillColours();
    selectColour(stored.nakaregiFColor);
}

void Logic::fillColours()
{
    const QString reply = bridge_.ScriptCall(QStringLiteral("swatch"), {});
    const QStringList rows = quillora::readSwatchList(reply);
    form_.setItems(PopupMenu1, rows);
    form_.setIndex(PopupMenu1, rows.isEmpty() ? -1 : 0);
    coloursLoaded_ = true;
}

bool Logic::selectColour(const QString& name)
{
    const QStringList rows = form_.items(PopupMenu1);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            form_.setIndex(PopupMenu1, i);
            return true;
        }
    }
    return false;
}

QString Logic::negativeBiteInMessage()
{
    return QStringLiteral("食い込み量は0以上の数値のみです。\n初期設定は、0.5mmです。");
}

std::optional<QString> Logic::ok()
{
    const double biteIn = readNumber(form_.text(TextField3));
    if (!(biteIn >= 0))
        return negativeBiteInMessage();

    auto length = [](double mm) { return quillora::toSingle(std::clamp(mm, -kLengthBound, kLengthBound)); };
    MakeRuvuvora::RegisterMarkSettings& stored = session_.run.registerMarks;
    // Truncated toward zero: 2.9 is stored as 2, -1.5 as -1.
    stored.oriRegiStart =
        std::clamp(quillora::toInt64(readNumber(form_.text(TextField1))), -kStartNumberBound, kStartNumberBound);
    stored.gyakuRegi = form_.checked(RadioButton1) ? 1 : -1;
    stored.nakaRegiFuchi = form_.checked(CheckBox1) ? 0 : 1;
    // Kept even while the field is disabled, so it is there when the margin
    // is ticked again.
    stored.nakaRegiFuchiW = length(readNumber(form_.text(TextField2)));
    stored.nakaRegiX = length(biteIn);
    // A menu the document never filled says nothing about the colour.
    if (coloursLoaded_)
        stored.nakaregiFColor = form_.menuText(PopupMenu1);
    return std::nullopt;
}

void Logic::cancel()
{
    if (session_.run.registerMarks.nakaregiFColor.isEmpty())
        session_.form.setChecked(QStringLiteral("naktojiregi"), false);
}

}  // namespace Window8
