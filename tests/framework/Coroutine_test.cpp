/*
 * Checks the life of a routine: its first step, its waits, nesting, results, failures and the ways
 * it can end. The routines write to a shared string or counter, and the tests compare that record
 * after a known number of steps. StartCoroutine runs a routine up to its first yield at once, and
 * a later Step resumes it when its wait is over, so a routine is one step ahead of the calls to
 * Step. The records are held by shared pointers copied into the routine's frame, so they live at
 * least as long as it does.
 */
#include <bit>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/ZenthoYieldInstruction.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

using CoroutineTest = test::FrameworkTest;

/// Sets a flag when the routine's frame is destroyed.
struct FrameProbe {
    explicit FrameProbe(std::shared_ptr<bool> gone) : gone(std::move(gone)) {}
    // Runs with the other locals when the frame is destroyed, even if the routine never reached
    // its end.
    ~FrameProbe() { *gone = true; }
    std::shared_ptr<bool> gone;
};

Routine EndsAtOnce(std::shared_ptr<std::string> log)
{
    // This routine never yields; the co_return alone makes it a coroutine. Clean-up and result are
    // both set in the one step that StartCoroutine runs.
    CoroutineMgr::RegisterCleanup([log] { *log += "cleanup;"; });
    CoroutineMgr::SetReturnValue(true);
    co_return;
}

Routine YieldsSeconds(std::shared_ptr<std::vector<float>> times, int count)
{
    // A float is a wait in game seconds, so the times come out one second apart.
    for (int i = 0; i < count; ++i) {
        co_yield 1.0f;
        times->push_back(Time::time());
    }
}

Routine CountsPasses(std::shared_ptr<int> passes)
{
    for (;;) {
        co_yield 1; // one pass, not one second
        ++*passes;
    }
}

Routine Fails(std::shared_ptr<std::string> log, int failingStep)
{
    CoroutineMgr::RegisterCleanup(
        CleanupWithException([log](const std::exception_ptr& e) { *log += e ? "with-exception;" : "no-exception;"; }));
    CoroutineMgr::RegisterCleanup([log] { *log += "plain;"; });
    // Steps count from 1, so a failingStep of 0 never matches and the routine runs until it is
    // stopped. In step 1 the throw comes before the first yield, still inside StartCoroutine.
    for (int step = 1;; ++step) {
        if (step == failingStep)
            throw std::runtime_error("step failed");
        co_yield nullptr;
    }
}

/// Runs until stopped; its clean-up writes its name and whether it got an exception.
Routine Loops(std::shared_ptr<std::string> log, char name)
{
    CoroutineMgr::RegisterCleanup(CleanupWithException(
        [log, name](const std::exception_ptr& e) { *log += std::string(1, name) + (e ? "!" : "."); }));
    for (;;)
        co_yield nullptr;
}

Routine StopsOtherThenThrows(std::shared_ptr<std::string> log, std::shared_ptr<CoroutineHandle> other)
{
    CoroutineMgr::RegisterCleanup(
        CleanupWithException([log](const std::exception_ptr& e) { *log += e ? "p!" : "p."; }));
    co_yield nullptr;
    // Stops the other routine from inside this one's step and then throws in the same step, so the
    // manager has to tell whose exception it is.
    CoroutineMgr::StopCoroutine(*other);
    throw std::runtime_error("failed after stopping another");
}

TEST_F(CoroutineTest, ARoutineThatStopsAnEarlierOneAndFailsGetsItsOwnFailure)
{
    auto log = std::make_shared<std::string>();
    // The priorities 0, 1 and 2 give the order x, p, y within a pass.
    auto x = std::make_shared<CoroutineHandle>(CoroutineMgr::StartCoroutine(Loops(log, 'x'), 0));
    CoroutineHandle p = CoroutineMgr::StartCoroutine(StopsOtherThenThrows(log, x), 1);
    CoroutineHandle y = CoroutineMgr::StartCoroutine(Loops(log, 'y'), 2);
    Step();
    // x was stopped and ends without an exception, p ends with its own, and y, next in line, is
    // untouched.
    EXPECT_EQ(*log, "x.p!");
    EXPECT_TRUE(p.IsDone());
    EXPECT_FALSE(y.IsDone());
    // The clean-up of y writes its entry only now, after the log was compared.
    CoroutineMgr::StopCoroutine(y);
}

