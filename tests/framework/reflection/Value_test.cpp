/*
 * Checks the kinds, ordered maps and deep copies of Value, then the texts that Decimal, DateTime
 * and InvariantNumber read and write. The strings are compared exactly, down to trailing zeros and
 * exponent digits.
 */
#include "framework/reflection/Value.h"

#include <gtest/gtest.h>

#include "framework/reflection/InvariantNumber.h"

namespace zb {
namespace {

TEST(ValueTest, KeepsTheExactKind)
{
    EXPECT_EQ(Value(0.5f).Kind(), ValueKind::Float);
    EXPECT_EQ(Value(0.5).Kind(), ValueKind::Double);
    EXPECT_EQ(Value(int32_t(1)).Kind(), ValueKind::Int32);
    EXPECT_EQ(Value(uint64_t(1)).Kind(), ValueKind::UInt64);
    EXPECT_EQ(Value(int8_t(1)).Kind(), ValueKind::Int8);
    EXPECT_NE(Value(int32_t(1)), Value(int64_t(1)));
    EXPECT_EQ(Value("x").Kind(), ValueKind::String);
    EXPECT_TRUE(Value().IsNull());
}

TEST(ValueTest, MapsKeepInsertionOrderAndCloneDeeply)
{
    ValueMap m;
    m.Set("z", Value(int32_t(1)));
    m.Set("a", Value(ValueList{Value(true)}));
    m.Set("z", Value(int32_t(2))); // replaced where it stands
    Value v(std::move(m));
    EXPECT_EQ(v.Map()->Keys(), (std::vector<std::string>{"z", "a"}));
    Value copy = v.Clone();
    // Changes a list inside the copy; the original's must still hold one item, so nested
    // containers are copied too.
    copy.Map()->Find("a")->List()->push_back(Value(false));
    EXPECT_EQ(v.Map()->Find("a")->List()->size(), 1u);
    EXPECT_TRUE(copy.Map()->Erase("z"));
    EXPECT_EQ(copy.Map()->Keys(), (std::vector<std::string>{"a"}));
}

TEST(ValueTest, DecimalAndDateTimeTexts)
{
    EXPECT_EQ(Decimal::Parse("1.50")->ToString(), "1.50");
    EXPECT_EQ(Decimal::Parse("-0.001")->ToString(), "-0.001");
    // Trailing zeros are kept for printing but do not count in a comparison.
    EXPECT_EQ(*Decimal::Parse("1.50"), *Decimal::Parse("1.5"));
    // The largest 96-bit number, 2^96 - 1; one more is refused.
    EXPECT_EQ(Decimal::Parse("79228162514264337593543950335")->ToString(), "79228162514264337593543950335");
    EXPECT_FALSE(Decimal::Parse("79228162514264337593543950336")); // beyond 96 bits
    EXPECT_EQ(Decimal::FromDouble(0.1)->ToString(), "0.1");
    // Its magnitude is one above INT64_MAX, so it cannot be negated as an int64_t.
    EXPECT_EQ(Decimal::FromInt64(INT64_MIN).ToString(), "-9223372036854775808");

    auto d = DateTime::Make(2019, 7, 4, 23, 59, 1);
    EXPECT_EQ(d->ToString(), "07/04/2019 23:59:01");
    // Month first: the 7 is July and the 4 is the day.
    EXPECT_EQ(DateTime::Parse("7-4-2019")->Day(), 4);
    EXPECT_EQ(DateTime::Parse("2019-07-04T23:59:01Z"), d);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).ToString(), "01/01/1970 00:00:00");
    // 2000 is a leap year, being divisible by 400, so the day before 1 March is the 29th.
    EXPECT_EQ(DateTime::Make(2000, 3, 1)->AddDays(-1).Day(), 29);
    EXPECT_FALSE(DateTime::Make(2019, 2, 29));
}

TEST(ValueTest, GeneralNumberFormat)
{
    EXPECT_EQ(InvariantNumber::General(1e20, 15), "1E+20");
    EXPECT_EQ(InvariantNumber::General(0.00001, 15), "1E-05");
    EXPECT_EQ(InvariantNumber::General(0.0001, 15), "0.0001");
    // Seven significant digits: 1.23456789 rounds to 1.234568.
    EXPECT_EQ(InvariantNumber::General(123456789.0, 7), "1.234568E+08");
    EXPECT_EQ(InvariantNumber::RoundTrip(1.0f / 3.0f), "0.333333343");
    EXPECT_EQ(InvariantNumber::RoundTrip(0.1), "0.1");
    EXPECT_EQ(InvariantNumber::RoundTrip(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(*InvariantNumber::ParseDouble("1e999"), INFINITY);
}

} // namespace
} // namespace zb
