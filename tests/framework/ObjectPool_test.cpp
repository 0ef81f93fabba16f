#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/pools/ObjectPool.h"
#include "framework/pools/Template.h"

namespace zb {
namespace {

using ObjectPoolTest = test::FrameworkTest;

class Coin : public Component, public IObjectPoolObject {
public:
    void Clear() override { ++clears; }
    int clears = 0;
};

Ref<SceneObject> CoinTemplate()
{
    return MakeTemplate("coin", [](SceneObject& instance) { instance.AddComponent<Coin>(); });
}

TEST_F(ObjectPoolTest, SpawnReusesReturnedInstancesAfterResettingThem)
{
    Ref<SceneObject> templ = CoinTemplate();
    ObjectPoolExtensions::PreparePool(templ, 2);
    ObjectPool& pool = ObjectPool::GetPool(templ);
    EXPECT_EQ(pool._instances.size(), 2u);
    Ref<Coin> coin = ObjectPoolExtensions::InstantiatePooled<Coin>(templ);
    ASSERT_TRUE(coin);
    Ref<SceneObject> object = coin->OwnerRef();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->Name(), "coin");
    EXPECT_EQ(&ObjectPool::GetPool(object), &pool);
    ObjectPoolExtensions::ReturnToPool(coin);
    EXPECT_EQ(coin->clears, 1);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(pool.Spawn(), object);
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(ObjectPoolTest, StrangersAreDestroyedAndLostInstancesReplaced)
{
    Ref<SceneObject> stranger = SceneObject::Create("stranger");
    ObjectPoolExtensions::ReturnToPool(stranger);
    ObjectPoolExtensions::ReturnToPool(Ref<Coin>()); // a missing component: nothing
    Step();
    EXPECT_FALSE(stranger);

    Ref<SceneObject> templ = CoinTemplate();
    ObjectPool& pool = ObjectPool::GetPool(templ);
    Ref<SceneObject> first = pool.Spawn();
    pool.ReturnToPool(first);
    Destroy(first);
    Step();
    Ref<SceneObject> again = pool.Spawn();
    EXPECT_TRUE(again);
    EXPECT_FALSE(again == first);
    EXPECT_FALSE(ObjectPool::GetPool(Ref<SceneObject>()).Spawn());
}

} // namespace
} // namespace zb
