#include "engine/ImpositionSettings.h"

#include "engine/NumberText.h"

#include <stdexcept>

namespace quillora {

const QStringList& layoutMenuTexts()
{
    static const QStringList texts{
        QStringLiteral("…"),
        QStringLiteral("2ページ面付け"),
        QStringLiteral("4ページ面付け"),
        QStringLiteral("8ページ面付け"),
        QStringLiteral("3面付け（巻き・Z折）"),
        QStringLiteral("4面付け（観音・蛇腹）"),
    };
    return texts;
}

int layoutColumns(int layoutIndex)
{
    static const int cols[] = {0, 2, 2, 4, 3, 4};
    return layoutIndex >= 0 && layoutIndex < 6 ? cols[layoutIndex] : 0;
}

int layoutRows(int layoutIndex)
{
    static const int rows[] = {0, 1, 2, 2, 1, 1};
    return layoutIndex >= 0 && layoutIndex < 6 ? rows[layoutIndex] : 0;
}

namespace {

SettingControl field(const char* name, const char* text, bool enabled = true, const char* parent = "GroupBox8")
{
    SettingControl c;
    c.name = QString::fromUtf8(name);
    c.kind = ControlKind::TextField;
    c.text = QString::fromUtf8(text);
    c.enabled = enabled;
    c.parent = QString::fromUtf8(parent);
    return c;
}

SettingControl box(ControlKind kind, const char* name, const char* caption, bool checked, bool enabled,
                   const char* parent, const char* partner = "")
{
    SettingControl c;
    c.name = QString::fromUtf8(name);
    c.kind = kind;
    c.text = QString::fromUtf8(caption);
    c.checked = checked;
    c.enabled = enabled;
    c.parent = QString::fromUtf8(parent);
    c.radioPartner = QString::fromUtf8(partner);
    return c;
}

SettingControl menu(const char* name, QStringList items, int index, bool enabled, const char* parent)
{
    SettingControl c;
    c.name = QString::fromUtf8(name);
    c.kind = ControlKind::PopupMenu;
    c.items = std::move(items);
    c.index = index;
    c.enabled = enabled;
    c.parent = QString::fromUtf8(parent);
    return c;
}

SettingControl label(const char* name, const char* text)
{
    SettingControl c;
    c.name = QString::fromUtf8(name);
    c.kind = ControlKind::Label;
    c.text = QString::fromUtf8(text);
    return c;
}

}  // namespace

ImpositionSettings::ImpositionSettings()
{
    using K = ControlKind;
    const QStringList align{QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
    const QStringList presets{
        QStringLiteral("…"),
        QStringLiteral("A6（105×148）"),
        QStringLiteral("A5（148×210）"),
        QStringLiteral("A4（210×297）"),
        QStringLiteral("A3（297×420）"),
        QStringLiteral("B6（128×182）"),
        QStringLiteral("B5（182×257）"),
        QStringLiteral("B4（257×364）"),
        QStringLiteral("B3（364×515）"),
        QStringLiteral("名刺（91×55）"),
        QStringLiteral("はがき（100×148）"),
    };

    // Creation order of the settings tab; group boxes before their members.
    add(box(K::GroupBox, "GroupBox3", "ページ仕上りサイズ", false, true, ""));
    add(menu("PopupMenu2", presets, 0, true, "GroupBox3"));
    add(field("PageX", "0", true, "GroupBox3"));
    add(field("PageY", "0", true, "GroupBox3"));
    add(box(K::PushButton, "PushButton9", "縦横反転", false, true, "GroupBox3"));
    {
        auto c = box(K::CheckBox, "Pagekaiten", "ページ右90°", false, true, "GroupBox3");
        c.visible = false;
        add(c);
    }
    add(box(K::GroupBox, "GroupBox4", "丁付設定", false, true, ""));
    add(menu("ruvuvora", layoutMenuTexts(), 0, true, "GroupBox4"));
    add(box(K::GroupBox, "GroupBox5", "製本形式", false, true, ""));
    add(box(K::RadioButton, "Nakatoji", "中綴じ", true, true, "GroupBox5", "Musentoji"));
    add(box(K::RadioButton, "Musentoji", "無線綴じ", false, true, "GroupBox5", "Nakatoji"));
    add(box(K::CheckBox, "RintenOri", "輪転折", false, false, "GroupBox5"));
    add(box(K::GroupBox, "GroupBox8", "版面設計", false, true, ""));
    add(field("SeihanTen", "10"));
    add(field("SeihanKuwae", "10"));
    add(field("SeihanSayuu", "10"));
    add(field("Nuritashi", "3"));
    add(field("Yokoaki", "6", false));
    add(field("TateAki", "6"));
    add(field("TonboTyou", "15"));
    add(field("TonboHaba", "0.2"));
    add(field("DobuTate", "0", false));
    add(field("kamiatsu", "0", false));
    add(field("Tune1", "0", false));
    add(field("Tune2", "0", false));
    add(field("Tune3", "0", false));
    add(field("Tune4", "0", false));
    add(menu("PS1", align, 0, false, "GroupBox8"));
    add(menu("PS2", align, 0, false, "GroupBox8"));
    add(menu("PS3", align, 0, false, "GroupBox8"));
    add(menu("PS4", align, 0, false, "GroupBox8"));
    add(field("omotePage", "", false));
    add(field("uraPage", "", false));
    add(box(K::PushButton, "PushButton10", "面付設定保存・読込", false, true, ""));
    add(box(K::GroupBox, "GroupBox6", "綴方向", false, true, ""));
    add(box(K::RadioButton, "Hidaritoji", "左綴", true, true, "GroupBox6", "Migitoji"));
    add(box(K::RadioButton, "Migitoji", "右綴", false, true, "GroupBox6", "Hidaritoji"));
    add(box(K::GroupBox, "GroupBox7", "袋", false, true, ""));
    add(box(K::RadioButton, "Chibukuro", "地袋", true, true, "GroupBox7", "Tenbukuro"));
    add(box(K::RadioButton, "Tenbukuro", "天袋", false, true, "GroupBox7", "Chibukuro"));
    add(label("HanYoko", "0"));
    add(label("HanTate", "0"));
    add(label("ShiagariYoko", "0"));
    add(label("ShiagariTate", "0"));
    add(box(K::PushButton, "PushButton11", "面付開始", false, true, ""));
    add(box(K::GroupBox, "GroupBox2", "マーク設定", false, true, ""));
    add(box(K::CheckBox, "setyou", "背丁を付ける", false, false, "GroupBox2"));
    add(box(K::PushButton, "PushButton12", "設定", false, false, "GroupBox2"));
    add(box(K::CheckBox, "naktojiregi", "中綴じ鞍レジスター", false, true, "GroupBox2"));
    add(box(K::PushButton, "PushButton16", "設定", false, true, "GroupBox2"));
}

void ImpositionSettings::openWindow()
{
    for (const char* ps : {"PS1", "PS2", "PS3", "PS4"})
        setIndex(QString::fromLatin1(ps), 1);
}

void ImpositionSettings::add(SettingControl c)
{
    byName_[c.name] = controls_.size();
    controls_.push_back(std::move(c));
}

bool ImpositionSettings::has(const QString& name) const { return byName_.count(name) != 0; }

const SettingControl& ImpositionSettings::control(const QString& name) const
{
    const auto it = byName_.find(name);
    if (it == byName_.end())
        throw std::out_of_range("no settings control named " + name.toStdString());
    return controls_[it->second];
}

SettingControl& ImpositionSettings::mut(const QString& name)
{
    return const_cast<SettingControl&>(static_cast<const ImpositionSettings*>(this)->control(name));
}

QStringList ImpositionSettings::controlNames() const
{
    QStringList names;
    for (const auto& c : controls_)
        names << c.name;
    return names;
}

QString ImpositionSettings::text(const QString& name) const { return control(name).text; }
bool ImpositionSettings::checked(const QString& name) const { return control(name).checked; }
int ImpositionSettings::index(const QString& name) const { return control(name).index; }
QStringList ImpositionSettings::items(const QString& name) const { return control(name).items; }
bool ImpositionSettings::enabled(const QString& name) const { return control(name).enabled; }
bool ImpositionSettings::visible(const QString& name) const { return control(name).visible; }
double ImpositionSettings::number(const QString& name) const { return readNumber(control(name).text); }

QString ImpositionSettings::menuText(const QString& name) const
{
    const auto& c = control(name);
    return c.index >= 0 && c.index < c.items.size() ? c.items[c.index] : QString();
}

void ImpositionSettings::setText(const QString& name, const QString& text)
{
    auto& c = mut(name);
    if (c.text == text)
        return;
    c.text = text;
    notify(name, SettingChange::Text);
}

void ImpositionSettings::setChecked(const QString& name, bool on)
{
    auto& c = mut(name);
    if (c.checked == on)
        return;
    if (on && !c.radioPartner.isEmpty()) {
        auto& partner = mut(c.radioPartner);
        if (partner.checked) {
            partner.checked = false;
            notify(partner.name, SettingChange::Checked);
        }
    }
    mut(name).checked = on;  // a listener may not have re-entered, but re-read anyway
    notify(name, SettingChange::Checked);
}

void ImpositionSettings::setIndex(const QString& name, int index)
{
    auto& c = mut(name);
    if (index < 0 || index >= c.items.size())
        index = -1;
    if (c.index == index)
        return;
    c.index = index;
    notify(name, SettingChange::Index);
}

void ImpositionSettings::setEnabled(const QString& name, bool on)
{
    auto& c = mut(name);
    if (c.enabled == on)
        return;
    c.enabled = on;
    notify(name, SettingChange::Enabled);
}

void ImpositionSettings::setVisible(const QString& name, bool on)
{
    auto& c = mut(name);
    if (c.visible == on)
        return;
    c.visible = on;
    notify(name, SettingChange::Visible);
}

int ImpositionSettings::subscribe(Listener listener)
{
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ImpositionSettings::unsubscribe(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ImpositionSettings::notify(const QString& name, SettingChange what)
{
    // A handler may subscribe or unsubscribe while it runs: walk a copy.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l.second(name, what);
}

double ImpositionSettings::tune(int panel) const
{
    return number(QStringLiteral("Tune") + QString::number(panel));
}

int ImpositionSettings::panelAlignment(int panel) const
{
    return index(QStringLiteral("PS") + QString::number(panel));
}

double ImpositionSettings::yokoakiIfEnabled() const
{
    return enabled(QStringLiteral("Yokoaki")) ? yokoaki() : 0.0;
}

double ImpositionSettings::dobuTateIfEnabled() const
{
    if (!enabled(QStringLiteral("DobuTate")))
        return 0.0;
    const double v = dobuTate();
    return v > 0.0 ? v : 0.0;
}

double ImpositionSettings::creepThickness() const
{
    if (!enabled(QStringLiteral("kamiatsu")))
        return 0.0;
    const double v = number(QStringLiteral("kamiatsu"));
    return v > 0.0 ? v : 0.0;
}

bool ImpositionSettings::collationMarksWanted() const
{
    return checked(QStringLiteral("setyou")) && enabled(QStringLiteral("setyou"));
}

bool ImpositionSettings::registerMarksWanted() const
{
    return checked(QStringLiteral("naktojiregi")) && enabled(QStringLiteral("naktojiregi"));
}

ImpositionLayout ImpositionSettings::layout() const
{
    const int i = layoutIndex();
    return i >= 0 && i <= 5 ? static_cast<ImpositionLayout>(i) : ImpositionLayout::NoLayout;
}

}  // namespace quillora
