/*
 * Forwards every LayoutBridge call to the one LayoutHost it owns. ScriptCall wraps the host's run
 * in tracedCall with the trace file from the host's options; the other calls each pass one host
 * answer straight through.
 */
#include "platform/layout_host/LayoutHostBridge.h"

#include "bridge/ScriptTrace.h"
#include "platform/layout_host/LayoutHost.h"

namespace quillora {

LayoutHostBridge::LayoutHostBridge(host::HostOptions options)
    : host_(std::make_unique<host::LayoutHost>(std::move(options)))
{
}
LayoutHostBridge::~LayoutHostBridge() = default;

QString LayoutHostBridge::ScriptCall(const QString& operation, const ScriptValues& values)
{
    return tracedCall(host_->options().traceFile, operation, values, [&] { return host_->run(operation, values); });
}

bool LayoutHostBridge::isRunning() { return host_->canWork(); }

// Pairs the file the last activate wrote with why the viewer could not show it.
LayoutBridge::Delivery LayoutHostBridge::delivery() const { return {host_->lastWrittenFile(), host_->viewerProblem()}; }
QString LayoutHostBridge::notRunningReason() { return host_->notWorkingReason(); }
QStringList LayoutHostBridge::problems() { return host_->problems(); }
void LayoutHostBridge::runFailed() { host_->runFailed(); }

}  // namespace quillora
