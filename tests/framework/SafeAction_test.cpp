#include <string>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/util/SafeAction.h"

namespace zb {
namespace {

struct Recorder {
    std::string calls;
    Delegate<void()> Make(char name)
    {
        return Delegate<void()>([this, name] { calls += name; });
    }
};

TEST(SafeAction, CopiesRunAndRemovalOutsideACallTakesOne)
{
    SafeAction<> event;
    Recorder r;
    auto a = r.Make('a');
    event += a;
    event += a;
    event += nullptr;
    event.Call();
    EXPECT_EQ(r.calls, "aa");
    event -= a;
    event.Call();
    EXPECT_EQ(r.calls, "aaa");
    EXPECT_EQ(event.Count(), 1);
}

TEST(SafeAction, ChangesDuringACall)
{
    struct Case {
        const char* what;
        std::string first, second;
        int countAfter;
    };
    // A runs first and changes the event; B follows it; C is what A adds.
    const Case cases[] = {
        {"remove later listener", "a", "a", 1},
        {"remove itself, every copy", "ab", "b", 1},
        {"add", "ab", "abc", 3},
        {"clear", "a", "", 0},
    };
    for (const Case& c : cases) {
        SafeAction<> event;
        Recorder r;
        auto b = r.Make('b');
        auto cListener = r.Make('c');
        Delegate<void()> a;
        const std::string what = c.what;
        a = Delegate<void()>([&] {
            r.calls += 'a';
            if (what == "remove later listener")
                event -= b;
            else if (what == "remove itself, every copy")
                event -= a;
            else if (what == "add")
                event += cListener;
            else
                event.Clear();
        });
        event += a;
        event += b;
        if (what == "remove itself, every copy")
            event += a;
        event.Call();
        EXPECT_EQ(r.calls, c.first) << c.what;
        r.calls.clear();
        event.Call();
        EXPECT_EQ(r.calls, c.second) << c.what;
        EXPECT_EQ(event.Count(), c.countAfter + (what == "add" ? 1 : 0)) << c.what;
    }
}

TEST(SafeAction, CountIncludesPendingRemovalsAndAThrowDoesNotStopOthers)
{
    test::LogCapture log;
    SafeAction<int> event;
    int seen = 0, countInside = -1;
    Delegate<void(int)> thrower([](int) { throw std::runtime_error("listener failed"); });
    Delegate<void(int)> adder([&](int v) {
        seen += v;
        event -= thrower;
        countInside = event.Count();
    });
    event += thrower;
    event += adder;
    event.Call(5);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(countInside, 2);
    EXPECT_EQ(event.Count(), 1);
    EXPECT_TRUE(log.Contains("[SafeAction]"));
    EXPECT_TRUE(log.Contains("listener failed"));
}

TEST(SafeAction, NestedCallSeesTheListenersAndRemovalsSettleAtTheEnd)
{
    SafeAction<> event;
    std::string calls;
    int depth = 0;
    Delegate<void()> b([&] { calls += 'b'; });
    Delegate<void()> a([&] {
        calls += 'a';
        if (depth++ == 0) {
            event -= b;
            event.Call();
        }
    });
    event += a;
    event += b;
    event.Call();
    EXPECT_EQ(calls, "aa");
    EXPECT_EQ(event.Count(), 1);
}

TEST(Delegate, IdentityOfFunctionsMembersAndLambdas)
{
    struct Target {
        int v = 0;
        void Bump() { ++v; }
    } t1, t2;
    Delegate<void()> m1(&t1, &Target::Bump), m1again(&t1, &Target::Bump), m2(&t2, &Target::Bump);
    EXPECT_EQ(m1, m1again);
    EXPECT_FALSE(m1 == m2);
    Delegate<void()> lambda([] {});
    Delegate<void()> copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == Delegate<void()>([] {}));
    m1();
    EXPECT_EQ(t1.v, 1);
}

} // namespace
} // namespace zb
