#pragma once
// Shows a written file in the desktop's viewer for its type, through
// xdg-open, and says so when that cannot be done: the operator must learn
// that the file is there but no window will open on it.

#include <QString>

namespace quillora::host {

// Opens `file` with xdg-open. Empty when the viewer was started; otherwise
// the reason, for the operator (Japanese): xdg-open missing or not
// startable, no application for the type, or xdg-open ending in failure.
// Waits at most `wait` milliseconds for xdg-open: a desktop that hands the
// file on returns at once, a bare xdg-open keeps running as long as the
// viewer it started, which counts as started.
QString openInDesktopViewer(const QString& file, int wait = 1500);

}  // namespace quillora::host
