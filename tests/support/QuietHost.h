#pragma once
// The layout host's options for a test: the PDF goes into `outputFolder`
// (empty: the test home's documents folder), no viewer is started, and an
// EPS may take ten minutes to convert: the tests check what a conversion
// makes, and on a busy machine Ghostscript alone can pass the operator's
// five seconds. A test of the limit itself sets its own.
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
    options.epsSeconds = 600;
    return options;
}

}  // namespace quillora::test
