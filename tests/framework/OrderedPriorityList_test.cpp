#include <bit>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "framework/update/OrderedPriorityList.h"

namespace zb {
namespace {

double g_now = 0;
double Now()
{
    return g_now;
}

std::string Order(const OrderedPriorityList<char>& list)
{
    std::string s;
    for (int i = 0; i < list.Count(); ++i)
        s += list[i];
    return s;
}

TEST(OrderedPriorityList, TiesRunInOrderForPositiveAndInReverseForNegative)
{
    OrderedPriorityList<char> list;
    list.Add('a', 0);
    list.Add('b', 0);
    list.Add('c', 0);
    list.Add('z', -1);
    list.Add('y', -1);
    list.Add('x', -1);
    list.Add('n', -0.0f);
    EXPECT_EQ(Order(list), "xyzabcn");
}

TEST(OrderedPriorityList, ASecondRequestCanTieWithTheNextFloat)
{
    OrderedPriorityList<char> list;
    const float next = std::nextafter(1.0f, 2.0f);
    list.Add('x', 1);
    list.Add('y', next);
    list.Add('z', 1);
    EXPECT_EQ(Order(list), "xzy");
    EXPECT_EQ(list.GetPriorityAt(1), next);
}

TEST(OrderedPriorityList, NanSortsFirstAndItsSeriesWrapsToZero)
{
    OrderedPriorityList<char> list;
    const float nan = std::bit_cast<float>(0xFFFFFFFFu);
    list.Add('a', -5);
    list.Add('n', nan);
    list.Add('m', nan);
    EXPECT_EQ(Order(list), "nam");
    EXPECT_EQ(list.GetPriorityAt(2), 0.0f);
}

TEST(OrderedPriorityList, ClearKeepsTheSeries)
{
    OrderedPriorityList<char> list;
    list.Add('a', 3);
    list.Clear();
    list.Add('b', 3);
    EXPECT_EQ(list.GetPriorityAt(0), std::nextafter(3.0f, 4.0f));
}

TEST(DeferrableOrderedPriorityList, DueTimesSubtractLateness)
{
    DeferrableOrderedPriorityList<char> list(&Now);
    g_now = 10;
    list.Add('a', 0, 0.5f);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_DOUBLE_EQ(list.DueTimeAt(0), 10.5);
    g_now = 10.4;
    list.Update();
    EXPECT_EQ(list.Count(), 0);
    g_now = 10.52;
    list.Update();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_NEAR(list.LatenessAt(0), 0.02, 1e-9);
    list.Defer(0, 0.5f);
    EXPECT_NEAR(list.DueTimeAt(0), 11.0, 1e-9);
    g_now = 11;
    list.Update();
    list.Defer(0, std::numeric_limits<float>::max());
    EXPECT_EQ(list.Count() + list.DeferredCount(), 0);
}

} // namespace
} // namespace zb
