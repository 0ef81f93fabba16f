/*
 * Checks the module registry on an engine without modules, then the full set of modules on the
 * framework fixture. The bare tests register modules by name and drive their destroy, pause and
 * quit callers through the engine's steps, pause switch and shutdown. The registry outlives a
 * single engine, so each teardown resets it after the engine is gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/scene/Scene.h"
#include "framework/jobs/JobMgr.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/threads/ThreadMgr.h"

namespace zb {
namespace {

/// An engine whose modules are not installed.
class BareEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::Install(&clock);
        engine = std::make_unique<Engine>();
        engine->GetScene().Register(0, "first", [] {});
        engine->Boot(0);
    }
    void TearDown() override
    {
        engine.reset();
        framework::ResetModules();
        // The clock is a member of the fixture, so it must be uninstalled before the fixture is
        // destroyed, or the installed pointer would dangle.
        Clock::Install(nullptr);
    }
    VirtualClock clock;
    std::unique_ptr<Engine> engine;
};

TEST_F(BareEngineTest, RegistryLookupsAndRegistration)
{
    EXPECT_FALSE(ZenthoModuleManager::GetModuleRoot("Json"));
    // The failed lookup above must not have set up the registry as a side effect.
    EXPECT_FALSE(ZenthoModuleManager::IsInitialized());
    EXPECT_FALSE(ZenthoModuleManager::GetModuleRoot(""));
    // This name needs no registration first: looking it up yields the root object.
    Ref<SceneObject> root = ZenthoModuleManager::GetModuleRoot("Zentho");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Zentho");
    // Registering the root's name again returns the same object; for other names, as below, a
    // second registration throws.
    EXPECT_EQ(ZenthoModuleManager::RegisterModule("Zentho"), root);
    EXPECT_EQ(root->transform().Parent(), nullptr);
    EXPECT_EQ(ZenthoModuleManager::GetModuleRoot("Zentho"), root);

    EXPECT_THROW(ZenthoModuleManager::RegisterModule(""), std::invalid_argument);
    Ref<SceneObject> update = ZenthoModuleManager::RegisterModule("UpdateMgr");
    EXPECT_EQ(update->ParentObject(), root.Get());
    try {
        ZenthoModuleManager::RegisterModule("UpdateMgr");
        ADD_FAILURE() << "registered twice";
    } catch (const std::logic_error& e) {
        // The empty-name error, std::invalid_argument, is a std::logic_error as well, so the exact
        // text tells the two apart.
        EXPECT_STREQ(e.what(), "Module \"UpdateMgr\" is already registered! Double registration is not allowed.");
    }
}

TEST_F(BareEngineTest, DestroyPauseAndQuitCallers)
{
    int destroyed = 0;
    // Passing a callback is what gives the module its OnDestroyCaller, checked next.
    Ref<SceneObject> module = ZenthoModuleManager::RegisterModule("Json", [&] { ++destroyed; });
    EXPECT_TRUE(module->GetComponent<OnDestroyCaller>());
    Destroy(module);
    engine->Step();
    EXPECT_EQ(destroyed, 1);

    Ref<SceneObject> host = ZenthoModuleManager::RegisterModule("Pool");
    std::vector<bool> pauses;
    host->AddComponent<OnApplicationPauseCaller>()->_onApplicationPauseFunction +=
        Delegate<void(bool)>([&](bool paused) { pauses.push_back(paused); });
    bool quitSeen = false;
    host->AddComponent<OnApplicationQuitCaller>()->_onApplicationQuitFunction +=
        Delegate<void()>([&] { quitSeen = OnApplicationQuitCaller::QuitCalled(); });
    engine->Step(); // the callers start
    engine->SetPaused(true);
    engine->SetPaused(false);
    // No step lies between the two switches and this check, so SetPaused itself must notify the
    // callers.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The listener reads QuitCalled while it runs, so the flag has to be set before listeners are
    // called. Shutting down here also lets it run while the local it refers to still exists.
    engine->Shutdown();
    EXPECT_TRUE(quitSeen);
}

using ModulesTest = test::FrameworkTest;

TEST_F(ModulesTest, TheModulesBootAndSurviveASceneLoad)
{
    const std::vector<std::string> names{"ThreadMgr", "UpdateMgr", "CoroutineMgr", "JobMgr",
                                         "Json",      "Pool",      "BatchRenderer"};
    for (const std::string& name : names) {
        Ref<SceneObject> module = ZenthoModuleManager::GetModuleRoot(name);
        ASSERT_TRUE(module) << name;
        EXPECT_EQ(module->ParentObject()->Name(), "Zentho");
    }
    // The thread that booted the engine, here the test's own, counts as the main thread.
    EXPECT_TRUE(ThreadMgr::IsMainThread());
    EXPECT_TRUE(JobMgr::DefaultInstance());
    // Loads the same scene again; the module roots must still be found after the frame that
    // follows.
    engine->GetScene().Load(0);
    Step();
    for (const std::string& name : names)
        EXPECT_TRUE(ZenthoModuleManager::GetModuleRoot(name)) << name;
    engine->Shutdown();
    EXPECT_FALSE(JobMgr::DefaultInstance());
}

} // namespace
} // namespace zb
