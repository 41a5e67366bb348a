#pragma once
// The layout application as the rest of the program sees it: named
// operations, each taking an ordered list of values (text or integer) and
// answering with a text. No caller knows what carries an operation out.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace quillora {

// One value of an operation's argument list.
using ScriptValue = std::variant<QString, std::int64_t>;
using ScriptValues = std::vector<ScriptValue>;

// Raised by a backend when an operation cannot be carried out at all (the
// equivalent of a script that cannot be found or run).
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LayoutBridge {
public:
    virtual ~LayoutBridge() = default;

    // Runs one operation: makedocu, makerectangle, makeline, makeline34,
    // makeSehyou, AddText, swatch, inddPage, activate. `activate` answers an
    // empty text that nobody reads. May throw LayoutError.
    virtual QString ScriptCall(const QString& operation, const ScriptValues& values) = 0;

    // Whether the layout application can work at all (the running check
    // made before a run). Asked on the UI thread: a backend that has to wait
    // for another process bounds that wait itself.
    virtual bool isRunning() = 0;

    // Where the last `activate` put the result, for the outcome message:
    // the file written (empty where the result stays inside the layout
    // application) and, when it was to be shown in a viewer and could not
    // be, why (for the operator).
    struct Delivery {
        QString file;
        QString viewerProblem;
    };
    virtual Delivery delivery() const { return {}; }

    // Why isRunning() answered false, for the operator; empty when the only
    // reason is that the layout application is not running.
    virtual QString notRunningReason() { return {}; }

    // Why operations on the current document failed, in words the operator
    // can act on; empty when nothing failed or the backend cannot tell.
    virtual QStringList problems() { return {}; }
    // The run that made the current document failed. A backend that
    // delivers a file on `activate` delivers none for it.
    virtual void runFailed() {}
};

}  // namespace quillora
