#pragma once
// Reading one value of an operation's list the same way everywhere: an
// integer value is read as its decimal text, so receivers that accept both
// forms (the side of makeSehyou, for example) treat 3 and "3" alike.

#include "bridge/LayoutBridge.h"

namespace quillora {

inline QString valueText(const ScriptValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    return std::get<QString>(value);
}

inline bool isIntegerValue(const ScriptValue& value) { return std::holds_alternative<std::int64_t>(value); }

}  // namespace quillora
