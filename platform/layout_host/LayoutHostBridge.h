#pragma once
// The LayoutBridge backend of this platform: every operation is carried out
// by the in-process layout host, which writes the imposed document as a PDF
// on `activate`. Every call is traced when the options name a trace file.

#include "bridge/LayoutBridge.h"
#include "platform/layout_host/HostOptions.h"

#include <memory>

namespace quillora {

namespace host {
class LayoutHost;
}

class LayoutHostBridge : public LayoutBridge {
public:
    explicit LayoutHostBridge(host::HostOptions options);
    ~LayoutHostBridge() override;

    QString ScriptCall(const QString& operation, const ScriptValues& values) override;
    bool isRunning() override;
    Delivery delivery() const override;
    QString notRunningReason() override;
    QStringList problems() override;
    void runFailed() override;

    host::LayoutHost& host() { return *host_; }

private:
    std::unique_ptr<host::LayoutHost> host_;
};

}  // namespace quillora
