#pragma once
// What Ghostscript prints, kept within a bound while it comes. An EPS can
// print without end (`{ s print } loop` runs until the time limit, which may
// be an hour), and all of it held in memory would take the program down with
// it. What the conversion reads from the report lies at its two ends: the
// first words for the operator's message, and Ghostscript's error report
// (the error, the operand stack, a failure in closing the output), which
// comes last. So the beginning and the end are kept, and a line stands where
// the middle was dropped.

#include <QByteArray>
#include <QByteArrayView>

namespace quillora::eps {

class KeptOutput {
public:
    // Room for the error report at the end with much to spare.
    static constexpr qsizetype kDefaultEndBytes = 64 * 1024;

    explicit KeptOutput(qsizetype headBytes = kDefaultEndBytes, qsizetype tailBytes = kDefaultEndBytes);

    // Takes the next bytes of the output.
    void append(QByteArrayView bytes);

    // The output as it came when no more than head and tail bytes came in
    // all; otherwise the first head bytes, a line telling how many bytes
    // were dropped, and the last tail bytes.
    QByteArray bytes() const;

    // How many bytes came in all, and how many of them are not kept.
    qint64 total() const { return total_; }
    qint64 dropped() const;
    // How many bytes are held in memory: never more than the head and twice
    // the tail, however much came.
    qsizetype held() const { return head_.size() + tail_.size(); }

private:
    qsizetype headMax_;
    qsizetype tailMax_;
    QByteArray head_;
    // The end, of up to twice tailMax_ bytes: trimmed to tailMax_ only when
    // it grows past that, so that each byte is moved a bounded number of
    // times however small the chunks it comes in.
    QByteArray tail_;
    qint64 total_ = 0;
};

}  // namespace quillora::eps
