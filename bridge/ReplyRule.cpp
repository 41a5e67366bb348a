#include "bridge/ReplyRule.h"

#include "engine/NumberText.h"

namespace quillora {

double replyValue(const QString& reply)
{
    const auto n = readWholeNumber(reply);
    if (!n) {
        for (QChar c : reply)
            if (!c.isSpace())
                return 1.0;
        return 0.0;
    }
    // A number too small to hold ("1e-400") is as good as 0; one too large
    // ("1e400") is no success.
    return n->range == NumberRange::TooLarge ? 1.0 : n->value;
}

void ReplySum::addValue(double value) { sum_ = toInt64(static_cast<double>(sum_) + value); }

}  // namespace quillora
