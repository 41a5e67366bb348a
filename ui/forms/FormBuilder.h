#pragma once
// Makes a window's widgets from its control table (see FormTable.h): object
// names, boxes, fonts, captions, tooltips, start state and the focus chain.

#include "form_model/FormTable.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>

class QLabel;

namespace quillora {

// The one font helper of the windows: `pixels` high in the given face.
QFont formFont(int pixels, FontFace face = FontFace::Ui);

// Widens a label whose text does not fit, up to rightLimit (in its parent's
// coordinates); never narrows.
void widenLabelToFit(QLabel* label, int rightLimit);

// The widgets of one built form, by control name.
class FormWidgets {
public:
    // The widget, or nullptr when the form has none of that name.
    QWidget* find(const QString& name) const { return widgets_.value(name); }

    // The widget as its class; throws std::logic_error when the form has no
    // such control or it is of another class (a programming error).
    template <class T>
    T* get(const QString& name) const
    {
        T* w = qobject_cast<T*>(find(name));
        if (!w)
            throw std::logic_error("form has no control " + name.toStdString() + " of the asked class");
        return w;
    }

    const QHash<QString, QWidget*>& all() const { return widgets_; }
    void insert(const QString& name, QWidget* w) { widgets_.insert(name, w); }

private:
    QHash<QString, QWidget*> widgets_;
};

struct FormBuildOptions {
    // Sets a widget at its box in window coordinates. Default: the box mapped
    // into the widget's parent, counting from `root`.
    std::function<void(QWidget* widget, const QRect& windowBox)> place;
    // Makes the Canvas controls (the builder names, places and fonts them).
    std::function<QWidget*(const ControlSpec& control, QWidget* parent)> makeCanvas;
};

// Builds every row of `table` as a child of `root` (or of its group box) in
// table order, then chains the focus: the window's members by their focus
// places, each group box's members by theirs in the group's place. Rows
// whose parent is not an earlier group box are a programming error
// (std::logic_error). Push buttons take the focus from the Tab key only, never
// from a click, so Return and Space act on what the focus chain reaches.
FormWidgets buildForm(const ControlTable& table, QWidget* root, const FormBuildOptions& options = {});

}  // namespace quillora
