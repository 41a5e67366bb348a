#pragma once
// A layout bridge that records every operation and answers from a script of
// replies (empty text once they run out).

#include "bridge/LayoutBridge.h"

#include <QStringList>

#include <deque>
#include <vector>

struct RecordedCall {
    QString operation;
    QStringList values;    // every value as text
    bool allText = true;   // false when an integer value was sent
};

class FakeBridge : public quillora::LayoutBridge {
public:
    std::vector<RecordedCall> calls;
    std::deque<QString> replies;

    QString ScriptCall(const QString& operation, const quillora::ScriptValues& values) override
    {
        RecordedCall c;
        c.operation = operation;
        for (const auto& v : values) {
            if (const auto* t = std::get_if<QString>(&v)) {
                c.values << *t;
            } else {
                c.values << QString::number(std::get<std::int64_t>(v));
                c.allText = false;
            }
        }
        calls.push_back(c);
        if (replies.empty())
            return QString();
        QString r = replies.front();
        replies.pop_front();
        return r;
    }
    bool isRunning() override { return true; }
};