TEST_F(CoroutineTest, ARoutineThatEndsInItsFirstStepHasCleanedUp)
{
    auto log = std::make_shared<std::string>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(EndsAtOnce(log));
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(*log, "cleanup;");
    EXPECT_TRUE(h.Result<bool>());
    // An empty routine and a default handle count as done, so a handle can be tested without
    // asking whether anything was started.
    EXPECT_TRUE(CoroutineMgr::StartCoroutine(Routine()).IsDone());
    EXPECT_TRUE(CoroutineHandle().IsDone());
}

TEST_F(CoroutineTest, DelaysAreGameSecondsAndAnIntWaitsOnePass)
{
    auto times = std::make_shared<std::vector<float>>();
    auto passes = std::make_shared<int>(0);
    CoroutineHandle seconds = CoroutineMgr::StartCoroutine(YieldsSeconds(times, 5));
    CoroutineHandle counter = CoroutineMgr::StartCoroutine(CountsPasses(passes));
    // 40 steps of 0.125 make 5 seconds. The step is an exact binary fraction, so the times add up
    // without rounding and can be compared for equality.
    Steps(40, 0.125);
    EXPECT_TRUE(seconds.IsDone());
    EXPECT_EQ(*times, (std::vector<float>{1, 2, 3, 4, 5}));
    // One pass for each step; taken as seconds, the yielded 1 would have given 5.
    EXPECT_EQ(*passes, 40);
    CoroutineMgr::StopCoroutine(counter);
}

TEST_F(CoroutineTest, EveryWayOfEndingRunsTheCleanupsOnce)
{
    struct Case {
        const char* what;
        int failingStep;
        bool stopBeforeThird;
        std::string cleanups;
    };
    // Clean-ups run in the order they were registered. A throw in the first step reaches them
    // without its exception, unlike one in a later step.
    const Case cases[] = {
        {"throws in its third step", 3, false, "with-exception;plain;"},
        {"throws in its first step", 1, false, "no-exception;plain;"},
        {"stopped", 0, true, "no-exception;plain;"},
    };
    for (const Case& c : cases) {
        auto log = std::make_shared<std::string>();
        // This runs the routine's step 1 and the Step below runs step 2, so the stop comes before
        // the third.
        CoroutineHandle h = CoroutineMgr::StartCoroutine(Fails(log, c.failingStep));
        Step();
        if (c.stopBeforeThird)
            CoroutineMgr::StopCoroutine(h);
        Steps(3);
        EXPECT_TRUE(h.IsDone()) << c.what;
        EXPECT_EQ(*log, c.cleanups) << c.what;
        CoroutineMgr::StopCoroutine(h); // finished: nothing more happens
        EXPECT_EQ(*log, c.cleanups) << c.what;
    }
    // Outside the loop this is the fixture's log again, not the string of the same name.
    EXPECT_TRUE(log.Contains("step failed"));
    CoroutineMgr::RegisterCleanup([&] { log.Text(); }); // outside a routine: runs at once, no throw
}

Routine Child(std::shared_ptr<std::string> log)
{
    *log += "child-first;";
    co_yield nullptr;
    *log += "child-second;";
    // The result belongs to the routine that is running, so it is set from inside, before the end,
    // and read later through the handle.
    CoroutineMgr::SetReturnValue(std::string("from child"));
}

Routine Parent(std::shared_ptr<std::string> log)
{
    // Yielding a routine starts it at once, and the parent goes on after it has ended.
    co_yield Child(log);
    *log += "parent;";
}

Routine PriorityProbe(std::shared_ptr<std::string> log, char name)
{
    for (;;) {
        *log += name;
        co_yield nullptr;
    }
}

Routine SpawnsNested(std::shared_ptr<std::string> log)
{
    // The nested routine never ends, so this one stays at its yield.
    co_yield PriorityProbe(log, 'n');
}

TEST_F(CoroutineTest, ANestedRoutineRunsBeforeItsParentAndIsWaitedFor)
{
    auto log = std::make_shared<std::string>();
    CoroutineHandle parent = CoroutineMgr::StartCoroutine(Parent(log));
    EXPECT_EQ(*log, "child-first;");
    // The child's first step already ran inside StartCoroutine. Its second step ends it, and only
    // then does the parent write its entry.
    Steps(3);
    EXPECT_TRUE(parent.IsDone());
    EXPECT_EQ(*log, "child-first;child-second;parent;");

    auto order = std::make_shared<std::string>();
    CoroutineHandle other = CoroutineMgr::StartCoroutine(PriorityProbe(order, 'o'));
    CoroutineHandle spawner = CoroutineMgr::StartCoroutine(SpawnsNested(order));
    // Drops what the first steps wrote, so that only the order within a pass is left.
    order->clear();
    Step();
    EXPECT_EQ(*order, "no"); // the nested one, at a NaN priority, steps first
    // A NaN is not equal even to itself, so EXPECT_EQ could not test this.
    EXPECT_TRUE(std::isnan(NestedPriority(0)));
    EXPECT_EQ(NestedPriority(1), std::nextafter(1.0f, 0.0f));
    EXPECT_EQ(NestedPriority(-1), std::nextafter(-1.0f, 0.0f));
    CoroutineMgr::StopCoroutine(spawner); // stopping a parent leaves its nested routine running
    Step();
    EXPECT_EQ(*order, "nono");
    CoroutineMgr::StopCoroutine(other);
}

