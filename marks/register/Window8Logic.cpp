#include "marks/register/Window8Logic.h"

#include "bridge/SwatchList.h"
#include "engine/NumberText.h"

#include <algorithm>

namespace Window8 {

using quillora::readNumber;
using quillora::writeNumber;

Logic::Logic(quillora::Session& session, quillora::LayoutBridge& bridge) : session_(session), bridge_(bridge) {}

void Logic::open()
{
    // The menu is full before the stored colour is looked up in it.
    fillColours();
    const MakeRuvuvora::RegisterMarkSettings& stored = session_.run.registerMarks;
    controls.startNumber = QString::number(stored.oriRegiStart);
    controls.normalPlacement = stored.gyakuRegi == 1;
    setMargin(stored.nakaRegiFuchi == 0);
    controls.marginWidth = writeNumber(stored.nakaRegiFuchiW);
    controls.biteIn = writeNumber(stored.nakaRegiX);
    // A colour no longer in the document leaves the first row selected.
    selectColour(stored.nakaregiFColor);
}

void Logic::fillColours()
{
    const QString reply = bridge_.ScriptCall(QStringLiteral("swatch"), {});
    controls.colours = quillora::readSwatchList(reply);
    controls.colour = controls.colours.isEmpty() ? -1 : 0;
}

void Logic::setMargin(bool on)
{
    controls.margin = on;
    controls.marginWidthEnabled = on;
}

bool Logic::selectColour(const QString& name)
{
    for (int i = 0; i < controls.colours.size(); ++i) {
        if (controls.colours.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            controls.colour = i;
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
    const double biteIn = readNumber(controls.biteIn);
    if (!(biteIn >= 0))
        return negativeBiteInMessage();

    auto length = [](double mm) { return quillora::toSingle(std::clamp(mm, -kLengthBound, kLengthBound)); };
    MakeRuvuvora::RegisterMarkSettings& stored = session_.run.registerMarks;
    // Truncated toward zero: 2.9 is stored as 2, -1.5 as -1.
    stored.oriRegiStart =
        std::clamp(quillora::toInt64(readNumber(controls.startNumber)), -kStartNumberBound, kStartNumberBound);
    stored.gyakuRegi = controls.normalPlacement ? 1 : -1;
    stored.nakaRegiFuchi = controls.margin ? 0 : 1;
    // Kept even while the field is disabled, so it is there when the margin
    // is ticked again.
    stored.nakaRegiFuchiW = length(readNumber(controls.marginWidth));
    stored.nakaRegiX = length(biteIn);
    stored.nakaregiFColor =
        controls.colour >= 0 && controls.colour < controls.colours.size() ? controls.colours.at(controls.colour)
                                                                          : QString();
    return std::nullopt;
}

void Logic::cancel()
{
    if (session_.run.registerMarks.nakaregiFColor.isEmpty())
        session_.form.setChecked(QStringLiteral("naktojiregi"), false);
}

}  // namespace Window8
