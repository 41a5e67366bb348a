#pragma once
// The layout host's options for a test: the PDF goes into `outputFolder`
// (empty: the test home's documents folder) and no viewer is started.
// Each test makes its host with its own options; nothing is set in the
// process environment.

#include "platform/layout_host/HostOptions.h"

#include <QString>

namespace quillora::test {

inline host::HostOptions quietHost(const QString& outputFolder = {})
{
    host::HostOptions options;
    options.outputFolder = outputFolder;
    options.openViewer = false;
    return options;
}

}  // namespace quillora::test
