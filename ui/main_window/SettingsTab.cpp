#include "ui/main_window/SettingsTab.h"

#include "ui/main_window/TabPage.h"
#include "ui/settings_panel/DiagramFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace quillora {

namespace {

enum class Kind { Group, Label, Field, Menu, Radio, Check, Button, Canvas };

// Font sizes of the form. The design sizes are points of a 72-dpi screen, so
// they are set as pixels here to keep every caption inside its box.
constexpr int kNormal = 12;
constexpr int kSmall = 10;
constexpr int kLarge = 16;
constexpr int kNote = 9;

enum Look { Plain = 0, RightBlue = 1, RightMagenta = 2, Blue = 3, Wide = 4 };

struct ControlDef {
    const char* name;
    Kind kind;
    const char* caption;  // caption, title or start text
    int x, y, w, h;       // window coordinates
    int focus;            // place in the focus order among its parent's members
    const char* parent;   // group box, or "" for the tab itself
    int font = kNormal;
    Look look = Plain;
};

// The tab's controls in the order the form creates them; a group box comes
// before its members.
const std::vector<ControlDef>& controlDefs()
{
    static const std::vector<ControlDef> defs = {
        {"GroupBox3", Kind::Group, "ページ仕上りサイズ", 410, 36, 200, 115, 11, ""},
        {"PopupMenu2", Kind::Menu, "", 452, 60, 150, 20, 0, "GroupBox3"},
        {"StaticText3", Kind::Label, "定型", 422, 60, 30, 20, 1, "GroupBox3"},
        {"PageX", Kind::Field, "0", 439, 90, 40, 22, 2, "GroupBox3"},
        {"PageY", Kind::Field, "0", 532, 90, 40, 22, 3, "GroupBox3"},
        {"StaticText2", Kind::Label, "横", 422, 91, 20, 20, 4, "GroupBox3"},
        {"StaticText4", Kind::Label, "mm", 483, 91, 30, 20, 5, "GroupBox3", kSmall},
        {"StaticText5", Kind::Label, "縦", 515, 92, 20, 20, 6, "GroupBox3"},
        {"StaticText6", Kind::Label, "mm", 576, 92, 30, 20, 7, "GroupBox3", kSmall},
        {"PushButton9", Kind::Button, "縦横反転", 516, 119, 80, 22, 8, "GroupBox3"},
        {"Pagekaiten", Kind::Check, "ページ右90°", 420, 120, 80, 20, 9, "GroupBox3", kSmall},

        {"GroupBox4", Kind::Group, "丁付設定", 410, 159, 200, 50, 12, ""},
        {"ruvuvora", Kind::Menu, "", 466, 181, 124, 20, 0, "GroupBox4"},
        {"StaticText7", Kind::Label, "片面", 423, 184, 30, 16, 1, "GroupBox4"},

        {"GroupBox5", Kind::Group, "製本形式", 410, 216, 200, 50, 13, ""},
        {"Nakatoji", Kind::Radio, "中綴じ", 414, 240, 60, 18, 0, "GroupBox5"},
        {"Musentoji", Kind::Radio, "無線綴じ", 475, 240, 70, 18, 1, "GroupBox5"},
        {"RintenOri", Kind::Check, "輪転折", 545, 239, 61, 20, 2, "GroupBox5"},

        {"Canvas1", Kind::Canvas, "", 40, 40, 340, 270, 14, ""},

        {"GroupBox8", Kind::Group, "版面設計", 30, 313, 360, 190, 15, ""},
        {"StaticText11", Kind::Label, "製版余白", 40, 337, 50, 18, 0, "GroupBox8"},
        {"StaticText14", Kind::Label, "天", 97, 337, 20, 18, 3, "GroupBox8"},
        {"SeihanTen", Kind::Field, "10", 113, 336, 40, 20, 6, "GroupBox8"},
        {"StaticText18", Kind::Label, "mm", 155, 337, 30, 18, 10, "GroupBox8"},
        {"StaticText15", Kind::Label, "咬", 187, 337, 20, 18, 4, "GroupBox8"},
        {"SeihanKuwae", Kind::Field, "10", 205, 336, 40, 20, 7, "GroupBox8"},
        {"StaticText19", Kind::Label, "mm", 246, 337, 30, 18, 11, "GroupBox8"},
        {"StaticText16", Kind::Label, "左右", 287, 337, 30, 18, 5, "GroupBox8"},
        {"SeihanSayuu", Kind::Field, "10", 315, 336, 40, 20, 8, "GroupBox8"},
        {"StaticText17", Kind::Label, "mm", 357, 337, 30, 18, 9, "GroupBox8"},
        {"StaticText12", Kind::Label, "塗り足し", 40, 363, 50, 18, 1, "GroupBox8"},
        {"Nuritashi", Kind::Field, "3", 92, 362, 40, 20, 14, "GroupBox8"},
        {"StaticText24", Kind::Label, "mm", 134, 363, 30, 18, 18, "GroupBox8"},
        {"StaticText21", Kind::Label, "横アキ", 166, 363, 35, 18, 12, "GroupBox8"},
        {"Yokoaki", Kind::Field, "6", 205, 362, 40, 20, 15, "GroupBox8"},
        {"StaticText25", Kind::Label, "mm", 246, 363, 30, 18, 19, "GroupBox8"},
        {"StaticText22", Kind::Label, "縦アキ", 278, 363, 35, 18, 13, "GroupBox8"},
        {"TateAki", Kind::Field, "6", 315, 362, 40, 20, 16, "GroupBox8"},
        {"StaticText23", Kind::Label, "mm", 357, 364, 30, 18, 17, "GroupBox8"},
        {"StaticText30", Kind::Label, "トンボ長", 40, 390, 50, 18, 22, "GroupBox8"},
        {"TonboTyou", Kind::Field, "15", 92, 388, 40, 20, 23, "GroupBox8"},
        {"StaticText32", Kind::Label, "mm", 134, 390, 30, 18, 24, "GroupBox8"},
        {"StaticText33", Kind::Label, "線幅", 175, 390, 30, 18, 25, "GroupBox8"},
        {"TonboHaba", Kind::Field, "0.2", 205, 388, 40, 20, 26, "GroupBox8"},
        {"StaticText34", Kind::Label, "pt", 247, 390, 30, 18, 27, "GroupBox8"},
        {"StaticText13", Kind::Label, "ドブ幅", 279, 390, 30, 18, 2, "GroupBox8"},
        {"DobuTate", Kind::Field, "0", 315, 389, 40, 20, 20, "GroupBox8"},
        {"StaticText27", Kind::Label, "mm", 357, 391, 30, 18, 21, "GroupBox8"},
        {"StaticText8", Kind::Label, "用紙厚", 39, 416, 50, 18, 28, "GroupBox8"},
        {"kamiatsu", Kind::Field, "0", 92, 414, 40, 20, 29, "GroupBox8"},
        {"StaticText9", Kind::Label, "mm", 134, 415, 30, 18, 30, "GroupBox8"},
        {"StaticText10", Kind::Label, "折頁調整", 164, 417, 55, 18, 31, "GroupBox8"},
        {"Tune1", Kind::Field, "0", 220, 415, 30, 20, 32, "GroupBox8"},
        {"Tune2", Kind::Field, "0", 255, 415, 30, 20, 33, "GroupBox8"},
        {"Tune3", Kind::Field, "0", 290, 415, 30, 20, 34, "GroupBox8"},
        {"Tune4", Kind::Field, "0", 325, 415, 30, 20, 35, "GroupBox8"},
        {"StaticText20", Kind::Label, "mm", 357, 416, 30, 18, 36, "GroupBox8"},
        {"StaticText31", Kind::Label, "折頁貼込み揃え", 38, 448, 85, 18, 45, "GroupBox8"},
        {"PS1", Kind::Menu, "", 131, 446, 50, 20, 41, "GroupBox8"},
        {"PS2", Kind::Menu, "", 195, 446, 50, 20, 42, "GroupBox8"},
        {"PS3", Kind::Menu, "", 260, 446, 50, 20, 43, "GroupBox8"},
        {"PS4", Kind::Menu, "", 325, 446, 50, 20, 44, "GroupBox8"},
        {"StaticText26", Kind::Label, "頁順　表：", 39, 478, 50, 18, 37, "GroupBox8"},
        {"omotePage", Kind::Field, "", 92, 476, 110, 20, 38, "GroupBox8"},
        {"StaticText28", Kind::Label, "頁順　裏：", 214, 477, 50, 18, 39, "GroupBox8"},
        {"uraPage", Kind::Field, "", 267, 475, 110, 20, 40, "GroupBox8"},

        {"PushButton10", Kind::Button, "面付設定保存・読込", 410, 471, 200, 30, 16, "", kNormal, Wide},

        {"GroupBox6", Kind::Group, "綴方向", 410, 273, 200, 50, 18, ""},
        {"Hidaritoji", Kind::Radio, "左綴", 425, 297, 60, 18, 0, "GroupBox6"},
        {"Migitoji", Kind::Radio, "右綴", 520, 297, 60, 18, 1, "GroupBox6"},

        {"GroupBox7", Kind::Group, "袋", 410, 330, 200, 50, 19, ""},
        {"Chibukuro", Kind::Radio, "地袋", 425, 353, 60, 18, 0, "GroupBox7"},
        {"Tenbukuro", Kind::Radio, "天袋", 520, 353, 60, 18, 1, "GroupBox7"},

        {"StaticText35", Kind::Label, "版サイズ", 39, 510, 40, 14, 20, "", kSmall},
        {"StaticText38", Kind::Label, "横：", 113, 510, 20, 14, 23, "", kSmall},
        {"HanYoko", Kind::Label, "0", 148, 510, 60, 14, 25, "", kSmall, RightBlue},
        {"StaticText36", Kind::Label, "mm", 216, 510, 20, 14, 21, "", kSmall},
        {"StaticText39", Kind::Label, "縦：", 264, 510, 20, 14, 24, "", kSmall},
        {"HanTate", Kind::Label, "0", 299, 510, 60, 14, 26, "", kSmall, RightBlue},
        {"StaticText37", Kind::Label, "mm", 367, 510, 20, 14, 22, "", kSmall},
        {"StaticText42", Kind::Label, "仕上りサイズ", 39, 528, 60, 14, 27, "", kSmall},
        {"StaticText45", Kind::Label, "横：", 113, 528, 20, 14, 30, "", kSmall},
        {"ShiagariYoko", Kind::Label, "0", 148, 528, 60, 14, 32, "", kSmall, RightMagenta},
        {"StaticText43", Kind::Label, "mm", 216, 528, 20, 14, 28, "", kSmall},
        {"StaticText46", Kind::Label, "縦：", 264, 528, 20, 14, 31, "", kSmall},
        {"ShiagariTate", Kind::Label, "0", 299, 528, 60, 14, 33, "", kSmall, RightMagenta},
        {"StaticText44", Kind::Label, "mm", 367, 528, 20, 14, 29, "", kSmall},

        {"PushButton11", Kind::Button, "面付開始", 410, 503, 200, 40, 34, "", kLarge, Wide},

        {"GroupBox2", Kind::Group, "マーク設定", 410, 387, 200, 80, 35, ""},
        {"setyou", Kind::Check, "背丁を付ける", 419, 410, 130, 20, 0, "GroupBox2"},
        {"PushButton12", Kind::Button, "設定", 549, 409, 50, 20, 1, "GroupBox2"},
        {"naktojiregi", Kind::Check, "中綴じ鞍レジスター", 419, 434, 179, 20, 2, "GroupBox2"},
        {"PushButton16", Kind::Button, "設定", 549, 434, 50, 20, 3, "GroupBox2"},

        {"Label1", Kind::Label, "※面付設定に保存できません", 481, 383, 123, 20, 36, "", kNote, Blue},
    };
    return defs;
}

// Tooltips; every other control has none.
const QHash<QString, QString>& tooltips()
{
    static const QHash<QString, QString> tips = [] {
        QHash<QString, QString> t;
        auto add = [&t](const char* tip, std::initializer_list<const char*> names) {
            for (const char* n : names)
                t.insert(QString::fromLatin1(n), QString::fromUtf8(tip));
        };
        add("仕上りサイズの周囲にトンボを描画する余白部分です。", {"StaticText11"});
        add("図面の上側の製版余白。印刷機の刷版咬尻側です。", {"StaticText14", "SeihanTen"});
        add("図面の下側の製版余白です。印刷機の刷版咬方向です。", {"StaticText15", "SeihanKuwae"});
        add("図面の左右の製版余白です。左右とも同じだけ余白がつきます。", {"StaticText16", "SeihanSayuu"});
        add("仕上りサイズの周囲の塗り足し", {"StaticText12", "Nuritashi"});
        add("左右のページ間のアキを指定します。", {"StaticText21", "Yokoaki"});
        add("上下のページ間のアキを指定します。", {"StaticText22", "TateAki"});
        add("角トンボ及び折トンボの設定をします。", {"StaticText30", "TonboTyou"});
        add("トンボの太さを指定します。", {"StaticText33", "TonboHaba"});
        add("センター位置のドブを指定します。ページ数が奇数の場合には指定できません。", {"StaticText13"});
        add("左右のページ間のドブを指定します。", {"DobuTate"});
        add("用紙の厚みを指定して下さい。", {"StaticText8", "kamiatsu"});
        add("頁サイズから入力した数値分、縮めます。", {"StaticText10"});
        add("左から1頁目を頁サイズから入力した数値分、縮めます。", {"Tune1"});
        add("左から2頁目を頁サイズから入力した数値分、縮めます。", {"Tune2"});
        add("左から3頁目を頁サイズから入力した数値分、縮めます。", {"Tune3"});
        add("左から4頁目を頁サイズから入力した数値分、縮めます。", {"Tune4"});
        add("折製本の貼り込み位置の調整をします。", {"StaticText31"});
        add("表頁順を左からカンマで区切って入力します。", {"StaticText26", "omotePage"});
        add("裏頁順を左からカンマで区切って入力します。", {"StaticText28", "uraPage"});
        add("製版余白も含めた全体のサイズ", {"StaticText35"});
        add("ページを並べた塗り足しを含まないサイズ", {"StaticText42"});
        return t;
    }();
    return tips;
}

QFont tabFont(int pixels, bool system = false)
{
    QFont f = system ? QFont() : QFont(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixels);
    return f;
}

// A pop-up menu whose chosen row is longer than the menu shows it cut short
// with "…" instead of cut off mid-character; the open list shows it whole.
class MenuBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

// The look that sets the two wide buttons apart from the standard push
// buttons.
const char* kWideButtonStyle =
    "QPushButton { border: 1px solid #8a8a8a; border-radius: 7px; padding: 2px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e4e4e4); }"
    "QPushButton:pressed { background: #cfd8e6; }"
    "QPushButton:disabled { color: #a0a0a0; }"
    "QPushButton:focus { border: 2px solid #5b8bd6; }";

}  // namespace

