// The listener list the form model and the page list notify through.

#include "form_model/Listeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace quillora;

namespace {

// Three listeners A, B, C that write their letter (and the notice's number)
// into a log; a test gives B something to do on its first call.
struct Trio {
    Listeners<int> list;
    std::string log;
    std::map<char, int> ids;

    void heard(char who, int n) { log += who + std::to_string(n) + ' '; }

    explicit Trio(std::function<void(Trio&)> firstCallOfB = {})
    {
        ids['A'] = list.add([this](int n) { heard('A', n); });
        ids['B'] = list.add([this, act = std::move(firstCallOfB), done = false](int n) mutable {
            heard('B', n);
            if (act && !done) {
                done = true;
                act(*this);
            }
        });
        ids['C'] = list.add([this](int n) { heard('C', n); });
    }

    void addD()
    {
        ids['D'] = list.add([this](int n) { heard('D', n); });
    }
};

}  // namespace

TEST(Listeners, NoticesGoInTheOrderTheListenersCameAndStopOnRemoval)
{
    Trio t;
    t.list.notify(1);
    t.list.remove(t.ids['B']);
    t.list.remove(t.ids['B']);  // a second time: nothing
    t.list.remove(99);          // never given: nothing
    t.list.notify(2);
    t.addD();
    t.list.notify(3);
    EXPECT_EQ(t.log, "A1 B1 C1 A2 C2 A3 C3 D3 ");
    EXPECT_EQ(t.ids['D'], 4);  // an id is not handed out again once removed
}

TEST(Listeners, ChangesMadeByAListenerDuringANotice)
{
    struct Case {
        const char* what;
        std::function<void(Trio&)> firstCallOfB;
        std::string log;  // after notices 1 and 2
    };
    const Case cases[] = {
        {"removes itself", [](Trio& t) { t.list.remove(t.ids['B']); }, "A1 B1 C1 A2 C2 "},
        {"removes an earlier one", [](Trio& t) { t.list.remove(t.ids['A']); }, "A1 B1 C1 B2 C2 "},
        // One whose owner is gone must not be called with the rest of the
        // notice: a handler that closes a window takes its binder's listener.
        {"removes a later one", [](Trio& t) { t.list.remove(t.ids['C']); }, "A1 B1 A2 B2 "},
        {"adds one", [](Trio& t) { t.addD(); }, "A1 B1 C1 A2 B2 C2 D2 "},
        {"adds one and removes it",
         [](Trio& t) {
             t.addD();
             t.list.remove(t.ids['D']);
         },
         "A1 B1 C1 A2 B2 C2 "},
        {"notifies again", [](Trio& t) { t.list.notify(7); }, "A1 B1 A7 B7 C7 C1 A2 B2 C2 "},
        {"removes one and notifies again",
         [](Trio& t) {
             t.list.remove(t.ids['A']);
             t.list.notify(7);
         },
         "A1 B1 B7 C7 C1 B2 C2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trio t(c.firstCallOfB);
        t.list.notify(1);
        t.list.notify(2);
        EXPECT_EQ(t.log, c.log);
    }
}

TEST(Listeners, AListDestroyedDuringANoticeCallsNoOneMore)
{
    auto list = std::make_unique<Listeners<>>();
    std::string log;
    list->add([&] {
        log += 'A';
        list.reset();  // the handler closes the window that owns the list
    });
    list->add([&] { log += 'B'; });
    list->notify();
    EXPECT_EQ(log, "A");
}

TEST(Listeners, ACopyKeepsItsOwnListeners)
{
    Trio t;
    Listeners<int> copy = t.list;
    copy.remove(t.ids['A']);  // the copy knows the same ids
    t.list.notify(1);
    copy.notify(2);
    t.list = copy;
    t.list.notify(3);
    EXPECT_EQ(t.log, "A1 B1 C1 B2 C2 B3 C3 ");
}
