#include "ui/main_window/SettingsTab.h"

#include "ui/main_window/TabPage.h"
#include "ui/settings_panel/DiagramFit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace quillora {

// --- Canvas1 ---------------------------------------------------------------

DiagramCanvas::DiagramCanvas(SettingsTab::Behaviour& behaviour, TabPage& page, QWidget* parent)
    : QWidget(parent), behaviour_(behaviour), page_(page)
{
    setFocusPolicy(Qt::NoFocus);
}

void DiagramCanvas::applyFit()
{
    if (!behaviour_.hasBackdrop())
        return;  // an empty box keeps where its last picture put it
    const QImage& picture = behaviour_.backdrop();
    const auto fit = fitDiagram(picture.width(), picture.height());
    if (!fit)
        return;
    const QRect box(fit->left, fit->top, fit->width, fit->height);
    if (page_.windowBox(this) != box)
        page_.place(this, box);
}

void DiagramCanvas::paintEvent(QPaintEvent*)
{
    if (!behaviour_.hasBackdrop())
        return;
    const QImage& picture = behaviour_.backdrop();
    const auto fit = fitDiagram(picture.width(), picture.height());
    if (!fit)
        return;
    applyFit();
    // The picture is usually shrunk to a sixth or less. Sampling it would
    // miss its one-pixel mark lines and plate outline altogether; averaging
    // every source pixel into the shown one keeps them in view (about a
    // millisecond and a half for an eight-page A4 sheet).
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture.scaled(fit->width, fit->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// --- the tab -----------------------------------------------------------------

namespace SettingsTab {

Tab::Tab(Session& session, TabPage& page, Actions actions, Behaviour::DiagramMaker zumen, MessageSink messages)
    : QObject(&page), session_(session), page_(page), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("SettingsTabControls"));
    // The handlers are attached after the controls have their design values,
    // so building the tab runs none of them.
    behaviour_ = std::make_unique<Behaviour>(session_, std::move(zumen), messages);
    build();
    bindToForm(std::move(messages));
    // The open handlers of the alignment menus select "中".
    session_.form.openWindow();
}

Tab::~Tab()
{
    binder_.reset();
    session_.form.unsubscribe(subscription_);
    behaviour_.reset();
}

void Tab::build()
{
    FormBuildOptions options;
    options.place = [this](QWidget* w, const QRect& box) { page_.place(w, box); };
    options.makeCanvas = [this](const ControlSpec&, QWidget* parent) {
        canvas_ = new DiagramCanvas(*behaviour_, page_, parent);
        return canvas_;
    };
    controls_ = buildForm(table(), &page_, options);
    for (QWidget* w : controls_.all())
        if (qobject_cast<QLineEdit*>(w)) {
            w->installEventFilter(this);
            fieldNames_.insert(w, w->objectName());
        }
}

void Tab::bindToForm(MessageSink messages)
{
    auto& form = session_.form;
    binder_ = std::make_unique<FormBinder>(form, controls_);
    // A handler that fails is told where the diagram's failure is; without
    // a sink, over the main window.
    binder_->failureMessages = std::move(messages);
    // Choosing the preset on show again applies it again.
    binder_->menuReselected = [this](const QString& name) {
        if (name == names::PopupMenu2)
            behaviour_->PopupMenu2_Change();
    };
    binder_->onClicked(names::PushButton9, [this] { behaviour_->PushButton9_Action(); });
    binder_->onClicked(names::PushButton10, [this] { run(actions_.templates); });
    binder_->onClicked(names::PushButton11, [this] { run(actions_.startRun); });
    binder_->onClicked(names::PushButton12, [this] { run(actions_.collationSettings); });
    binder_->onClicked(names::PushButton16, [this] { run(actions_.registerSettings); });

    // A change of a mark box's value, by the operator or by code, also runs
    // its handler (after the binder has shown it).
    subscription_ = form.subscribe([this](const QString& name, SettingChange what) {
        if (what != SettingChange::Checked)
            return;
        if (name == names::setyou)
            run(actions_.collationMarks);
        else if (name == names::naktojiregi)
            run(actions_.registerMarks);
    });
    behaviour_->backdropChanged = [this] {
        if (canvas_) {
            canvas_->applyFit();
            canvas_->update();
        }
    };
    behaviour_->scrollToStart = [this](const QString& field) {
        if (auto* e = qobject_cast<QLineEdit*>(controls_.find(field)))
            e->setCursorPosition(0);
    };
}

void Tab::run(const std::function<void()>& action)
{
    if (action)
        action();
}

bool Tab::eventFilter(QObject* watched, QEvent* event)
{
    const auto field = fieldNames_.constFind(watched);
    // Guarded as every other handler of the tab: the evaluation sets the
    // form, whose listeners may fail.
    if (field != fieldNames_.constEnd() && binder_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->key() == Qt::Key_Return ? QStringLiteral("\r") : key->text();
            bool taken = false;
            binder_->run(*field, [&] { taken = behaviour_->keyDown(*field, text); });
            if (taken)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A context menu of the field takes the focus only for a moment.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                binder_->run(*field, [&] { behaviour_->focusLost(*field); });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace SettingsTab
}  // namespace quillora
