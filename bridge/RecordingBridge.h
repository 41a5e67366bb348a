#pragma once
// A LayoutBridge for tests: it carries nothing out, records every call with
// its values, answers with scripted replies and can raise LayoutError where
// a test wants a failing operation.
//
// Replies are looked up in this order: the next queued answer of the
// operation (reply or error), the responder, the operation's default reply.
// Defaults: makedocu "true"; the drawing operations "0"; swatch a list like
// the layout host's; inddPage "0"; activate "". A run's runFailed() is
// recorded too, as a call named "runFailed" without values.

#include "bridge/LayoutBridge.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace quillora {

class RecordingBridge : public LayoutBridge {
public:
    struct Call {
        QString operation;
        ScriptValues values;
        QString reply;  // what was answered (empty when it raised)
        bool raised = false;

        // Value i as text (an integer value as its decimal text).
        QString text(std::size_t i) const;
        // All values as texts.
        QStringList texts() const;
        bool isInteger(std::size_t i) const;
    };

    // Decides a reply from the call; std::nullopt leaves it to the defaults.
    using Responder = std::function<std::optional<QString>(const QString& operation, const ScriptValues& values)>;

    RecordingBridge();

    QString ScriptCall(const QString& operation, const ScriptValues& values) override;
    bool isRunning() override;
    QString notRunningReason() override { return notRunningReason_; }
    QStringList problems() override { return problems_; }
    void runFailed() override;

    // Scripting the answers.
    void queueReply(const QString& operation, const QString& reply);
    void queueError(const QString& operation, const QString& message);
    void setDefaultReply(const QString& operation, const QString& reply);
    // Makes every call of the operation raise LayoutError with this message
    // once its queued answers are used up.
    void setError(const QString& operation, const QString& message);
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    void setRunning(bool running) { running_ = running; }
    // Makes isRunning raise LayoutError with this message (empty: it does not).
    void setRunningError(const QString& message) { runningError_ = message; }
    // What the backend says went wrong, and why it is not running.
    void setProblems(const QStringList& problems) { problems_ = problems; }
    void setNotRunningReason(const QString& reason) { notRunningReason_ = reason; }

    // What happened.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const QString& operation) const;
    int count(const QString& operation) const;
    QStringList operations() const;  // the operation names in call order
    int runningChecks() const { return runningChecks_; }
    int runFailedCalls() const { return count(QStringLiteral("runFailed")); }
    void clearCalls()
    {
        calls_.clear();
        runningChecks_ = 0;
    }

    // The swatch list the recording bridge answers by default.
    static QString defaultSwatchReply();

private:
    struct Answer {
        QString text;
        bool error = false;
    };
    std::vector<Call> calls_;
    QHash<QString, std::deque<Answer>> queued_;
    QHash<QString, QString> defaults_;
    QHash<QString, QString> errors_;
    Responder responder_;
    bool running_ = true;
    QString runningError_;
    QString notRunningReason_;
    QStringList problems_;
    int runningChecks_ = 0;
};

}  // namespace quillora
