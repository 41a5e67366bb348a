#include "ui/forms/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillora {

void centreOnScreen(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace quillora
