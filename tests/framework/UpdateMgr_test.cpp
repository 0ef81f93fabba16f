#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/core/Time.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

using UpdateMgrTest = test::FrameworkTest;

/// Records its calls into a shared text; its update runs `onUpdate` and returns `delay`.
struct Probe : IStartable, IUpdatable {
    Probe(std::string& log, char name) : log(log), name(name) {}
    void CustomStart() override { log += char(std::toupper(name)); }
    float CustomUpdate() override
    {
        log += name;
        if (onUpdate)
            onUpdate();
        return delay;
    }
    std::string& log;
    char name;
    float delay = 0;
    std::function<void()> onUpdate;
};

TEST_F(UpdateMgrTest, KeepsTheCadenceOfItsDueTimes)
{
    int runs = 0;
    UpdateMgr::RegisterStaticUpdate([&] {
        ++runs;
        return 0.25f;
    });
    Steps(16, 0.125);
    EXPECT_EQ(runs, 8);
}

TEST_F(UpdateMgrTest, CatchesUpOverduePeriodsOnePerPass)
{
    int runs = 0;
    UpdateMgr::RegisterStaticUpdate([&] {
        ++runs;
        return 0.125f;
    });
    Steps(4, 0.25);
    EXPECT_EQ(runs, 4);
    Steps(4, 0);
    EXPECT_EQ(runs, 7);
}

TEST_F(UpdateMgrTest, NeverAgainAndExceptionDelays)
{
    int once = 0, failing = 0, handled = 0;
    UpdateFunction onceFn([&] {
        ++once;
        return UpdateMgr::NeverRunAgain;
    });
    UpdateMgr::RegisterStaticUpdate(onceFn);
    UpdateMgr::RegisterStaticUpdate([&]() -> float {
        ++failing;
        throw std::runtime_error("update failed");
    });
    UpdateMgr::RegisterStaticUpdate(
        [&]() -> float {
            ++handled;
            throw std::runtime_error("update failed, handled");
        },
        0, 0, [](const std::exception_ptr&) { return 0.0f; });
    Steps(5, 0.125); // 0.625 s: the unhandled one waits 1 s after its failure
    EXPECT_EQ(once, 1);
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(handled, 5);
    Steps(4, 0.125);
    EXPECT_EQ(failing, 2);
    UpdateMgr::UnregisterStatic(onceFn);
    EXPECT_TRUE(log.Contains("update failed"));
}

TEST_F(UpdateMgrTest, ChangesDuringAPass)
{
    struct Case {
        const char* what;
        float aPriority, bPriority;
        std::string firstPass;
    };
    // A registers B, or unregisters C (priority 10), during its call.
    const Case cases[] = {
        {"B behind A runs in this pass, started first", 0, 5, "aBbc"},
        {"B ahead of A runs in the next pass", 5, 0, "ac"},
        {"C removed before it ran", 0, 0, "a"},
    };
    for (const Case& c : cases) {
        std::string log;
        Probe a(log, 'a'), b(log, 'b'), cProbe(log, 'c');
        const std::string what = c.what;
        bool armed = false;
        a.onUpdate = [&] {
            if (!std::exchange(armed, false))
                return;
            if (what.starts_with("C removed"))
                UpdateMgr::Unregister(&cProbe);
            else
                UpdateMgr::Register(b, c.bPriority);
        };
        UpdateMgr::Register(a, c.aPriority);
        UpdateMgr::Register(cProbe, 10);
        UpdateMgr::RunUpdatePass();
        log.clear();
        armed = true;
        UpdateMgr::RunUpdatePass();
        EXPECT_EQ(log, c.firstPass) << c.what;
        UpdateMgr::Unregister(&a);
        UpdateMgr::Unregister(&b);
        UpdateMgr::Unregister(&cProbe);
    }
}

TEST_F(UpdateMgrTest, SelfRemovalAndAfterCurrent)
{
    std::string log;
    Probe a(log, 'a'), b(log, 'b');
    a.onUpdate = [&] {
        UpdateMgr::Unregister(&a);
        UpdateMgr::RegisterStaticAfterCurrentUpdate([&] {
            log += 'x';
            return UpdateMgr::NeverRunAgain;
        });
    };
    a.delay = 5; // ignored: it is gone
    UpdateMgr::Register(a);
    UpdateMgr::Register(b);
    UpdateMgr::RunUpdatePass();
    UpdateMgr::RunUpdatePass();
    EXPECT_EQ(log, "ABaxbb");
}

