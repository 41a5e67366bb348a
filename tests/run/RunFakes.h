#pragma once
// Scripted stand-ins for what a run talks to besides the layout bridge (the
// tests use bridge/RecordingBridge for that): a RunUi that records what the
// operator would see and answers from a script, and run steps that record
// what ran.

#include "bridge/LayoutBridge.h"
#include "bridge/RecordingBridge.h"
#include "engine/Session.h"
#include "run/RunUi.h"
#include "run/Ruvuvorasagyou.h"

#include <QStringList>

#include <functional>

namespace runtest {

class FakeUi : public quillora::RunUi {
public:
    // Everything shown, in order: "message:…", "question:…", "blank-pages",
    // "show", "hide", "visible:<control>=0|1", "value:N", "counter:T", "repaint".
    QStringList events;
    bool answerYes = true;
    QString blankAnswer = QStringLiteral("OK");
    std::function<void()> onRepaint;  // lets a test raise inside a progress step

    void message(const QString& text) override { events << QStringLiteral("message:") + text; }
    bool askYesNo(const QString& text) override
    {
        events << QStringLiteral("question:") + text;
        return answerYes;
    }
    QString askBlankPages() override
    {
        events << QStringLiteral("blank-pages");
        return blankAnswer;
    }
    void PageCount(quillora::PageList& pages) override
    {
        events << QStringLiteral("page-count");
        pages.renumber();
    }
    void progressShow() override { events << QStringLiteral("show"); }
    void progressHide() override { events << QStringLiteral("hide"); }
    void progressSetVisible(quillora::ProgressControl c, bool on) override
    {
        static const char* names[] = {"ProgressBar1", "PageNum", "StaticText1", "ChasingArrows1", "StaticText2"};
        events << QStringLiteral("visible:%1=%2").arg(QLatin1String(names[int(c)])).arg(on ? 1 : 0);
    }
    void progressSetValue(int v) override { events << QStringLiteral("value:") + QString::number(v); }
    void progressSetCounter(const QString& t) override { events << QStringLiteral("counter:") + t; }
    void progressRepaint() override
    {
        events << QStringLiteral("repaint");
        if (onRepaint)
            onRepaint();
    }

    QStringList messages() const
    {
        QStringList out;
        for (const auto& e : events)
            if (e.startsWith(QLatin1String("message:")) || e.startsWith(QLatin1String("question:")))
                out << e;
        return out;
    }
    QStringList starting(const QString& prefix) const
    {
        QStringList out;
        for (const auto& e : events)
            if (e.startsWith(prefix))
                out << e.mid(prefix.size());
        return out;
    }
};

// Steps that succeed and record what ran; a grid placement that walks the
// slots and makes the progress steps as the real one does.
struct FakeSteps {
    QStringList ran;
    bool marksOk = true;
    bool placeOk = true;
    std::function<void(std::int64_t slot)> duringSlot;  // may raise

    quillora::MakeRuvuvora::RunSteps steps()
    {
        quillora::MakeRuvuvora::RunSteps st;
        st.makeTonbo = [this](quillora::Session&, quillora::LayoutBridge& b) {
            ran << QStringLiteral("MakeTonbo");
            b.ScriptCall(QStringLiteral("makeline"), {});
            return marksOk;
        };
        st.makeTonbo34 = [this](quillora::Session&, quillora::LayoutBridge& b) {
            ran << QStringLiteral("MakeTonbo34");
            b.ScriptCall(QStringLiteral("makeline"), {});
            return marksOk;
        };
        st.addPage = [this](quillora::Session& s, quillora::LayoutBridge& b,
                            const quillora::MakeRuvuvora::ProgressStep& p,
                            const quillora::MakeRuvuvora::GridMarkHooks&) {
            ran << QStringLiteral("AddPage");
            for (std::int64_t slot = 0; slot < s.run.PNum; ++slot) {
                if (duringSlot)
                    duringSlot(slot);
                if (!s.pages.row(int(slot)).isBlank())
                    b.ScriptCall(QStringLiteral("makerectangle"), {});
                p(slot + 1);
            }
            return placeOk;
        };
        st.addPage34 = [this](quillora::Session&, quillora::LayoutBridge& b) {
            ran << QStringLiteral("AddPage34");
            b.ScriptCall(QStringLiteral("makerectangle"), {});
            return placeOk;
        };
        return st;
    }
};

// A session with a chosen layout, a page size and n source rows.
inline void setUp(quillora::Session& s, int layout, int rows, double pageX = 148, double pageY = 210)
{
    s.form.openWindow();
    s.form.setIndex(QStringLiteral("ruvuvora"), layout);
    s.zumen.Yoko = quillora::layoutColumns(layout);
    s.zumen.Tate = quillora::layoutRows(layout);
    s.form.setText(QStringLiteral("PageX"), QString::number(pageX));
    s.form.setText(QStringLiteral("PageY"), QString::number(pageY));
    s.form.setText(QStringLiteral("HanYoko"), QStringLiteral("336"));
    s.form.setText(QStringLiteral("HanTate"), QStringLiteral("236"));
    for (int i = 0; i < rows; ++i)
        s.pages.addRow({QString(), QStringLiteral("src.pdf"), QStringLiteral("/tmp/src.pdf"), QString::number(i + 1),
                        QString::number(rows)});
    s.pages.renumber();
}

}  // namespace runtest
