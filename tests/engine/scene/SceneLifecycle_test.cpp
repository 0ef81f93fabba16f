/*
 * Pins down when component hooks run and what happens to objects destroyed, disabled or carried
 * over between scenes. Each test builds its scene in the function given to the headless engine,
 * steps frames and compares the calls collected in one global list. The list is written by a
 * recording component, which can also run a test's own code from inside a hook. Its order is the
 * thing under test, so tests clear it after set-up when only later frames matter.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// Shared by all recorders of a test, so calls of different objects stand in the order in which
// they really ran. The fixture empties it before each test.
std::vector<std::string> g_calls;

/// Records every hook it receives as "name:Hook".
class Recorder : public Component {
public:
    std::string tag;
    // Optional; called at the end of every hook with the recorder itself and the hook's name, so a
    // test can create, destroy or throw in the middle of a frame.
    std::function<void(Recorder&, const char*)> onHook;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook)
    {
        // Written before onHook runs, so a hook that throws or creates objects still has its own
        // entry first. The tag is read now: a hook that runs before the tag is set leaves an entry
        // such as ":Awake".
        g_calls.push_back(tag + ":" + hook);
        if (onHook)
            onHook(*this, hook);
    }
};

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(SceneLifecycle, HooksRunInOrderAndBuildersWireFieldsBeforeAwake)
{
    std::string tagSeenInAwake;
    // The builder runs inside this constructor. Awake and OnEnable follow when it ends, while
    // Start waits for the first step.
    test::HeadlessEngine run([&] {
        auto object = SceneObject::Create("a");
        auto recorder = object->AddComponent<Recorder>();
        recorder->tag = "a"; // set after AddComponent: the construction scope defers Awake
    });
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // Two frames give one Start and two pairs of Update and LateUpdate.
    run.StepFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                                 "a:Update", "a:LateUpdate"}));
    g_calls.clear();
    Destroy(run.scene().Find("a"));
    EXPECT_TRUE(g_calls.empty()) << "destroy takes effect at the end of the frame";
    EXPECT_TRUE(run.scene().Find("a").Get() == nullptr) << "but a doomed object is no longer found";
    run.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneLifecycle, ComponentAddedDuringUpdateStartsNextFrame)
{
    test::HeadlessEngine run([] {
        auto host = SceneObject::Create("host")->AddComponent<Recorder>();
        host->tag = "host";
        host->onHook = [](Recorder& self, const char* hook) {
            // Only a host without children adds one, so the second frame's Update does not create
            // another.
            if (std::string(hook) == "Update" && !self.GetComponent<Recorder>().Get()->Owner().Children().size()) {
                auto child = SceneObject::Create("child", &self.transform());
                child->AddComponent<Recorder>()->tag = "late";
            }
        };
    });
    g_calls.clear();
    run.Step();
    // Outside a construction scope the child wakes at once with an empty tag, then starts next frame.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"host:Start", "host:Update", ":Awake", ":OnEnable", "host:LateUpdate"}));
    g_calls.clear();
    run.Step();
    // Hooks go phase by phase, not object by object: the child's Start comes before the host's
    // Update, and both Updates come before either LateUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late:Start", "host:Update", "late:Update", "host:LateUpdate",
                                                 "late:LateUpdate"}));
}

TEST_F(SceneLifecycle, DestroyDuringCallbackSkipsLaterHooksOfThatFrame)
{
    test::HeadlessEngine run([] {
        auto killer = SceneObject::Create("killer")->AddComponent<Recorder>();
        killer->tag = "killer";
        auto victim = SceneObject::Create("victim")->AddComponent<Recorder>();
        victim->tag = "victim";
        // The killer is created first and updates first, so the victim has had its Start but not
        // its Update when it is destroyed. The Ref is held by value because the builder's locals
        // are gone by the time the hook runs.
        killer->onHook = [victim = Ref<Recorder>(victim)](Recorder&, const char* hook) {
            if (std::string(hook) == "Update")
                Destroy(victim->OwnerRef());
        };
    });
    g_calls.clear();
    run.Step();
    // The victim is skipped for the rest of the frame and goes at its end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"killer:Start", "victim:Start", "killer:Update", "killer:LateUpdate",
                                                 "victim:OnDisable", "victim:OnDestroy"}));
}

TEST_F(SceneLifecycle, DeadRefIsFalseAndThrowsOnUse)
{
    test::HeadlessEngine run([] { SceneObject::Create("doomed")->AddComponent<Recorder>(); });
    Ref<SceneObject> object = run.scene().Find("doomed");
    // Taken while the object lives; the component goes with its owner, so this reference dies in
    // the same step.
    Ref<Recorder> recorder = object->GetComponent<Recorder>();
    Destroy(object);
    EXPECT_TRUE(object) << "still there until the frame ends";
    run.Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(recorder.Get(), nullptr);
    // Get answers a dead reference with null, while the arrow throws, so code that may meet a dead
    // object has to test the reference first.
    EXPECT_THROW(recorder->tag = "x", DeadRefError);
    EXPECT_THROW(object->Name(), DeadRefError);
}

TEST_F(SceneLifecycle, ThrowingHookIsLoggedAndFrameGoesOn)
{
    test::HeadlessEngine run([] {
        auto bad = SceneObject::Create("bad")->AddComponent<Recorder>();
        bad->tag = "bad";
        bad->onHook = [](Recorder&, const char* hook) {
            if (std::string(hook) == "Update")
                throw std::runtime_error("boom");
        };
        SceneObject::Create("good")->AddComponent<Recorder>()->tag = "good";
    });
    // The count belongs to the whole process and may already hold exceptions from other tests, so
    // only its growth is compared.
    const int before = Log::ExceptionCount();
    run.Step();
    EXPECT_EQ(Log::ExceptionCount(), before + 1);
    // LateUpdate comes after the phase in which the other object threw, so finding it shows that
    // the same frame went on.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "good:LateUpdate"), g_calls.end());
}

TEST_F(SceneLifecycle, InactiveObjectWakesWhenActivatedAndDisablesWithParent)
{
    test::HeadlessEngine run([] {
        auto parent = SceneObject::Create("parent");
        auto child = SceneObject::Create("child", &parent->transform());
        // Switched off before the component is added, which holds back Awake and OnEnable even
        // after the builder has ended.
        child->SetActive(false);
        child->AddComponent<Recorder>()->tag = "c";
    });
    EXPECT_TRUE(g_calls.empty());
    Transform* child = run.scene().Find("parent")->transform().Find("child");
    child->Owner().SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    // Only the parent is switched off; the child hears of it because being enabled depends on its
    // ancestors too.
    run.scene().Find("parent")->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c:OnDisable");
}

TEST_F(SceneLifecycle, SceneLoadKeepsPersistentObjects)
{
    test::HeadlessEngine run([] {
        SceneObject::Create("kept")->DontDestroyOnLoad();
        SceneObject::Create("dropped");
    });
    run.scene().Register(1, "next", [] { SceneObject::Create("fresh"); });
    // No step is run before the checks, so the change of scene has to be complete when Load
    // returns.
    run.scene().Load(1);
    EXPECT_TRUE(run.scene().Find("kept"));
    EXPECT_FALSE(run.scene().Find("dropped"));
    EXPECT_TRUE(run.scene().Find("fresh"));
    EXPECT_EQ(run.scene().ActiveIndex(), 1);
}

} // namespace
} // namespace zb
