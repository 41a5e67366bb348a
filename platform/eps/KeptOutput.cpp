/*
 * Keeps a bounded head and tail of a byte stream. append fills the head first and sends the rest
 * to a tail buffer that may grow to twice its bound before it is trimmed. bytes() joins the head,
 * a line counting the dropped bytes, and the last tailMax_ bytes of the tail.
 */
#include "platform/eps/KeptOutput.h"

#include <algorithm>

namespace quillora::eps {

KeptOutput::KeptOutput(qsizetype headBytes, qsizetype tailBytes)
    : headMax_(std::max<qsizetype>(headBytes, 0)), tailMax_(std::max<qsizetype>(tailBytes, 0))
{
}

void KeptOutput::append(QByteArrayView bytes)
{
    total_ += bytes.size();
    const qsizetype toHead = std::min(bytes.size(), headMax_ - head_.size());
    if (toHead > 0) {
        head_.append(bytes.first(toHead));
        bytes = bytes.sliced(toHead);
    }
    if (bytes.isEmpty() || tailMax_ == 0)
        return;
    // A chunk at least as long as the tail bound replaces the tail whole, since none of the older
    // tail bytes could be kept.
    if (bytes.size() >= tailMax_) {
        tail_ = bytes.last(tailMax_).toByteArray();
        return;
    }
    tail_.append(bytes);
    if (tail_.size() > 2 * tailMax_)
        tail_.remove(0, tail_.size() - tailMax_);
}

qint64 KeptOutput::dropped() const { return total_ - head_.size() - std::min(tail_.size(), tailMax_); }

QByteArray KeptOutput::bytes() const
{
    const QByteArrayView tail = QByteArrayView(tail_).last(std::min(tail_.size(), tailMax_));
    QByteArray kept = head_;
    if (const qint64 left = dropped(); left > 0)
        kept += "\n[... " + QByteArray::number(left) + " bytes of output left out ...]\n";
    kept.append(tail);
    return kept;
}

}  // namespace quillora::eps
