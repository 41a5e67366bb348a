/*
 * Turns the exception being handled into one operator sentence by rethrowing it into typed
 * handlers. It uses the demangled type name as a fallback when the exception carries no text.
 */
#include "engine/ErrorReason.h"
#include "engine/ErrorText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

namespace quillora {

namespace {

// The type of the error being handled, demangled; empty when unknown.
QString currentErrorKind()
{
    // This is an Itanium C++ ABI call; it returns null when no exception is being handled.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return {};
    int status = 0;
    // The demangler allocates with malloc. When demangling fails, the mangled name is used, and
    // freeing null does nothing.
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString kind = QString::fromUtf8(status == 0 && readable ? readable : type->name());
    std::free(readable);
    return kind;
}

}  // namespace

QString currentErrorReason(const QString& stage)
{
    const QString kind = currentErrorKind();
    const QString unknown = QStringLiteral("%1に原因のわからないエラーが起きました（%2）。")
                                .arg(stage, kind.isEmpty() ? QStringLiteral("種類不明") : kind);
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("%1にメモリが足りなくなりました。").arg(stage);
    } catch (const std::exception& e) {
        // An exception whose text is blank after trimming falls back to the stage and the type,
        // for example 面付け中 with std::runtime_error.
        const QString text = errorText(e).trimmed();
        return text.isEmpty() ? unknown : text;
    } catch (...) {
        return unknown;
    }
}

}  // namespace quillora
