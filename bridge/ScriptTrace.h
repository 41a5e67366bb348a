#pragma once
// A record of every operation sent to the layout application, for finding
// out afterwards what a run asked for. When a trace file is named (the
// program and its tools take it from PDFQUILLORA_TRACE), each call is
// appended to it as one JSON object on one line:
//   {"op": "makerectangle", "values": ["1", "/abs/a.pdf", 3], "reply": "0"}
// Values keep their order and kind: texts as JSON strings, integers as JSON
// numbers. "reply" is null for `activate`. A call that raised an error has
// "reply": null and an extra "error" member with the message.
// The format is read by tools and tests; keep it stable.

#include "bridge/LayoutBridge.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillora {

// One trace line without the line end.
QString traceLine(const QString& operation, const ScriptValues& values, const std::optional<QString>& reply,
                  const std::optional<QString>& error = std::nullopt);

// Appends one line to `traceFile`; does nothing when it is empty. A trace
// that cannot be written never disturbs the operation: it is reported once
// on the console.
void appendTrace(const QString& traceFile, const QString& operation, const ScriptValues& values,
                 const std::optional<QString>& reply, const std::optional<QString>& error = std::nullopt);

// Carries out one call with `run` and traces it into `traceFile`: its reply
// (none for `activate`), or the error it raised, which then passes on
// unchanged.
QString tracedCall(const QString& traceFile, const QString& operation, const ScriptValues& values,
                   const std::function<QString()>& run);

// A bridge that passes every call on to another one and traces it.
class TracingBridge : public LayoutBridge {
public:
    TracingBridge(LayoutBridge& inner, QString traceFile) : inner_(inner), traceFile_(std::move(traceFile)) {}
    QString ScriptCall(const QString& operation, const ScriptValues& values) override;
    bool isRunning() override { return inner_.isRunning(); }
    QString notRunningReason() override { return inner_.notRunningReason(); }
    QStringList problems() override { return inner_.problems(); }
    void runFailed() override { inner_.runFailed(); }

private:
    LayoutBridge& inner_;
    QString traceFile_;
};

}  // namespace quillora
