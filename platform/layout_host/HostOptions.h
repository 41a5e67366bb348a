#pragma once
// What the layout host is told when it is made: where the imposed PDF goes,
// whether it is opened in the desktop's viewer, how long an EPS conversion
// may take, and where every call is traced. A plain value: the program and
// its tools fill it once where they start (from the environment, see
// shell/environment/ProgramEnvironment.h); tests fill it directly.

#include "platform/eps/EpsToPdf.h"

#include <QString>

namespace quillora::host {

struct HostOptions {
    // The folder `activate` writes into, created when missing. Empty: the
    // folder "PDFQuillora" in the user's documents folder (in the home
    // folder when there is no documents folder). A relative path is taken
    // from the working folder.
    QString outputFolder;
    // Whether a written file is opened in the desktop's PDF viewer.
    bool openViewer = true;
    // Seconds one EPS conversion may take before the allowance of one more
    // second per MiB of the file; outside (0, 3600) the default holds.
    double epsSeconds = eps::kDefaultBaseSeconds;
    // The file every call to the host is appended to, one JSON line each
    // (bridge/ScriptTrace.h). Empty: no trace.
    QString traceFile;

    // The folder `activate` writes into, as an absolute path.
    QString resolvedOutputFolder() const;
};

}  // namespace quillora::host
