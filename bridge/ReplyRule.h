#pragma once
// How callers judge the replies of the drawing operations (makerectangle,
// makeline, makeline34, makeSehyou, AddText): each reply becomes a number
// that is added into an integer sum, the fraction dropped after every single
// addition. 0 or an empty reply means success, 1 or more a failure.

#include <QString>

#include <cstdint>

namespace quillora {

// The number a reply stands for. An empty (or all-blank) reply is 0; a
// reply that is wholly a decimal number is its value; any other non-empty
// reply ("error", "0 pages", "nan") counts as 1, a failure, so that a
// garbled reply is never mistaken for success.
double replyValue(const QString& reply);

class ReplySum {
public:
    // Adds a reply by the rule: sum = trunc(sum + value), in double precision.
    void add(const QString& reply) { addValue(replyValue(reply)); }
    void addValue(double value);
    std::int64_t value() const { return sum_; }
    // MakeTonbo, MakeTonbo34 and AddPage succeed at 0 or less ...
    bool okAtMostZero() const { return sum_ <= 0; }
    // ... AddPage34 only at exactly 0.
    bool okExactlyZero() const { return sum_ == 0; }

private:
    std::int64_t sum_ = 0;
};

}  // namespace quillora