Routine WaitsFor(CoroutineHandle other, std::shared_ptr<std::string> log)
{
    // The handle is a copy kept in this frame, so the result can still be read after the other
    // routine has ended.
    co_yield other;
    *log += other.Result<std::string>();
}

TEST_F(CoroutineTest, AHandleCarriesTheResult)
{
    auto log = std::make_shared<std::string>();
    CoroutineHandle child = CoroutineMgr::StartCoroutine(Child(log));
    CoroutineHandle waiter = CoroutineMgr::StartCoroutine(WaitsFor(child, log));
    Steps(3);
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_EQ(*log, "child-first;child-second;from child");
    // The stored result is a string: asking for another type throws, while ResultOr gives the
    // fallback.
    EXPECT_THROW(child.Result<int>(), std::logic_error);
    EXPECT_EQ(child.ResultOr(7), 7);
}

TEST_F(CoroutineTest, RunAfterAndItsCancel)
{
    int calls = 0;
    // Cancelling has to say which callback to drop, so the same object goes to both calls.
    Cleanup callback([&] { ++calls; });
    auto passes = std::make_shared<int>(0);
    CoroutineHandle running = CoroutineMgr::StartCoroutine(CountsPasses(passes));
    CoroutineHandle joined = CoroutineMgr::RunAfter(running, callback);
    // No new routine is made: the callback is attached to the running one, whose handle comes
    // back. Cancelling then empties the handle passed in but leaves the routine running.
    EXPECT_EQ(joined, running);
    CoroutineMgr::CancelRunAfter(joined, callback);
    EXPECT_TRUE(joined.IsNull());
    EXPECT_FALSE(running.IsDone());
    CoroutineMgr::RunAfter(running, callback);
    // Stopping counts as ending, so the callback runs. A count of 1 also shows that the cancelled
    // registration did not fire.
    CoroutineMgr::StopCoroutine(running);
    EXPECT_EQ(calls, 1);

    CoroutineHandle timed = CoroutineMgr::RunAfter(2.0f, callback);
    // 15 steps make 1.875 seconds, just short of 2; the sixteenth reaches it.
    Steps(15, 0.125);
    EXPECT_EQ(calls, 1);
    Step(0.125);
    EXPECT_EQ(calls, 2);
    CoroutineHandle cancelled = CoroutineMgr::RunAfter(2.0f, callback);
    CoroutineMgr::CancelRunAfter(cancelled, callback);
    // 20 steps make 2.5 seconds, well past the cancelled delay.
    Steps(20, 0.125);
    EXPECT_EQ(calls, 2);
}

Routine Sleeper(std::shared_ptr<bool> frameGone, std::shared_ptr<bool> cleaned)
{
    FrameProbe probe(frameGone);
    CoroutineMgr::RegisterCleanup([cleaned] { *cleaned = true; });
    for (;;)
        co_yield 100.0f;
}

TEST_F(CoroutineTest, StopAllDropsRoutinesWithoutCleanupsAndFreesTheirFrames)
{
    auto frameGone = std::make_shared<bool>(false), cleaned = std::make_shared<bool>(false);
    CoroutineHandle h = CoroutineMgr::StartCoroutine(Sleeper(frameGone, cleaned));
    int pump = 0;
    UpdateMgr::RegisterStaticUpdate([&] {
        ++pump;
        return 0.0f;
    });
    Step();
    // Dropping differs from stopping: the frame is freed and its locals are destroyed, but the
    // clean-ups do not run. The handle then reports dropped and over, yet not done.
    UpdateMgr::StopAllCoroutines();
    EXPECT_FALSE(h.IsDone());
    EXPECT_TRUE(h.WasDropped());
    EXPECT_TRUE(h.IsOver());
    EXPECT_TRUE(*frameGone);
    EXPECT_FALSE(*cleaned);
    Step();
    EXPECT_EQ(pump, 2); // other callbacks stay
    // Resuming a dropped routine has no effect, as its frame is gone.
    CoroutineMgr::ResumeCoroutine(h);
    Step();
    EXPECT_FALSE(*cleaned);
}

