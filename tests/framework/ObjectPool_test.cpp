#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/pools/MPoolUsageExample.h"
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

/// The numbers that follow `word` in the log, in order.
std::vector<int> Numbers(const std::string& log, const std::string& word)
{
    std::vector<int> out;
    const std::regex pattern(word + "(\\d+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

TEST_F(ObjectPoolTest, SpawnOfAMissingComponentSpawnsNothing)
{
    Ref<SceneObject> templ = MakeTemplate("plain", [](SceneObject&) {});
    ObjectPool& pool = ObjectPool::GetPool(templ);
    EXPECT_FALSE(pool.Spawn<Coin>());
    EXPECT_TRUE(pool._instances.empty()) << "no instance was made and parked";
    EXPECT_TRUE(pool.Spawn()) << "the plain spawn still works";
}

struct Slot : MPoolObject {};

TEST_F(ObjectPoolTest, GrowingAGlobalPoolByNothingChangesNothing)
{
    for (const int more : {0, -2}) {
        MPool<Slot>::CreateGlobalPool(2);
        MPool<Slot>& pool = *MPool<Slot>::GlobalPool();
        const int capacity = pool.Capacity();
        while (pool.GetAvailableEnumerator().MoveNext())
            pool.Get();
        MPool<Slot>::CreateGlobalPool(more, nullptr, true);
        EXPECT_EQ(pool.Capacity(), capacity) << more;
        EXPECT_EQ(pool.Get().Idx(), capacity) << "a full pool grows and hands out the next slot";
        EXPECT_EQ(pool.Capacity(), 2 * capacity) << more;
    }
}

TEST_F(ObjectPoolTest, TheUsageExampleTakesReturnsEnumeratesAndGrowsItsPool)
{
    SceneObject::Create("example")->AddComponent<MPoolUsageExample>();
    Step();
    const std::string text = log.Text();
    EXPECT_EQ(Numbers(text, "Getting "), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const std::vector<int> returned = Numbers(text, "Return");
    ASSERT_EQ(returned.size(), 6u);
    // The free chain hands back the last returned object first.
    EXPECT_EQ(Numbers(text, "Get "), (std::vector<int>{returned[2], returned[1], returned[0]}));
    EXPECT_EQ(Numbers(text, "Enumerating in use ").size(), 9u + 10u) << "12 - 3, then 12 + 1 - 3";
    EXPECT_EQ(Numbers(text, "Enumerating ").size(), 3u + 14u) << "3, then 11 new ones and 3";
    EXPECT_EQ(Numbers(text, "current capacity - "), std::vector<int>{12}) << "it grows once, from 12";
}

} // namespace
} // namespace zb
