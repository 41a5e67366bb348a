#pragma once
// How a window's behaviour tells the operator something and waits until it
// is read. The window decides where it shows (FormWindow::showMessage);
// tests record the texts.

#include <QString>

#include <functional>

namespace quillora {

using MessageSink = std::function<void(const QString& text)>;

}  // namespace quillora