Routine StopsItself(std::shared_ptr<std::string> log)
{
    CoroutineMgr::RegisterCleanup([log] { *log += "cleanup;"; });
    co_yield nullptr;
    // The clean-up runs inside this call, but the frame has to survive until the next yield,
    // because the code after the call still runs in it.
    CoroutineMgr::StopCoroutine(CoroutineMgr::Current());
    *log += "goes on to its next yield;";
    co_yield nullptr;
    *log += "never;";
}

TEST_F(CoroutineTest, ARoutineStoppedInsideItsOwnStepFinishesThatStepOnly)
{
    auto log = std::make_shared<std::string>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(StopsItself(log));
    Steps(3);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(*log, "cleanup;goes on to its next yield;");
}

class Owner : public Component {
public:
    // A member coroutine keeps the plain this pointer in its frame, not a Ref, so the owner can be
    // destroyed while the routine is suspended.
    Routine Count(std::shared_ptr<std::string> log)
    {
        for (;;) {
            ++count;
            co_yield nullptr;
            *log += std::to_string(count) + ";";
            (void)transform().LocalPosition(); // memory of the object stays valid too
            // Made anew after each yield: the Ref comes out empty once the owner has been
            // destroyed, although this still points at the object.
            Ref<Owner> self = RefOf(*this);
            if (!self)
                *log += "owner gone;";
            self->count += 10; // throws once the owner is destroyed
        }
    }
    int count = 0;
};

TEST_F(CoroutineTest, AnOwnerDestroyedMidRoutine)
{
    auto log = std::make_shared<std::string>();
    Ref<SceneObject> object = SceneObject::Create("owner");
    Ref<Owner> owner = object->AddComponent<Owner>();
    auto cleanupGot = std::make_shared<std::string>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(owner->Count(log));
    Step();
    Destroy(object);
    Step(); // destroyed at the end of this frame, after the routine's step
    EXPECT_FALSE(owner);
    Step();
    EXPECT_TRUE(h.IsDone());
    // Starting sets count to 1. The first Step logs 1, adds 10 and counts on to 12; the second
    // logs 12 and reaches 23. The third logs 23, finds the owner gone and throws when it uses the
    // empty Ref.
    EXPECT_EQ(*log, "1;12;23;owner gone;");
    EXPECT_EQ(NewExceptions(), 1);
}

TEST_F(CoroutineTest, OneRunAtATimeTestsTheHandleNotWhetherOneIsStored)
{
    auto log = std::make_shared<std::string>();
    OneRunAtATime guard;
    // Leaves the guard with a handle whose routine is already over, which must not count as
    // running.
    guard.Start(EndsAtOnce(log));
    EXPECT_FALSE(guard.IsRunning());
    auto passes = std::make_shared<int>(0);
    CoroutineHandle first = guard.Start(CountsPasses(passes));
    EXPECT_TRUE(guard.IsRunning());
    // The first run goes on and its handle is returned. The new routine does not run, so the Step
    // below counts 1 pass and not 2.
    CoroutineHandle second = guard.Start(CountsPasses(passes));
    EXPECT_EQ(first, second);
    Step();
    EXPECT_EQ(*passes, 1);
    UpdateMgr::StopAllCoroutines();
    EXPECT_FALSE(guard.IsRunning()); // dropped counts as over
}

Routine WaitsUntil(std::shared_ptr<std::string> log)
{
    int polled = 0;
    // The comparison with 3 holds for one poll only, so the 3 written below also shows that
    // polling ends as soon as it is true.
    co_yield WaitUntil([&polled] { return ++polled == 3; }); // reads its own local: safe
    *log += "after " + std::to_string(polled) + ";";
    co_yield WaitForSecondsRealtime(1);
    *log += "realtime;";
}

TEST_F(CoroutineTest, WaitUntilAndAnEngineWait)
{
    auto log = std::make_shared<std::string>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(WaitsUntil(log));
    Steps(3);
    EXPECT_EQ(*log, "after 3;");
    Time::SetTimeScale(0); // real time runs on while game time stands
    // 7 steps make 0.875 seconds and 10 make 1.25, on either side of the one second waited for.
    Steps(7, 0.125);
    EXPECT_FALSE(h.IsDone());
    Steps(3, 0.125);
    // The time scale is global, so it is set back before the last checks.
    Time::SetTimeScale(1);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(*log, "after 3;realtime;");
}

} // namespace
} // namespace zb
