/*
 * Checks ray casts, overlap tests between shapes, and the trigger calls that follow from overlaps.
 * The trigger test moves objects, runs a frame with one physics step and then reads what the
 * components logged. Contacts are remembered from step to step, so a call comes when an overlap
 * begins or ends and not while it lasts. Both objects of a pair are told, provided they still
 * exist.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

/// Writes "<object> enter|exit <other object>" for each trigger call it receives.
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<std::string>* log) : _log(log) {}

protected:
    void OnTriggerEnter(Collider& other) override
    {
        _log->push_back(Owner().Name() + " enter " + other.Owner().Name());
    }
    void OnTriggerExit(Collider& other) override { _log->push_back(Owner().Name() + " exit " + other.Owner().Name()); }

private:
    std::vector<std::string>* _log;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest()
    {
        _headless.engine().AddSystem(std::make_unique<PhysicsSystem>());
        _headless.Step(0);
    }
    ~PhysicsTest() override { EXPECT_EQ(Log::ExceptionCount(), _exceptions); }
    /// One frame with exactly one physics step.
    void Frame() { _headless.Step(Time::fixedDeltaTime()); }
    // Every object made here carries a TriggerLog, so both sides of a contact show up in the log.
    // The collider keeps its default size of 1 per side.
    Ref<BoxCollider> Box(const std::string& name, Vec3 position, Vec3 euler = {}, int layer = 0)
    {
        auto object = SceneObject::Create(name);
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        object->SetLayer(layer);
        object->AddComponent<TriggerLog>(&_log);
        return object->AddComponent<BoxCollider>();
    }
    // Empties the log as it returns it, so that a check sees only the calls since the last one.
    std::vector<std::string> TakeLog() { return std::exchange(_log, {}); }

    test::HeadlessEngine _headless;
    std::vector<std::string> _log;
    int _exceptions = Log::ExceptionCount();
};

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOfTheMaskedLayers)
{
    const auto turned = Box("turned", {0, 0, 10}, {0, 45, 0}, 9); // a vertical edge faces the ray
    auto stretched = Box("stretched", {0, 0, 20}, {}, 9);
    // With a scale of 4 along z the box reaches 2 in front of its centre, so the ray meets it at
    // 20 - 2 = 18.
    stretched->transform().SetLocalScale({1, 1, 4});
    Box("near", {0, 0, 5}, {}, 0);
    auto ball = SceneObject::Create("ball");
    ball->transform().SetPosition({0, 0, 30});
    ball->AddComponent<SphereCollider>()->radius = 1;
    const Ray forward{{0, 0, 0}, {0, 0, 1}};

    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* hit; ///< null: nothing
        float distance;
    };
    // A limit of 9 stops short of the turned box's edge at 9.2929. No object is on layer 3.
    const Case cases[] = {
        {Physics::kAllLayers, 100, "near", 4.5f},
        {Physics::LayerMask(9), 100, "turned", 10 - 0.707107f},
        {Physics::LayerMask(9), 9, nullptr, 0},
        {Physics::LayerMask(3), 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto hit = Physics::Raycast(forward, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr) << c.mask;
        if (!hit)
            continue;
        EXPECT_EQ(hit->collider->Owner().Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
    }
    // Hits come sorted by distance: near 4.5, turned 9.29, stretched 18, ball 29.
    const auto all = Physics::RaycastAll(forward, 100, Physics::LayerMask(0) | Physics::LayerMask(9));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NEAR(all[2].distance, 18, 1e-4f);
    EXPECT_NEAR(all[3].distance, 29, 1e-4f);
    // From inside a box the ray misses it.
    EXPECT_EQ(Physics::Raycast({{0, 0, 10}, {0, 0, 1}}, 100, Physics::LayerMask(9))->collider, stretched);
    EXPECT_TRUE(turned);
}

TEST(Shapes, OrientedBoxesOverlapOnlyWhenNoAxisSeparatesThem)
{
    const auto box = [](Vec3 center, float degreesAboutZ) {
        OrientedBox b;
        b.center = center;
        const Quat q = EulerDegrees({0, 0, degreesAboutZ});
        for (int i = 0; i < 3; ++i)
            b.axes[i] = q * b.axes[i];
        return b;
    };
    // Two unturned boxes reach 0.5 + 0.5 = 1, so at 1.2 apart they are separate, while with one
    // turned the reach is 0.5 + 0.7071 = 1.2071 and they overlap. At exactly 1.0 they touch, which
    // counts as overlapping.
    struct Case {
        Vec3 center;
        float degrees;
        bool overlaps;
    };
    // Unit boxes: a corner turned by 45 degrees reaches 0.7071 from its centre.
    const Case cases[] = {
        {{1.2f, 0, 0}, 0, false},     {{1.2f, 0, 0}, 45, true},   {{1.0f, 0, 0}, 0, true},
        {{1.3f, 1.3f, 0}, 45, false}, {{0.9f, 0.9f, 0}, 0, true}, {{0, 0, 1.01f}, 45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Overlaps(box({0, 0, 0}, 0), box(c.center, c.degrees)), c.overlaps) << c.center.x << " " << c.degrees;
    // The nearest corner is (0.5, 0.5): 0.5657 away from the first centre, within the radius of
    // 0.6, and 0.7071 from the second.
    EXPECT_TRUE(Overlaps(box({0, 0, 0}, 0), Sphere{{0.9f, 0.9f, 0}, 0.6f}));
    EXPECT_FALSE(Overlaps(box({0, 0, 0}, 0), Sphere{{1.0f, 1.0f, 0}, 0.6f}));
}

TEST_F(PhysicsTest, TriggersEnterAndExitOnBothSidesIncludingDestroyAndDisable)
{
    auto gate = Box("gate", {0, 0, 0});
    // One trigger in the pair is enough for both sides to be called.
    gate->isTrigger = true;
    auto kart = Box("kart", {5, 0, 0});
    auto other = Box("other", {-5, 0, 0});
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    kart->transform().SetPosition({0.8f, 0, 0});
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"gate enter kart", "kart enter gate"}));
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    // One contact ends and another begins in the same step; the exits are reported before the
    // enters.
    kart->transform().SetPosition({5, 0, 0});
    other->transform().SetPosition({-0.8f, 0, 0});
    Frame();
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"gate exit kart", "kart exit gate", "gate enter other", "other enter gate"}));

    // A disabled collider makes no contact even inside the gate. Enabling it there counts as
    // entering, and disabling it again as leaving.
    kart->transform().SetPosition({0.8f, 0, 0});
    kart->SetEnabled(false);
    Frame();
    EXPECT_TRUE(TakeLog().empty());
    kart->SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"gate enter kart", "kart enter gate"}));
    kart->SetEnabled(false);
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"gate exit kart", "kart exit gate"}));
    kart->SetEnabled(true);
    Frame();
    // Drops the calls for the kart's return; it stays in the gate for the checks below.
    TakeLog();

    // Destroy counts from its call: here the object is still there and hears of it.
    Destroy(other->OwnerRef());
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"gate exit other", "other exit gate"}));

    // Destroyed after this frame's physics: only the side that remains hears of it.
    const SignalToken token = _headless.engine().beforeRender.Connect([kart] { Destroy(kart->OwnerRef()); });
    Frame();
    // Disconnected so that the next frame does not destroy the kart again.
    _headless.engine().beforeRender.Disconnect(token);
    EXPECT_TRUE(TakeLog().empty());
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"gate exit kart"}));
    // No contact of a destroyed object stays remembered.
    EXPECT_EQ(Engine::Get().FindSystem<PhysicsSystem>()->ContactCount(), 0u);
}

} // namespace
} // namespace zb
