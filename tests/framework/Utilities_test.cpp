/*
 * Checks the small containers and helpers of the framework by comparing them with results worked
 * out by hand or with a plain sorted vector. Each test builds its own objects, but the easing test
 * changes the global delta time, the pool test uses a global pool and the shuffle test seeds the
 * global random source. Empty, full and single-element cases are covered along with the usual
 * ones.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/pools/MPool.h"
#include "framework/util/Ease.h"
#include "framework/util/PriorityQueue.h"
#include "framework/util/RingBuffer.h"
#include "framework/util/SmallUtilities.h"

namespace zb {
namespace {

TEST(PriorityQueue, SmallestFirstRemovalAndConsistency)
{
    PriorityQueue<int> q;
    EXPECT_THROW(q.Peek(), std::logic_error);
    std::mt19937 random(7);
    std::vector<int> values;
    for (int i = 0; i < 200; ++i) {
        // 200 values out of 50 possible ones guarantee duplicates, so the removal below must take
        // out one copy and leave the rest.
        values.push_back(int(random() % 50));
        q.Enqueue(values.back());
    }
    EXPECT_TRUE(q.Remove(values[17]));
    EXPECT_FALSE(q.Remove(1000));
    EXPECT_TRUE(q.IsConsistent());
    values.erase(values.begin() + 17);
    std::sort(values.begin(), values.end());
    std::vector<int> out;
    while (!q.IsEmpty())
        out.push_back(q.Dequeue());
    EXPECT_EQ(out, values);
    try {
        q.Dequeue();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Priority queue is empty!");
    }
    ThreadSafePriorityQueue<int> safe;
    // Unlike the plain queue, this one answers an empty dequeue with a default value and does not
    // throw.
    EXPECT_EQ(safe.Dequeue(), 0);
}

TEST(RingBuffer, KeepsTheNewestAndWrapsItsOffset)
{
    EXPECT_THROW(RingBuffer<char>(0), std::invalid_argument);
    RingBuffer<char> rb(3);
    // The fourth push overwrites a, the oldest. The oldest is then b, at offset 1.
    for (char c : std::string("abcd"))
        rb.Push(c);
    EXPECT_TRUE(rb.IsFull());
    std::string order;
    for (char c : rb)
        order += c;
    EXPECT_EQ(order, "bcd");
    EXPECT_EQ(rb.Offset(), 1);
    EXPECT_EQ(rb.Pop(), 'b');
    EXPECT_EQ(rb.Pop(), 'c');
    // The offset goes from 1 to 3 over two pops and is not wrapped to 0 yet, but reading there
    // must still find d.
    EXPECT_EQ(rb.Offset(), 3);
    EXPECT_EQ(rb.Peak(), 'd');
    EXPECT_EQ(rb.GetAt(0), 'd');
    EXPECT_THROW(rb.GetAt(1), std::logic_error);
    EXPECT_EQ(rb.Pop(), 'd');
    EXPECT_THROW(rb.Pop(), std::logic_error);
    rb.Push('x');
    std::vector<char> two(2, '-');
    rb.Push('y');
    rb.Push('z');
    // Copying starts at index 1 of a two-element target, so only x fits; y and z are left out
    // without an error.
    rb.CopyTo(two, 1);
    EXPECT_EQ(std::string(two.begin(), two.end()), "-x");
    EXPECT_THROW(rb.CopyTo(two, -1), std::out_of_range);
    EXPECT_EQ(std::string(two.begin(), two.end()), "-x");
    rb.Clear();
    rb.Push('q');
    // After a clear the next push lands in the first slot again.
    EXPECT_EQ(rb.Array()[0], 'q');
}

TEST(Ease, RatesAndSmoothing)
{
    // The rate is the share of the remaining distance covered per unit of time: 10 - 10 * 0.5^2 =
    // 7.5.
    EXPECT_FLOAT_EQ(Ease::Towards(0, 10, 0.5f, 2), 7.5f);
    EXPECT_FLOAT_EQ(Ease::Towards(0, 10, 0.5f, 1), 5);
    EXPECT_FLOAT_EQ(Ease::Towards(3, 10, 0, 1), 3);
    EXPECT_FLOAT_EQ(Ease::Towards(3, 10, 1, 0.25f), 10);
    EXPECT_FLOAT_EQ(Ease::Towards(3, 10, 0.5f, 0), 3);
    // Two steps equal one double step: 0 to 3 to 5.1, and 10 * (1 - 0.7^2) = 5.1.
    EXPECT_FLOAT_EQ(Ease::Towards(Ease::Towards(0, 10, 0.3f, 1), 10, 0.3f, 1), Ease::Towards(0, 10, 0.3f, 2));
    EXPECT_FLOAT_EQ(Ease::AdjustRate(0.5f, 3), 0.875f);
    // Takes the short way, 20 degrees up through 360, and does not wrap the result to 0.
    EXPECT_FLOAT_EQ(Ease::DegreesTowards(350, 10, 0.5f, 1), 360);
    const Vec3 near(1, 1, 1), target(1.001f, 1, 1);
    // Vectors this close give the target exactly, not a point halfway.
    EXPECT_EQ(Ease::SlerpTowards(near, target, 0.5f, 1), target);

    Time::Mutable().deltaTime = 1;
    EXPECT_FLOAT_EQ(Ease::EaseToward(10, 0, 0.5f, 1), 5);
    EXPECT_FLOAT_EQ(Ease::EaseToward(10, 0, 0.5f, 2), 2.5f);
    // Here the rate is the share that remains, so 0 arrives at once, whereas Towards with rate 0
    // stays where it is.
    EXPECT_FLOAT_EQ(Ease::EaseToward(10, 0, 0, 1), 0);
    // The time is global, so it is set back for the tests that follow.
    Time::Mutable().deltaTime = 0;
}

struct Slot : MPoolObject {};

// Turns the slots into their positions in the pool by comparing addresses, keeping the
// enumerator's order.
std::vector<int> Indices(MPool<Slot>::Enumerator slots, MPool<Slot>& pool)
{
    std::vector<int> out;
    for (Slot* s : slots)
        for (int i = 0; i < pool.Capacity(); ++i)
            if (&pool[i] == s)
                out.push_back(i);
    return out;
}

TEST(MPool, HandsOutSlotsAndGrowsWhenFull)
{
    test::LogCapture log;
    MPool<Slot> pool(3);
    Slot* s[4];
    for (int i = 0; i < 3; ++i)
        s[i] = &pool.Get();
    pool.ReturnToPool(*s[1]);
    pool.ReturnToPool(*s[0]);
    EXPECT_EQ(Indices(pool.GetInUseEnumerator(), pool), std::vector<int>{2});
    EXPECT_EQ(Indices(pool.GetAvailableEnumerator(), pool), (std::vector<int>{0, 1})) << "the last returned first";
    EXPECT_EQ(&pool.Get(), &pool[0]);
    EXPECT_EQ(&pool.Get(), &pool[1]);
    // All three slots are out again, so this call grows the pool from 3 to 6 and hands out the
    // first new slot.
    s[3] = &pool.Get();
    EXPECT_EQ(pool.Capacity(), 6);
    EXPECT_EQ(s[3], &pool[3]);
    EXPECT_TRUE(log.Contains("Expanding pool size because we don't have enough objects, current capacity - 3"));

    MPool<Slot>::CreateGlobalPool(12);
    // A global pool that exists is left as it is; only with the last argument true are the 10
    // added, making 22.
    MPool<Slot>::CreateGlobalPool(10);
    EXPECT_EQ(MPool<Slot>::GlobalPool()->Capacity(), 12);
    MPool<Slot>::CreateGlobalPool(10, nullptr, true);
    EXPECT_EQ(MPool<Slot>::GlobalPool()->Capacity(), 22);
}

TEST(OPool, AnEmptyPoolStillHandsOutAnObject)
{
    OPool<int> pool(0); // logged, and made with one
    EXPECT_EQ(pool.Capacity(), 1);
    auto a = pool.Get();
    auto b = pool.Get(); // grows by one
    ASSERT_TRUE(b);
    pool.ReturnToPool(std::move(a));
    // b is still handed out when the pool is destroyed, and a later Get must work all the same.
    pool.DestroyPool();
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_TRUE(pool.Get());
}

TEST(SmallUtilities, ShuffleAndIndentation)
{
    Random::Seed(3);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    FisherYatesShuffle::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Sorting must give back the original list, so no element was lost or doubled.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> one{9};
    FisherYatesShuffle::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});

    std::string sb;
    StringBuilderExtension::AppendLine(sb, 2, "x");
    // A negative indent adds nothing.
    StringBuilderExtension::AppendIndent(sb, -1);
    EXPECT_EQ(sb, "\t\tx\n");
    EXPECT_EQ(std::string(SceneReference{}), "");
}

} // namespace
} // namespace zb
