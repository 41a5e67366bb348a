#include "ui/forms/FormBuilder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

#include <algorithm>
#include <limits>
#include <vector>

namespace quillora {

QFont formFont(int pixels, FontFace face)
{
    QFont f;
    switch (face) {
    case FontFace::Ui: f = QFont(QStringLiteral("Noto Sans CJK JP")); break;
    case FontFace::System: break;
    case FontFace::Dialog:
        f.setFamilies({QStringLiteral("Osaka"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK")});
        break;
    }
    f.setPixelSize(pixels);
    return f;
}

void widenLabelToFit(QLabel* label, int rightLimit)
{
    int widest = 0;
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line) + 2);
    if (widest > label->width())
        label->resize(std::min(widest, rightLimit - label->x()), label->height());
}

namespace {

// A pop-up menu whose chosen row is longer than the menu shows it cut short
// with "…" instead of cut off mid-character; the open list shows it whole.
class MenuBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The open list is as wide as its longest entry needs (never narrower
    // than the closed box, which keeps its width). Qt sizes it by the text
    // alone, and the menu-style rows then cut the longest entries short by
    // the room of their check mark and margins.
    void showPopup() override
    {
        QAbstractItemView* list = view();
        const QFontMetrics metrics(list->font());
        QStyleOptionMenuItem row;
        row.initFrom(list);
        row.menuItemType = QStyleOptionMenuItem::Normal;
        row.checkType = QStyleOptionMenuItem::Exclusive;
        row.font = list->font();
        int widest = 0;
        for (int i = 0; i < count(); ++i) {
            row.text = itemText(i);
            const QSize text(metrics.horizontalAdvance(row.text), metrics.height());
            widest = std::max(widest, list->style()->sizeFromContents(QStyle::CT_MenuItem, &row, text, this).width());
        }
        const int scrollBar = count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
        const int frame = 2 * list->frameWidth() + scrollBar;
        list->setMinimumWidth(std::max(width(), widest + frame));
        QComboBox::showPopup();
    }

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

// Push buttons, check boxes and radio buttons take the keyboard focus from
// the Tab key only, not from a click: otherwise the button pressed last
// (面付開始 after a run) or the box clicked last (輪転折, プレビュー) would
// answer the next Space, pressed or toggled again without the operator
// seeing why. Text fields, menus and lists take it from a click as well.
constexpr Qt::FocusPolicy kButtonFocus = Qt::TabFocus;

// The look that sets the wide buttons apart from the standard push buttons.
const char* kWideButtonStyle = "QPushButton { border: 1px solid #8a8a8a; border-radius: 7px; padding: 2px;"
                               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e4e4e4); }"
                               "QPushButton:pressed { background: #cfd8e6; }"
                               "QPushButton:disabled { color: #a0a0a0; }"
                               "QPushButton:focus { border: 2px solid #5b8bd6; }";

QWidget* makeWidget(const ControlSpec& d, QWidget* parent, const FormBuildOptions& options)
{
    const QString caption = QString::fromUtf8(d.text);
    switch (d.kind) {
    case ControlKind::GroupBox: return new QGroupBox(caption, parent);
    case ControlKind::Label: {
        auto* l = new QLabel(caption, parent);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgb(d.colour));
        l->setPalette(pal);
        l->setAlignment((d.alignRight ? Qt::AlignRight : Qt::AlignLeft) |
                        (d.alignTop ? Qt::AlignTop : Qt::AlignVCenter));
        return l;
    }
    case ControlKind::TextField: {
        auto* e = new QLineEdit(caption, parent);
        // Black on white whatever the desktop's colours, while the field
        // takes input; a disabled field greys out as the disabled menus and
        // boxes beside it do, so the operator sees it cannot be typed into.
        QPalette pal = e->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Base, Qt::white);
            pal.setColor(group, QPalette::Text, Qt::black);
        }
        pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xee, 0xee, 0xee));
        pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0xa0, 0xa0, 0xa0));
        e->setPalette(pal);
        e->setFrame(true);
        e->setTextMargins(0, 0, 0, 0);
        e->setMaxLength(std::numeric_limits<int>::max());  // a field takes text of any length
        return e;
    }
    case ControlKind::PopupMenu: {
        auto* m = new MenuBox(parent);
        m->addItems(d.items);
        m->setCurrentIndex(d.index);
        return m;
    }
    case ControlKind::RadioButton: {
        auto* r = new QRadioButton(caption, parent);
        // The form model keeps a pair exclusive; the buttons only show it.
        r->setAutoExclusive(false);
        r->setChecked(d.checked);
        r->setFocusPolicy(kButtonFocus);
        return r;
    }
    case ControlKind::CheckBox: {
        auto* c = new QCheckBox(caption, parent);
        c->setChecked(d.checked);
        c->setFocusPolicy(kButtonFocus);
        return c;
    }
    case ControlKind::PushButton: {
        auto* b = new QPushButton(caption, parent);
        b->setFocusPolicy(kButtonFocus);
        if (d.defaultButton) {
            b->setDefault(true);
        } else {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        if (d.wideButton)
            b->setStyleSheet(QString::fromLatin1(kWideButtonStyle));
        return b;
    }
    case ControlKind::Canvas:
        if (!options.makeCanvas)
            throw std::logic_error(std::string("no maker for the canvas ") + d.name.id);
        return options.makeCanvas(d, parent);
    }
    return nullptr;
}

}  // namespace

FormWidgets buildForm(const ControlTable& table, QWidget* root, const FormBuildOptions& options)
{
    const auto place = options.place ? options.place : [root](QWidget* w, const QRect& box) {
        const QPoint origin = w->parentWidget() == root ? QPoint() : w->parentWidget()->mapTo(root, QPoint(0, 0));
        w->setGeometry(box.translated(-origin));
    };

    FormWidgets form;
    for (const auto& d : table) {
        const QString name = d.name;
        QWidget* parent = root;
        if (!d.parent.isEmpty()) {
            parent = form.find(d.parent);
            if (!qobject_cast<QGroupBox*>(parent))
                throw std::logic_error(std::string("control ") + d.name.id + " comes before its group box " +
                                       d.parent.id);
        }
        QWidget* w = makeWidget(d, parent, options);
        w->setObjectName(name);
        QFont font = formFont(d.font, d.face);
        const QString caption = QString::fromUtf8(d.text);
        if (d.fit == CaptionFit::Shrink && !caption.isEmpty()) {
            // The boxes were laid out for a narrower face: a caption that
            // would be cut off is set a little smaller instead.
            while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(caption) > d.box.width())
                font.setPixelSize(font.pixelSize() - 1);
        }
        w->setFont(font);
        if (*d.tooltip)
            w->setToolTip(QString::fromUtf8(d.tooltip));
        if (!d.enabled)
            w->setEnabled(false);
        if (!d.visible)
            w->setVisible(false);
        place(w, d.box);
        if (d.fit == CaptionFit::Widen)
            if (auto* l = qobject_cast<QLabel*>(w))
                widenLabelToFit(l, root->width() - 4);
        form.insert(name, w);
    }

    // Keyboard focus: the window's members by their focus places, each
    // group box's members by theirs in the group's place.
    struct Stop {
        int focus;
        QWidget* widget;
    };
    std::vector<Stop> top;
    QHash<QString, std::vector<Stop>> inGroup;
    for (const auto& d : table) {
        QWidget* w = form.find(d.name);
        if (!d.parent.isEmpty())
            inGroup[d.parent].push_back({d.focus, w});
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
    return form;
}

}  // namespace quillora