TEST_F(UpdateMgrTest, StartAtOnceAndFirstUpdateAfterTheDelay)
{
    std::string log;
    Probe a(log, 'a');
    UpdateMgr::Register(a, 0, 2);
    Step(0.125);
    EXPECT_EQ(log, "A");
    Steps(14, 0.125);
    EXPECT_EQ(log, "A");
    Step(0.125);
    EXPECT_EQ(log, "Aa");
    UpdateMgr::Unregister(&a);
}

TEST_F(UpdateMgrTest, PassNamesCameraOncePerFrameAndHandOver)
{
    std::vector<std::string> names;
    int camera = 0;
    UpdateMgr::RegisterStaticLateUpdate([&] {
        names.push_back(UpdateMgr::CurrentUpdateFunctionType());
        return UpdateMgr::NeverRunAgain;
    });
    UpdateMgr::RegisterStaticCameraUpdate([&] {
        ++camera;
        return 0.0f;
    });
    Step();
    engine->beforeRender.Emit();
    EXPECT_EQ(camera, 1);
    EXPECT_EQ(names, std::vector<std::string>{"LateUpdate"});
    EXPECT_EQ(UpdateMgr::CurrentUpdateFunctionType(), nullptr);

    bool ran = false;
    UpdateMgr::RunOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(UpdateMgrTest, AFailingCallbackGetsItsOwnErrorHandler)
{
    // It registers entries ahead of itself, which shift it, or so many that the list grows, and throws.
    for (const int ahead : {1, 600}) {
        std::string handled;
        bool armed = true;
        UpdateFunction failing([&]() -> float {
            if (std::exchange(armed, false)) {
                for (int i = 0; i < ahead; ++i)
                    UpdateMgr::RegisterStaticUpdate([] { return UpdateMgr::NeverRunAgain; }, 0, 0,
                                                    [&](const std::exception_ptr&) {
                                                        handled += "other;";
                                                        return UpdateMgr::NeverRunAgain;
                                                    });
                throw std::runtime_error("failed after registering");
            }
            return 0;
        });
        UpdateMgr::RegisterStaticUpdate(failing, 1, 0, [&](const std::exception_ptr&) {
            handled += "own;";
            return UpdateMgr::NeverRunAgain;
        });
        UpdateMgr::RunUpdatePass();
        UpdateMgr::RunUpdatePass();
        EXPECT_EQ(handled, "own;") << ahead;
    }
}

TEST_F(UpdateMgrTest, AStartAddedAheadOfTheRunningStartRunsInTheSamePass)
{
    std::string log;
    Probe a(log, 'a'), b(log, 'b');
    struct Starter : IStartable {
        void CustomStart() override { onStart(); }
        std::function<void()> onStart;
    } starter;
    starter.onStart = [&] { UpdateMgr::Register(b, -1); };
    UpdateMgr::Register(a);
    UpdateMgr::Register(starter);
    UpdateMgr::RunUpdatePass();
    EXPECT_EQ(log, "ABba");
    UpdateMgr::Unregister(&a);
    UpdateMgr::Unregister(&b);
}

/// Registers `onDestroy`'s callback when it is destroyed; its update ends it.
struct DiesRegistering : IUpdatable {
    explicit DiesRegistering(std::function<void()> onDestroy) : onDestroy(std::move(onDestroy)) {}
    ~DiesRegistering() override { onDestroy(); }
    float CustomUpdate() override { return UpdateMgr::NeverRunAgain; }
    std::function<void()> onDestroy;
};

TEST_F(UpdateMgrTest, AnEntryFreedDuringAListChangeLeavesTheListWhole)
{
    // The list holds the only share of an object whose destructor registers D; it goes when its
    // update ends it (inside a pass) or when it is unregistered (outside one).
    for (const bool byUnregister : {false, true}) {
        std::string log;
        auto add = [&log](char name, float priority) {
            UpdateMgr::RegisterStaticUpdate(
                [&log, name] {
                    log += name;
                    return 0.0f;
                },
                priority);
        };
        add('a', 0);
        add('c', 2);
        auto dying = std::make_shared<DiesRegistering>([&] { add('d', byUnregister ? 0.5f : 1.5f); });
        const IRegistrableWithUpdateMgr* raw = dying.get();
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(dying), 1);
        dying.reset();
        if (byUnregister)
            UpdateMgr::Unregister(raw);
        UpdateMgr::RunUpdatePass();
        log.clear();
        UpdateMgr::RunUpdatePass();
        UpdateMgr::RunUpdatePass();
        EXPECT_EQ(log, "adcadc") << byUnregister;
        UpdateMgr::Reset();
    }
}

} // namespace
} // namespace zb
