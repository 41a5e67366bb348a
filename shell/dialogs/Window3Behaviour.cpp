/*
 * Turns the run's progress calls into state: label visibility and the counter go into the model,
 * while the bar and wheel state is copied, changed and handed to setPictures, which calls
 * picturesChanged only when something really changed.
 */
#include "shell/dialogs/Window3Behaviour.h"

namespace quillora::Window3 {

using namespace names;

Behaviour::Behaviour() { model_.addFromTable(table()); }

void Behaviour::setVisible(ProgressControl control, bool visible)
{
    Pictures p = pictures_;
    switch (control) {
    case ProgressControl::ProgressBar1: p.barVisible = visible; break;
    case ProgressControl::ChasingArrows1: p.wheelVisible = visible; break;
    // The labels live in the model, so these cases return without touching the pictures.
    case ProgressControl::PageNum: model_.setVisible(PageNum, visible); return;
    case ProgressControl::StaticText1: model_.setVisible(StaticText1, visible); return;
    case ProgressControl::StaticText2: model_.setVisible(StaticText2, visible); return;
    }
    setPictures(p);
}

void Behaviour::setValue(int percent)
{
    Pictures p = pictures_;
    p.barValue = percent;
    setPictures(p);
}

void Behaviour::setCounter(const QString& text) { model_.setText(PageNum, text); }

void Behaviour::setPictures(const Pictures& pictures)
{
    if (pictures == pictures_)
        return;
    pictures_ = pictures;
    if (picturesChanged)
        picturesChanged();
}

}  // namespace quillora::Window3
