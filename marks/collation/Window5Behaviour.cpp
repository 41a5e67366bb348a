#include "marks/collation/Window5Behaviour.h"

#include "bridge/FontKey.h"
#include "bridge/SwatchList.h"
#include "engine/NumberText.h"
#include "engine/SettingsTabForm.h"

namespace quillora::Window5 {

using namespace names;

Behaviour::Behaviour(Session& session, LayoutBridge& bridge, MessageSink tell)
    : session_(session), bridge_(bridge), tell_(std::move(tell))
{
    model_.addFromTable(table());
}

QString Behaviour::incompleteMessage()
{
    return QStringLiteral("設定が正しく入力されていません。もう一度確認をして下さい。");
}

bool Behaviour::stored() const { return session_.run.collation.stored(); }

void Behaviour::setShown(bool on)
{
    if (shown_ == on)
        return;
    shown_ = on;
    if (onShown_)
        onShown_(on);
}

void Behaviour::open()
{
    const bool creating = !created_;
    if (creating) {
        // The font menu is filled once: the list does not change while the
        // program runs, so menu row k stays font-list row k - 1.
        QStringList fonts{QString::fromUtf8(kChooseFont)};
        for (const FontRow& row : session_.fontList)
            fonts << row.family + QLatin1Char(' ') + row.style;
        model_.setItems(PopupMenu2, fonts);
        model_.setIndex(PopupMenu2, 0);
        created_ = true;
    }
    setShown(true);
    // The colours come last: a swatch list that fails goes up to the
    // handler that opened the window, which tells it, while the window
    // stays open with its colour menu empty for 取り込む to fill.
    if (creating)
        fillColours();
}

void Behaviour::fillColours()
{
    // The reply is read before any row goes, so a failing operation leaves
    // the menu as it was; its error goes up to the handler.
    const QStringList swatches = readSwatchList(bridge_.ScriptCall(QStringLiteral("swatch"), {}));
    model_.setItems(PopupMenu3, swatches);
    model_.setIndex(PopupMenu3, swatches.isEmpty() ? -1 : 0);
}

bool Behaviour::selectFont(const QString& font)
{
    const FontKey key = FontKey::read(font);
    const std::vector<FontRow>& rows = session_.fontList;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].family == key.family && (!key.style || rows[i].style == *key.style)) {
            model_.setIndex(PopupMenu2, int(i) + 1);
            return true;
        }
    }
    return false;
}

bool Behaviour::selectColour(const QString& name)
{
    const int row = int(model_.items(PopupMenu3).indexOf(name));
    if (row < 0)
        return false;
    model_.setIndex(PopupMenu3, row);
    return true;
}

void Behaviour::load()
{
    const MakeRuvuvora::CollationMarkSettings& c = session_.run.collation;
    if (!stored())
        return;
    const auto& e = c.setyousettei;
    model_.setText(EditField1, e[0]);
    model_.setText(EditField2, e[1]);
    model_.setText(EditField3, e[2]);
    model_.setIndex(PopupMenu2, toInt(readNumber(e[3])));
    model_.setText(EditField4, e[5]);
    // A colour the menu no longer holds (rows reloaded from another document)
    // selects none rather than another colour.
    model_.setIndex(PopupMenu3, int(model_.items(PopupMenu3).indexOf(e[6])));
    model_.setText(EditField41, QString::number(c.SetyouStart));
    model_.setText(EditField21, QString::number(c.SetyouOrikaeshi));
}

bool Behaviour::store()
{
    // A text of blanks counts as filled; the title and the colour may be
    // empty.
    const bool complete = !model_.text(EditField1).isEmpty() && !model_.text(EditField2).isEmpty() &&
                          model_.index(PopupMenu2) > 0 && !model_.text(EditField4).isEmpty() &&
                          !model_.text(EditField41).isEmpty() && !model_.text(EditField21).isEmpty();
    if (!complete) {
        if (tell_)
            tell_(incompleteMessage());
        return false;
    }
    MakeRuvuvora::CollationMarkSettings& c = session_.run.collation;
    c.setyousettei = {model_.text(EditField1),     model_.text(EditField2),
                      model_.text(EditField3),     QString::number(model_.index(PopupMenu2)),
                      model_.menuText(PopupMenu2), model_.text(EditField4),
                      model_.menuText(PopupMenu3)};
    c.SetyouStart = toInt64(readNumber(model_.text(EditField41)));
    c.SetyouOrikaeshi = toInt64(readNumber(model_.text(EditField21)));
    setShown(false);
    return true;
}

void Behaviour::cancel()
{
    // Unticking runs the box's own handler, which finds the window shown and
    // opens nothing more.
    if (!stored())
        session_.form.setChecked(SettingsTab::names::setyou, false);
    setShown(false);
}

void setyou_Action(Behaviour& window)
{
    if (!window.stored())
        window.open();
}

void PushButton12_Action(Behaviour& window)
{
    window.load();
    window.open();
}

}  // namespace quillora::Window5
