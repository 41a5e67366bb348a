#include "platform/layout_host/LayoutHostBridge.h"

#include "bridge/ScriptTrace.h"
#include "platform/layout_host/LayoutHost.h"

namespace quillora {

LayoutHostBridge::LayoutHostBridge() : host_(std::make_unique<host::LayoutHost>()) {}
LayoutHostBridge::~LayoutHostBridge() = default;

QString LayoutHostBridge::ScriptCall(const QString& operation, const ScriptValues& values)
{
    QString reply;
    try {
        reply = host_->run(operation, values);
    } catch (const std::exception& e) {
        appendTrace(operation, values, std::nullopt, QString::fromUtf8(e.what()));
        throw;
    }
    const bool noReply = operation == QLatin1String("activate");
    appendTrace(operation, values, noReply ? std::nullopt : std::optional<QString>(reply));
    return reply;
}

bool LayoutHostBridge::isRunning()
{
    return host_->canWork();
}

}  // namespace quillora
