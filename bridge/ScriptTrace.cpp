/*
 * Builds each trace line as a one-line JSON object by hand and appends it to the trace file.
 * tracedCall wraps one bridge call so that a reply and a thrown error both get a line.
 * TracingBridge sends every ScriptCall through tracedCall and forwards its other queries untraced.
 */
#include "bridge/ScriptTrace.h"

#include "engine/ErrorText.h"

#include <QFile>
#include <QtGlobal>

namespace quillora {
namespace {

// Escapes quotes, backslashes and control characters so a value can never break the line or the
// JSON; a tab becomes \t.
void appendJsonString(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

}  // namespace

QString traceLine(const QString& operation, const ScriptValues& values, const std::optional<QString>& reply,
                  const std::optional<QString>& error)
{
    QString line = QStringLiteral("{\"op\": ");
    appendJsonString(line, operation);
    line += QLatin1String(", \"values\": [");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += QLatin1String(", ");
        // Integers are written bare, so the trace keeps 3 and "3" apart.
        if (const auto* n = std::get_if<std::int64_t>(&values[i]))
            line += QString::number(*n);
        else
            appendJsonString(line, std::get<QString>(values[i]));
    }
    line += QLatin1String("], \"reply\": ");
    if (reply)
        appendJsonString(line, *reply);
    else
        line += QLatin1String("null");
    if (error) {
        line += QLatin1String(", \"error\": ");
        appendJsonString(line, *error);
    }
    line += QLatin1Char('}');
    return line;
}

void appendTrace(const QString& path, const QString& operation, const ScriptValues& values,
                 const std::optional<QString>& reply, const std::optional<QString>& error)
{
    // An empty path means tracing is off, and nothing is opened.
    if (path.isEmpty())
        return;
    // Opened per call so that every line is on disk at once, even when the
    // program ends abruptly in the middle of a run.
    QFile file(path);
    const QByteArray bytes = (traceLine(operation, values, reply, error) + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()) {
        // The flag is static for the whole process: only the first failure is reported, whatever
        // its path, and later failures stay silent.
        static bool warned = false;
        if (!warned) {
            warned = true;
            qWarning("trace: cannot append to %s: %s", qPrintable(path), qPrintable(file.errorString()));
        }
    }
}

QString tracedCall(const QString& traceFile, const QString& operation, const ScriptValues& values,
                   const std::function<QString()>& run)
{
    QString reply;
    try {
        reply = run();
    } catch (const std::exception& e) {
        // The error line has a null reply. The bare throw rethrows the same exception object, so
        // the caller sees its original type. An exception not derived from std::exception passes
        // on without a trace line.
        appendTrace(traceFile, operation, values, std::nullopt, errorText(e));
        throw;
    }
    // The reply of activate is traced as null but is still returned to the caller.
    const bool noReply = operation == QLatin1String("activate");
    appendTrace(traceFile, operation, values, noReply ? std::nullopt : std::optional<QString>(reply));
    return reply;
}

QString TracingBridge::ScriptCall(const QString& operation, const ScriptValues& values)
{
    return tracedCall(traceFile_, operation, values, [&] { return inner_.ScriptCall(operation, values); });
}

}  // namespace quillora