// --- Canvas1 ---------------------------------------------------------------

DiagramCanvas::DiagramCanvas(SettingsPanel& panel, TabPage& page, QWidget* parent)
    : QWidget(parent), panel_(panel), page_(page)
{
    setFocusPolicy(Qt::NoFocus);
}

void DiagramCanvas::applyFit()
{
    if (!panel_.hasBackdrop())
        return;  // an empty box keeps where its last picture put it
    const QImage& picture = panel_.backdrop();
    const auto fit = fitDiagram(picture.width(), picture.height());
    if (!fit)
        return;
    const QRect box(fit->left, fit->top, fit->width, fit->height);
    if (page_.windowBox(this) != box)
        page_.place(this, box);
}

void DiagramCanvas::paintEvent(QPaintEvent*)
{
    if (!panel_.hasBackdrop())
        return;
    const QImage& picture = panel_.backdrop();
    const auto fit = fitDiagram(picture.width(), picture.height());
    if (!fit)
        return;
    applyFit();
    // The picture is usually shrunk to a sixth or less. Sampling it would
    // miss its one-pixel mark lines and plate outline altogether; averaging
    // every source pixel into the shown one keeps them in view (about a
    // millisecond and a half for an eight-page A4 sheet).
    QPainter p(this);
    p.drawImage(QPoint(0, 0),
                picture.scaled(fit->width, fit->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// --- the tab -----------------------------------------------------------------

QRect SettingsTab::designBox(const QString& name)
{
    for (const auto& d : controlDefs())
        if (name == QLatin1String(d.name))
            return QRect(d.x, d.y, d.w, d.h);
    return {};
}

SettingsTab::SettingsTab(Session& session, TabPage& page, QWidget* content, Actions actions,
                         SettingsPanel::DiagramMaker zumen)
    : QObject(&page), session_(session), page_(page), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("SettingsTabControls"));
    // The handlers are attached after the controls have their design values,
    // so building the tab runs none of them.
    panel_ = std::make_unique<SettingsPanel>(session_, std::move(zumen));
    build(content);
    bindToForm();
    // The open handlers of the alignment menus select "中".
    session_.form.openWindow();
}

SettingsTab::~SettingsTab()
{
    session_.form.unsubscribe(subscription_);
    panel_.reset();
}

void SettingsTab::build(QWidget* content)
{
    const auto& form = session_.form;
    QHash<QString, QWidget*> parents;
    for (const auto& d : controlDefs()) {
        const QString name = QString::fromLatin1(d.name);
        QWidget* parent = *d.parent ? parents.value(QString::fromLatin1(d.parent)) : &page_;
        const QString caption = QString::fromUtf8(d.caption);
        QWidget* w = nullptr;
        switch (d.kind) {
        case Kind::Group: {
            auto* g = new QGroupBox(caption, parent);
            parents.insert(name, g);
            w = g;
            break;
        }
        case Kind::Label: {
            auto* l = new QLabel(caption, parent);
            l->setTextInteractionFlags(Qt::NoTextInteraction);
            QPalette pal = l->palette();
            QColor colour(Qt::black);
            if (d.look == RightBlue || d.look == Blue)
                colour = QColor(0, 0, 255);
            else if (d.look == RightMagenta)
                colour = QColor(255, 0, 255);
            pal.setColor(QPalette::WindowText, colour);
            l->setPalette(pal);
            l->setAlignment((d.look == RightBlue || d.look == RightMagenta ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignVCenter);
            w = l;
            break;
        }
        case Kind::Field: {
            auto* e = new QLineEdit(caption, parent);
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, Qt::white);
            pal.setColor(QPalette::Text, Qt::black);
            e->setPalette(pal);
            e->setFrame(true);
            e->setTextMargins(0, 0, 0, 0);
            e->setMaxLength(std::numeric_limits<int>::max());  // a field takes text of any length
            e->installEventFilter(this);
            fieldNames_.insert(e, name);
            w = e;
            break;
        }
        case Kind::Menu: {
            auto* m = new MenuBox(parent);
            m->addItems(form.items(name));
            m->setCurrentIndex(form.index(name));
            w = m;
            break;
        }
        case Kind::Radio: {
            auto* r = new QRadioButton(caption, parent);
            // The form keeps the pair exclusive; the buttons only show it.
            r->setAutoExclusive(false);
            w = r;
            break;
        }
        case Kind::Check:
            w = new QCheckBox(caption, parent);
            break;
        case Kind::Button: {
            auto* b = new QPushButton(caption, parent);
            b->setAutoDefault(false);
            b->setDefault(false);
            if (d.look == Wide)
                b->setStyleSheet(QString::fromLatin1(kWideButtonStyle));
            w = b;
            break;
        }
        case Kind::Canvas:
            canvas_ = new DiagramCanvas(*panel_, page_, parent);
            w = canvas_;
            break;
        }
        w->setObjectName(name);
        QFont font = d.kind == Kind::Label && d.look == Blue ? tabFont(d.font, true) : tabFont(d.font);
        if (d.kind == Kind::Label && !caption.isEmpty()) {
            // The boxes were laid out for a narrower face: a caption that
            // would be cut off is set a little smaller instead.
            while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(caption) > d.w)
                font.setPixelSize(font.pixelSize() - 1);
        }
        w->setFont(font);
        if (const auto tip = tooltips().constFind(name); tip != tooltips().constEnd())
            w->setToolTip(*tip);
        page_.place(w, QRect(d.x, d.y, d.w, d.h));
        controls_.insert(name, w);
    }

    // The installed-font list of the collation marks: a window member on no
    // tab, below the window's bottom edge, never shown.
    auto* fonts = new QTableWidget(0, 2, content);
    fonts->setObjectName(QStringLiteral("FontList"));
    fonts->setHorizontalHeaderLabels({QStringLiteral("Family Name"), QStringLiteral("Style")});
    fonts->setSelectionMode(QAbstractItemView::SingleSelection);
    fonts->setSelectionBehavior(QAbstractItemView::SelectRows);
    fonts->setFrameShape(QFrame::NoFrame);
    fonts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fonts->verticalHeader()->hide();
    fonts->setGeometry(42, 583, 192, 79);
    fonts->hide();
    controls_.insert(QStringLiteral("FontList"), fonts);

    // Keyboard focus: the tab panel's members by their focus places, each
    // group box's members by theirs in the group's place.
    struct Stop {
        int focus;
        QWidget* widget;
    };
    std::vector<Stop> top;
    QHash<QString, std::vector<Stop>> inGroup;
    for (const auto& d : controlDefs()) {
        QWidget* w = controls_.value(QString::fromLatin1(d.name));
        if (*d.parent)
            inGroup[QString::fromLatin1(d.parent)].push_back({d.focus, w});
        else
            top.push_back({d.focus, w});
    }
    auto byFocus = [](const Stop& a, const Stop& b) { return a.focus < b.focus; };
    std::stable_sort(top.begin(), top.end(), byFocus);
    std::vector<QWidget*> chain;
    for (const auto& s : top) {
        const auto members = inGroup.find(s.widget->objectName());
        if (members == inGroup.end()) {
            chain.push_back(s.widget);
            continue;
        }
        auto list = *members;
        std::stable_sort(list.begin(), list.end(), byFocus);
        for (const auto& m : list)
            chain.push_back(m.widget);
    }
    std::erase_if(chain, [](QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void SettingsTab::bindToForm()
{
    auto& form = session_.form;
    syncAll();

    // Operator → form. Only operator actions are connected here (textEdited,
    // clicked, activated), never the signals a programmatic change emits, so
    // the form's own changes cannot echo back.
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        const QString name = it.key();
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            connect(e, &QLineEdit::textEdited, this, [&form, name](const QString& text) { form.setText(name, text); });
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            connect(r, &QRadioButton::clicked, this, [this, &form, name, r] {
                form.setChecked(name, true);
                const QSignalBlocker block(r);
                r->setChecked(form.checked(name));  // clicking the button that is on keeps it on
            });
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            connect(c, &QCheckBox::clicked, this, [&form, name](bool on) { form.setChecked(name, on); });
        } else if (auto* m = qobject_cast<QComboBox*>(w)) {
            connect(m, &QComboBox::activated, this, [this, &form, name](int row) {
                if (form.index(name) == row && name == QLatin1String("PopupMenu2")) {
                    // Choosing the preset on show again applies it again.
                    panel_->PopupMenu2_Change();
                    return;
                }
                form.setIndex(name, row);
            });
        }
    }
    auto button = [this](const char* name, auto action) {
        if (auto* b = qobject_cast<QPushButton*>(controls_.value(QString::fromLatin1(name))))
            connect(b, &QPushButton::clicked, this, action);
    };
    button("PushButton9", [this] { panel_->PushButton9_Action(); });
    button("PushButton10", [this] {
        if (actions_.templates)
            actions_.templates();
    });
    button("PushButton11", [this] {
        if (actions_.startRun)
            actions_.startRun();
    });
    button("PushButton12", [this] {
        if (actions_.collationSettings)
            actions_.collationSettings();
    });
    button("PushButton16", [this] {
        if (actions_.registerSettings)
            actions_.registerSettings();
    });

    // Form → widgets, and the panel's requests to the widgets. A change of
    // a mark box's value, by the operator or by code, also runs its handler.
    subscription_ = form.subscribe([this](const QString& name, SettingChange what) {
        syncFromForm(name, what);
        if (what == SettingChange::Checked)
            markBoxChanged(name);
    });
    panel_->backdropChanged = [this] {
        if (canvas_) {
            canvas_->applyFit();
            canvas_->update();
        }
    };
    panel_->scrollToStart = [this](const QString& field) {
        if (auto* e = qobject_cast<QLineEdit*>(controls_.value(field)))
            e->setCursorPosition(0);
    };
}

void SettingsTab::syncAll()
{
    for (const QString& name : session_.form.controlNames()) {
        if (!controls_.contains(name))
            continue;
        for (auto what : {SettingChange::Text, SettingChange::Checked, SettingChange::Index, SettingChange::Enabled,
                          SettingChange::Visible})
            syncFromForm(name, what);
    }
}

void SettingsTab::syncFromForm(const QString& name, SettingChange what)
{
    QWidget* w = controls_.value(name);
    if (!w)
        return;
    const auto& form = session_.form;
    switch (what) {
    case SettingChange::Text:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Leave the text alone when it already agrees (the operator's own
            // keystroke), so the cursor stays where the operator is typing.
            if (e->text() != form.text(name)) {
                const QSignalBlocker block(e);
                e->setText(form.text(name));
            }
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(form.text(name));
        }
        break;
    case SettingChange::Checked:
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            const QSignalBlocker block(b);
            b->setChecked(form.checked(name));
        }
        break;
    case SettingChange::Index:
        if (auto* m = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker block(m);
            m->setCurrentIndex(form.index(name));
        }
        break;
    case SettingChange::Enabled:
        w->setEnabled(form.enabled(name));
        break;
    case SettingChange::Visible:
        w->setVisible(form.visible(name));
        break;
    }
}

void SettingsTab::markBoxChanged(const QString& name)
{
    if (name == QLatin1String("setyou") && actions_.collationMarks)
        actions_.collationMarks();
    else if (name == QLatin1String("naktojiregi") && actions_.registerMarks)
        actions_.registerMarks();
}

bool SettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    const auto field = fieldNames_.constFind(watched);
    if (field != fieldNames_.constEnd()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->key() == Qt::Key_Return ? QStringLiteral("\r") : key->text();
            if (panel_->keyDown(*field, text))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A context menu of the field takes the focus only for a moment.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                panel_->focusLost(*field);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillora
