#pragma once
// The window-manager hints a window asks for under X (_MOTIF_WM_HINTS), read
// as the window manager reads them, with xprop. Off X, or without xprop, a
// hint test skips and says why.

#include "tests/support/Patience.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

namespace quillora::testing {

// Why the hints cannot be read here, or empty when they can.
inline QString motifHintsUnreadable()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("window-manager hints exist only under X: run on a display with QT_QPA_PLATFORM=xcb "
                              "(ctest -L window-manager starts a virtual X server with openbox)");
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        return QStringLiteral("xprop, which reads the hints, is not installed");
    return {};
}

// What xprop prints of the window's hints ("_MOTIF_WM_HINTS(...) = 0x3, ...");
// empty when xprop did not answer.
inline QString motifHints(const QWidget& window)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("xprop")),
            {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_MOTIF_WM_HINTS")});
    if (!p.waitForFinished(kPatienceMs))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput());
}

}  // namespace quillora::testing
