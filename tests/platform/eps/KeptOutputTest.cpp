// Ghostscript's output kept within a bound: all of it while it fits, else
// its beginning and its end with a line where the middle was dropped,
// whatever the size of the chunks it comes in.

#include "platform/eps/KeptOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using quillora::eps::KeptOutput;

namespace {

// Bytes that differ from their neighbours, so that bytes kept from the
// wrong place shows.
QByteArray numbered(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        bytes += char('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

// The output given to a KeptOutput in chunks of `chunk` bytes, checking
// after each that it holds no more than its bound.
KeptOutput fedInChunks(const QByteArray& output, qsizetype chunk, qsizetype head, qsizetype tail)
{
    KeptOutput kept(head, tail);
    for (qsizetype at = 0; at < output.size(); at += chunk) {
        kept.append(QByteArrayView(output).sliced(at, std::min(chunk, output.size() - at)));
        EXPECT_LE(kept.held(), head + 2 * tail) << "after " << at + chunk << " bytes";
    }
    return kept;
}

}  // namespace

TEST(KeptOutput, KeepsTheBeginningAndTheEndOfWhatDoesNotFit)
{
    constexpr qsizetype head = 10, tail = 12;
    struct Case {
        const char* what;
        qsizetype size;
    };
    const Case cases[] = {
        {"nothing", 0},
        {"less than the head", 6},
        {"into the tail", 15},
        {"exactly head and tail", head + tail},
        {"one byte over", head + tail + 1},
        {"twice the tail over", head + 3 * tail + 5},
        {"far over", 5000},
    };
    for (const Case& c : cases) {
        const QByteArray output = numbered(c.size);
        // One chunk, chunks smaller than either end, and chunks larger than
        // the tail: all keep the same.
        for (const qsizetype chunk : {qsizetype(1), qsizetype(5), tail + 3, std::max<qsizetype>(c.size, 1)}) {
            SCOPED_TRACE(std::string(c.what) + ", chunks of " + std::to_string(chunk));
            const KeptOutput kept = fedInChunks(output, chunk, head, tail);
            EXPECT_EQ(kept.total(), c.size);
            if (c.size <= head + tail) {
                EXPECT_EQ(kept.bytes(), output);
                EXPECT_EQ(kept.dropped(), 0);
                continue;
            }
            const qint64 dropped = c.size - head - tail;
            EXPECT_EQ(kept.dropped(), dropped);
            const QByteArray bytes = kept.bytes();
            EXPECT_TRUE(bytes.startsWith(output.first(head) + '\n')) << bytes.constData();
            EXPECT_TRUE(bytes.endsWith('\n' + output.last(tail))) << bytes.constData();
            // One line in the middle, telling how much is missing.
            const QByteArray middle = bytes.sliced(head + 1, bytes.size() - head - tail - 2);
            EXPECT_FALSE(middle.contains('\n')) << middle.constData();
            EXPECT_TRUE(middle.contains(" " + QByteArray::number(dropped) + " bytes")) << middle.constData();
        }
    }
}

// A program that prints without end: what is kept stays small however much
// comes, and the report at the end is there whole.
TEST(KeptOutput, StaysWithinItsBoundForEndlessOutput)
{
    KeptOutput kept;
    const QByteArray chatter = numbered(64 * 1024 - 3);  // chunks that do not line up with the ends
    for (int i = 0; i < 400; ++i) {
        kept.append(chatter);
        ASSERT_LE(kept.held(), 3 * KeptOutput::kDefaultEndBytes);
    }
    const QByteArray report = "Error: /invalidfileaccess in --file--\nOperand stack:\n   (/etc/passwd)   (r)\n";
    kept.append(report);
    const QByteArray bytes = kept.bytes();
    EXPECT_EQ(kept.total(), 400 * chatter.size() + report.size());
    EXPECT_LE(bytes.size(), 2 * KeptOutput::kDefaultEndBytes + 100);
    EXPECT_TRUE(bytes.startsWith((chatter + chatter).first(KeptOutput::kDefaultEndBytes)));
    EXPECT_TRUE(bytes.endsWith(report));
}
