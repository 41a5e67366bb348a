/*
 * Keeps every ScriptCall as a Call in one ordered list before it answers or throws, so a test sees
 * failed calls as well as answered ones. An answer comes from the operation's queue first, then
 * from a fixed error, then from the responder, then from the defaults that the constructor fills.
 * isRunning counts its checks and may throw. runFailed is logged as a pseudo-call in the same
 * list, so operations() shows where in the sequence a run was given up.
 */
#include "bridge/RecordingBridge.h"

#include "bridge/ScriptValueText.h"

namespace quillora {

QString RecordingBridge::Call::text(std::size_t i) const
{
    // An index past the end gives an empty text instead of throwing, so a test can check a value
    // that a call did not send.
    return i < values.size() ? valueText(values[i]) : QString();
}

QStringList RecordingBridge::Call::texts() const
{
    QStringList out;
    for (const auto& v : values)
        out.append(valueText(v));
    return out;
}

bool RecordingBridge::Call::isInteger(std::size_t i) const { return i < values.size() && isIntegerValue(values[i]); }

QString RecordingBridge::defaultSwatchReply()
{
    return QStringLiteral("\"None\", \"Registration\", \"Paper\", \"Black\", \"Cyan\", \"Magenta\", \"Yellow\"");
}

RecordingBridge::RecordingBridge()
{
    // Operations given no default here, such as activate, get an empty reply from QHash::value.
    defaults_.insert(QStringLiteral("makedocu"), QStringLiteral("true"));
    for (const char* op : {"makerectangle", "makeline", "makeline34", "makeSehyou", "AddText", "inddPage"})
        defaults_.insert(QString::fromLatin1(op), QStringLiteral("0"));
    defaults_.insert(QStringLiteral("swatch"), defaultSwatchReply());
}

QString RecordingBridge::ScriptCall(const QString& operation, const ScriptValues& values)
{
    Call call{operation, values, QString(), false};
    auto queue = queued_.find(operation);
    // Queued answers are used first in, first out and each is used once; once the queue is empty
    // the call falls back to setError, then the responder, then the default.
    if (queue != queued_.end() && !queue->empty()) {
        const Answer answer = queue->front();
        queue->pop_front();
        if (answer.error) {
            call.raised = true;
            calls_.push_back(call);
            throw LayoutError(answer.text.toStdString());
        }
        call.reply = answer.text;
    } else if (auto error = errors_.constFind(operation); error != errors_.cend()) {
        call.raised = true;
        calls_.push_back(call);
        throw LayoutError(error->toStdString());
    } else if (std::optional<QString> r = responder_ ? responder_(operation, values) : std::nullopt) {
        call.reply = *r;
    } else {
        call.reply = defaults_.value(operation);
    }
    // The activate reply is cleared whatever the queue, responder or default gave, to match the
    // bridge contract that activate answers empty text.
    if (operation == QLatin1String("activate"))
        call.reply.clear();
    calls_.push_back(call);
    return call.reply;
}

bool RecordingBridge::isRunning()
{
    // The check is counted before the error test, so a check that raised still counts.
    ++runningChecks_;
    if (!runningError_.isEmpty())
        throw LayoutError(runningError_.toStdString());
    return running_;
}

void RecordingBridge::queueReply(const QString& operation, const QString& reply)
{
    queued_[operation].push_back({reply, false});
}

void RecordingBridge::queueError(const QString& operation, const QString& message)
{
    queued_[operation].push_back({message, true});
}

// Recorded with no values and not raised, so count("runFailed") and operations() both include it.
void RecordingBridge::runFailed() { calls_.push_back({QStringLiteral("runFailed"), {}, QString(), false}); }

void RecordingBridge::setError(const QString& operation, const QString& message) { errors_.insert(operation, message); }

void RecordingBridge::setDefaultReply(const QString& operation, const QString& reply)
{
    defaults_.insert(operation, reply);
}

std::vector<RecordingBridge::Call> RecordingBridge::callsOf(const QString& operation) const
{
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.operation == operation)
            out.push_back(c);
    return out;
}

int RecordingBridge::count(const QString& operation) const
{
    int n = 0;
    for (const auto& c : calls_)
        n += c.operation == operation;
    return n;
}

QStringList RecordingBridge::operations() const
{
    QStringList out;
    for (const auto& c : calls_)
        out.append(c.operation);
    return out;
}

}  // namespace quillora
