#include "marks/collation/Window5Logic.h"

#include "bridge/SwatchList.h"
#include "engine/NumberText.h"
#include "engine/SettingsForm.h"
#include "marks/collation/Window5Form.h"

namespace Window5 {

using quillora::readNumber;
using quillora::toInt64;

Logic::Logic(quillora::Session& session, quillora::LayoutBridge& bridge,
             std::function<void(const QString&)> message)
    : session_(session), bridge_(bridge), message_(std::move(message))
{
    model_.addFromTable(table());
}

QString Logic::incompleteMessage()
{
    return QStringLiteral("設定が正しく入力されていません。もう一度確認をして下さい。");
}

bool Logic::stored() const
{
    return session_.run.collation.stored();
}

void Logic::setShown(bool on)
{
    if (shown_ == on)
        return;
    shown_ = on;
    if (onShown_)
        onShown_(on);
}

void Logic::open()
{
    if (!created_) {
        // The font menu is filled once: the list does not change while the
        // program runs, so menu row k stays font-list row k - 1.
        QStringList fonts{QString::fromUtf8(kChooseFont)};
        for (const quillora::FontRow& row : session_.fontList)
            fonts << row.family + QLatin1Char(' ') + row.style;
        model_.setItems(PopupMenu2, fonts);
        model_.setIndex(PopupMenu2, 0);
        fillColours();
        created_ = true;
    }
    setShown(true);
}

void Logic::fillColours()
{
    // The reply is read before any row goes, so a failing operation leaves
    // the menu as it was.
    const QStringList names = quillora::readSwatchList(bridge_.ScriptCall(QStringLiteral("swatch"), {}));
    model_.setItems(PopupMenu3, names);
    model_.setIndex(PopupMenu3, names.isEmpty() ? -1 : 0);
}

bool Logic::selectFont(const QString& font)
{
    const qsizetype tab = font.indexOf(QLatin1Char('\t'));
    const QString family = tab < 0 ? font : font.left(tab);
    const std::vector<quillora::FontRow>& rows = session_.fontList;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].family == family && (tab < 0 || rows[i].style == font.mid(tab + 1))) {
            model_.setIndex(PopupMenu2, int(i) + 1);
            return true;
        }
    }
    return false;
}

bool Logic::selectColour(const QString& name)
{
    const int row = int(model_.items(PopupMenu3).indexOf(name));
    if (row < 0)
        return false;
    model_.setIndex(PopupMenu3, row);
    return true;
}

void Logic::load()
{
    const MakeRuvuvora::CollationMarkSettings& c = session_.run.collation;
    if (!stored())
        return;
    const auto& e = c.setyousettei;
    model_.setText(EditField1, e[0]);
    model_.setText(EditField2, e[1]);
    model_.setText(EditField3, e[2]);
    model_.setIndex(PopupMenu2, quillora::toInt(readNumber(e[3])));
    model_.setText(EditField4, e[5]);
    // A colour the menu no longer holds (rows reloaded from another document)
    // selects none rather than another colour.
    model_.setIndex(PopupMenu3, int(model_.items(PopupMenu3).indexOf(e[6])));
    model_.setText(EditField41, QString::number(c.SetyouStart));
    model_.setText(EditField21, QString::number(c.SetyouOrikaeshi));
}

bool Logic::store()
{
    // A text of blanks counts as filled; the title and the colour may be
    // empty.
    const bool complete = !model_.text(EditField1).isEmpty() && !model_.text(EditField2).isEmpty() &&
                          model_.index(PopupMenu2) > 0 && !model_.text(EditField4).isEmpty() &&
                          !model_.text(EditField41).isEmpty() && !model_.text(EditField21).isEmpty();
    if (!complete) {
        if (message_)
            message_(incompleteMessage());
        return false;
    }
    MakeRuvuvora::CollationMarkSettings& c = session_.run.collation;
    c.setyousettei = {model_.text(EditField1),
                      model_.text(EditField2),
                      model_.text(EditField3),
                      QString::number(model_.index(PopupMenu2)),
                      model_.menuText(PopupMenu2),
                      model_.text(EditField4),
                      model_.menuText(PopupMenu3)};
    c.SetyouStart = toInt64(readNumber(model_.text(EditField41)));
    c.SetyouOrikaeshi = toInt64(readNumber(model_.text(EditField21)));
    setShown(false);
    return true;
}

void Logic::cancel()
{
    // Unticking runs the box's own handler, which finds the window shown and
    // opens nothing more.
    if (!stored())
        session_.form.setChecked(quillora::settings::setyou, false);
    setShown(false);
}

}  // namespace Window5

namespace Window1 {

void setyou_Action(Window5::Logic& window)
{
    if (!window.stored())
        window.open();
}

void PushButton12_Action(Window5::Logic& window)
{
    window.load();
    window.open();
}

}  // namespace Window1
