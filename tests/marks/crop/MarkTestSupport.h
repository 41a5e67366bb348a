#pragma once
// Shared fixtures of the crop-mark tests: a sheet built on a fresh settings
// form, lines written as "x1,y1,x2,y2" (with "|side" for panel folds), and a
// small bridge that records what it is sent.

#include "bridge/LayoutBridge.h"
#include "bridge/RecordingBridge.h"
#include "engine/ImpositionSettings.h"
#include "engine/Session.h"
#include "marks/crop/MarkLines.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace croptest {

using Lines = std::vector<std::string>;

// One line as its coordinate texts, exactly as the layout application gets
// them.
inline std::string render(const quillora::MakeRuvuvora::MarkLine& line)
{
    std::string out;
    for (std::size_t i = 0; i < 4 && i < line.values.size(); ++i) {
        if (i)
            out += ',';
        out += std::get<QString>(line.values[i]).toStdString();
    }
    if (line.values.size() == 6)
        out += '|' + std::to_string(std::get<std::int64_t>(line.values[5]));
    return out;
}

inline Lines render(const std::vector<quillora::MakeRuvuvora::MarkLine>& lines)
{
    Lines out;
    for (const auto& l : lines)
        out.push_back(render(l));
    return out;
}

inline Lines slice(const Lines& all, std::size_t from, std::size_t count)
{
    if (from > all.size())
        return {};
    const std::size_t end = std::min(all.size(), from + count);
    return Lines(all.begin() + std::ptrdiff_t(from), all.begin() + std::ptrdiff_t(end));
}

inline Lines cat(std::initializer_list<Lines> parts)
{
    Lines out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The mark spans of one sheet, as texts: a vertical pair crosses the top
// and the bottom span, a horizontal pair the left and the right span.
struct Spans {
    std::string left0, left1, right0, right1, top0, top1, bottom0, bottom1;

    Lines V(const std::string& x) const
    {
        return {x + "," + top0 + "," + x + "," + top1, x + "," + bottom0 + "," + x + "," + bottom1};
    }
    Lines H(const std::string& y) const
    {
        return {left0 + "," + y + "," + left1 + "," + y, right0 + "," + y + "," + right1 + "," + y};
    }
};

// A session on a freshly opened settings form with a layout chosen and its
// sheet grid set, as the layout menu's handler leaves them.
struct Sheet {
    quillora::Session s;

    explicit Sheet(int layout)
    {
        s.form.openWindow();
        s.form.setIndex(QStringLiteral("ruvuvora"), layout);
        s.zumen.Yoko = quillora::layoutColumns(layout);
        s.zumen.Tate = quillora::layoutRows(layout);
    }
    Sheet& set(const char* name, const char* text)
    {
        s.form.setText(QString::fromUtf8(name), QString::fromUtf8(text));
        return *this;
    }
    Sheet& enable(const char* name, bool on = true)
    {
        s.form.setEnabled(QString::fromUtf8(name), on);
        return *this;
    }
    // The size labels as the diagram last wrote them.
    Sheet& plate(const char* width, const char* height) { return set("HanYoko", width).set("HanTate", height); }
};

// The lines the layout application drew: every recorded call that did not
// raise.
inline Lines drawn(const quillora::RecordingBridge& bridge)
{
    Lines out;
    for (const auto& c : bridge.calls())
        if (!c.raised)
            out.push_back(render(quillora::MakeRuvuvora::MarkLine{c.operation, c.values}));
    return out;
}

// Answers each call by its place in the run (0-based).
inline void replyByIndex(quillora::RecordingBridge& bridge, std::function<QString(std::size_t)> reply)
{
    bridge.setResponder([&bridge, reply = std::move(reply)](const QString&, const quillora::ScriptValues&) {
        return std::optional<QString>(reply(bridge.calls().size()));
    });
}

}  // namespace croptest
