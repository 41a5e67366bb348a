#include "ui/forms/HandlerGuard.h"

#include "engine/ErrorText.h"

#include <exception>
#include <new>

namespace quillora {

namespace {

// The cause of the exception being handled, as the operator reads it.
QString currentCause()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Its own text ("std::bad_alloc") tells an operator nothing.
        return QStringLiteral("メモリが足りなくなりました。");
    } catch (const std::exception& e) {
        const QString text = errorText(e).trimmed();
        if (!text.isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("原因のわからないエラーが起きました。");
}

}  // namespace

QString handlerFailureMessage() { return QStringLiteral("操作を完了できませんでした。\n") + currentCause(); }

bool runGuarded(const MessageSink& tell, const std::function<void()>& handler)
{
    if (!handler)
        return true;
    QString message;
    try {
        handler();
        return true;
    } catch (...) {
        message = handlerFailureMessage();
    }
    // Told outside the catch block: the message may wait for the operator,
    // and a further handler run meanwhile may fail in turn.
    if (tell)
        tell(message);
    return false;
}

}  // namespace quillora
