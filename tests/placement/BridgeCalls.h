#pragma once
// Reading the recording bridge back in the placement tests.

#include "bridge/RecordingBridge.h"

#include <QStringList>

#include <deque>
#include <vector>

struct SentCall {
    QString operation;
    QStringList values;   // every value as text
    bool allText = true;  // false when an integer value was sent
};

inline std::vector<SentCall> sentCalls(const quillora::RecordingBridge& bridge)
{
    std::vector<SentCall> out;
    for (const auto& c : bridge.calls()) {
        SentCall s{c.operation, c.texts(), true};
        for (std::size_t i = 0; i < c.values.size(); ++i)
            s.allText = s.allText && !c.isInteger(i);
        out.push_back(s);
    }
    return out;
}

// Queues the replies of the next frames, in order.
inline void queueFrameReplies(quillora::RecordingBridge& bridge, const std::deque<QString>& replies)
{
    for (const auto& r : replies)
        bridge.queueReply(QStringLiteral("makerectangle"), r);
}
