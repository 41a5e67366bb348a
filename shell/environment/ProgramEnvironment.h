#pragma once
// The process environment, read where the program and its tools start
// (shell/main.cpp, tools/quillora-run, the benchmarks) and nowhere else:
// what it says is handed on as plain values, so nothing deeper in the
// program looks at process-wide state.
//
//   PDFQUILLORA_OUTPUT_DIR   the folder the imposed PDF is written into
//   PDFQUILLORA_NO_VIEWER    "1": the written PDF is not opened in a viewer
//   PDFQUILLORA_EPS_SECONDS  seconds an EPS conversion may take (plus one per MiB)
//   PDFQUILLORA_TRACE        a file every layout operation is appended to
//   PDFQUILLORA_UPDATE_URL   the update server for this launch (empty: none)

#include "platform/layout_host/HostOptions.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace quillora {

// The layout host's options from `env`; what is unset, empty or not a
// number keeps the default of HostOptions.
host::HostOptions hostOptionsFrom(const QProcessEnvironment& env);
host::HostOptions hostOptionsFromEnvironment();

// The update server's override from `env`: none when the variable is unset,
// its text (possibly empty: no update check) when it is set.
std::optional<QString> updateServerFrom(const QProcessEnvironment& env);
std::optional<QString> updateServerFromEnvironment();

}  // namespace quillora
