#pragma once
// The text of a caught exception, for a message to the operator or a log
// line. The program's own exceptions carry UTF-8 (their Japanese texts are
// written in UTF-8 source), and so do those of the libraries it uses (qpdf
// and the system, in a UTF-8 locale): one decoding serves them all.

#include <QString>

#include <exception>

namespace quillora {

inline QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace quillora
