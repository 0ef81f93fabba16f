/*
 * Checks converting a Value to a registered type, and the rules that say from two types alone
 * whether a value may pass. ConvertToType rewrites its argument in place and reports success,
 * while CastToType returns the result and falls back to the target's default when the conversion
 * fails. Expected values are built with an explicit C++ type, because equality covers the kind as
 * well as the number.
 */
#include "framework/reflection/ValueConversion.h"

#include <clocale>
#include <locale>

#include <gtest/gtest.h>

#include "framework/reflection/ReflectionTypes.h"

namespace zb::test {
namespace {

using ReflectionUtil::CanConvertToType;
using ReflectionUtil::CanInvokeCastType;
using ReflectionUtil::ConvertToType;

class ValueConversionTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    const TypeInfo* T(TypeCode c) { return &TypeRegistry::Get().Primitive(c); }
    TypeRegistry& r = TypeRegistry::Get();
};

// A failed conversion leaves Marker in the value and not the input, so each failing row expects
// it. A Marker that is itself converted to a string succeeds and gives an empty one.
TEST_F(ValueConversionTest, ConvertsToTheExactKind)
{
    // The target matters as much as the text: "1e3" is refused for Int32 but read as 1000 for
    // Double. Floats are cut, so 2.9 gives 2, while a Decimal goes to the nearest number. A Char
    // holds one 16-bit unit: 0xE9 is written as C3 (C0 plus 0xE9 >> 6) and A9 (80 plus the low six
    // bits, 0x29), and text that needs two units fails.
    struct Case {
        Value in;
        TypeCode to;
        bool ok;
        Value out;
    } cases[] = {
        {Value(2.9f), TypeCode::Int32, true, Value(int32_t(2))},       // truncated, never rounded
        {Value(-2.9f), TypeCode::Int32, true, Value(int32_t(-2))},     //
        {Value(1e10), TypeCode::Int32, false, Value::Marker()},        // out of range
        {Value("3.7"), TypeCode::Int32, true, Value(int32_t(3))},      // via a double
        {Value("12f"), TypeCode::Int32, true, Value(int32_t(12))},     //
        {Value("12."), TypeCode::Int32, true, Value(int32_t(12))},     //
        {Value("1.5F"), TypeCode::Single, true, Value(1.5f)},          //
        {Value("1e3"), TypeCode::Int32, false, Value::Marker()},       //
        {Value("1e3"), TypeCode::Double, true, Value(1000.0)},         //
        {Value("1,234.5"), TypeCode::Double, true, Value(1234.5)},     // invariant group separator
        {Value("abc"), TypeCode::Int32, false, Value::Marker()},       //
        {Value(), TypeCode::Int32, false, Value::Marker()},            //
        {Value(), TypeCode::Boolean, true, Value(false)},              //
        {Value(), TypeCode::String, true, Value()},                    // a class stays absent
        {Value(int64_t(300)), TypeCode::Byte, false, Value::Marker()}, //
        {Value(int64_t(7)), TypeCode::Int32, true, Value(int32_t(7))}, //
        {Value(true), TypeCode::Int16, true, Value(int16_t(1))},       //
        {Value(" tRUe "), TypeCode::Boolean, true, Value(true)},       //
        {Value(int32_t(65)), TypeCode::Char, true, Value(char16_t(65))},
        {Value(char16_t(65)), TypeCode::Double, false, Value::Marker()},
        {Value(char16_t(0xE9)), TypeCode::String, true, Value("\xC3\xA9")},        // one character as UTF-8
        {Value(char16_t(0x20AC)), TypeCode::String, true, Value("\xE2\x82\xAC")},  //
        {Value(char16_t(0xD800)), TypeCode::String, true, Value("\xEF\xBF\xBD")},  // a lone surrogate
        {Value("\xC3\xA9"), TypeCode::Char, true, Value(char16_t(0xE9))},          //
        {Value("\xE2\x82\xAC"), TypeCode::Char, true, Value(char16_t(0x20AC))},    //
        {Value("A"), TypeCode::Char, true, Value(char16_t(65))},                   //
        {Value("ab"), TypeCode::Char, false, Value::Marker()},                     //
        {Value("\xF0\x9F\x98\x80"), TypeCode::Char, false, Value::Marker()},       // two text units
        {Value("\xC3"), TypeCode::Char, false, Value::Marker()},                   // cut short
        {Value(*Decimal::Parse("2.5")), TypeCode::Int32, true, Value(int32_t(2))}, // halves to even
        {Value(*Decimal::Parse("3.5")), TypeCode::Int32, true, Value(int32_t(4))},
        {Value(0.1f), TypeCode::String, true, Value("0.1")},
        {Value(1e20), TypeCode::String, true, Value("1E+20")},
        {Value(false), TypeCode::String, true, Value("False")},
        {Value(*DateTime::Make(2019, 7, 4)), TypeCode::String, true, Value("07/04/2019 00:00:00")},
        {Value("07/04/2019 13:05:09"), TypeCode::DateTime, true, Value(*DateTime::Make(2019, 7, 4, 13, 5, 9))},
        {Value(*DateTime::Make(2019, 7, 4)), TypeCode::Int64, false, Value::Marker()},
        {Value::Marker(), TypeCode::String, true, Value("")},
    };
    for (auto& c : cases) {
        Value v = c.in;
        EXPECT_EQ(ConvertToType(v, T(c.to)), c.ok) << int(c.to);
        EXPECT_EQ(v, c.out) << int(c.to);
    }
}

TEST_F(ValueConversionTest, NumbersDoNotFollowTheLocale)
{
    // A comma culture for the C++ streams always, and for the C library where one is installed.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // Groups of three digits: a stream that followed this locale would write 1234567 as
        // 1.234.567.
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes over the facet and deletes it, so the bare new needs no matching delete.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Set separately, because a locale built around a custom facet has no name to pass on to the C
    // library. Where the culture is not installed the call returns null and changes nothing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    Value v("3.7");
    // EXPECT and not ASSERT in this test: an early return would skip restoring the locales, which
    // are process-wide, and later tests would inherit the comma.
    EXPECT_TRUE(ConvertToType(v, T(TypeCode::Int32)));
    EXPECT_EQ(v, Value(int32_t(3)));
    Value d(2.5);
    EXPECT_TRUE(ConvertToType(d, T(TypeCode::String)));
    EXPECT_EQ(d, Value("2.5"));
    Value big(int64_t(1234567));
    EXPECT_TRUE(ConvertToType(big, T(TypeCode::String)));
    EXPECT_EQ(big, Value("1234567"));
    std::setlocale(LC_ALL, "C");
    std::locale::global(before);
}

TEST_F(ValueConversionTest, EnumerationsOperatorsAndCasts)
{
    const TypeInfo* colour = RegisteredType<Colour>();
    auto enumOf = [&](int64_t n) { return Value(EnumValue{colour, n}); };
    Value red("Red"), lower("red"), two(int64_t(2)), list(" Red, Blue"), eight(int32_t(8));
    EXPECT_TRUE(ConvertToType(red, colour));
    EXPECT_EQ(red, enumOf(1));
    EXPECT_FALSE(ConvertToType(lower, colour));
    EXPECT_TRUE(ConvertToType(two, colour));
    EXPECT_EQ(two, enumOf(2));
    EXPECT_TRUE(ConvertToType(list, colour));
    // The space is trimmed and the members are combined: 1 | 4 = 5.
    EXPECT_EQ(list, enumOf(5));
    EXPECT_TRUE(ConvertToType(eight, colour)); // a value without a member
    EXPECT_EQ(ReflectionUtil::CastToType(enumOf(4), T(TypeCode::String)), Value("Blue"));

    Value warm(21.5);
    // Goes through Celsius::FromDouble, the operator registered for the type. ASSERT, because the
    // next line dereferences the result.
    ASSERT_TRUE(ConvertToType(warm, RegisteredType<Celsius>()));
    EXPECT_EQ(std::dynamic_pointer_cast<Celsius>(warm.Object())->degrees, 21.5);

    // The text cannot be converted, so the cast yields Int32's default of 0. In the same way
    // Boolean gives false and a class gives an absent value.
    EXPECT_EQ(ReflectionUtil::CastToType(Value("abc"), T(TypeCode::Int32)), Value(int32_t(0)));
    EXPECT_EQ(
        ReflectionUtil::CastToType(Value(std::shared_ptr<Reflected>(std::make_shared<Circle>())), T(TypeCode::Boolean)),
        Value(false));
    EXPECT_EQ(ReflectionUtil::CastToType(Value(1.0), RegisteredType<Circle>()), Value());
}

TEST_F(ValueConversionTest, WideningRules)
{
    using enum TypeCode;
    // Widening passes and narrowing does not. Equal size is not enough: Char goes to UInt16 but
    // not to Int16. Boolean accepts a Byte and refuses an Int32.
    struct Case {
        TypeCode from, to;
        bool passes;
    } cases[] = {
        {Int32, Int64, true},    {Single, Double, true}, {Int64, Int32, false},   {Int16, UInt16, false},
        {Double, Single, false}, {Byte, Boolean, true},  {Int32, Boolean, false}, {UInt32, UInt64, true},
        {Char, UInt16, true},    {Char, Int16, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(CanInvokeCastType(T(c.from), T(c.to)), c.passes) << int(c.from) << " " << int(c.to);
    // The third argument lets a value type pass as the root object. A string is a class and passes
    // without it.
    EXPECT_TRUE(CanInvokeCastType(T(Int32), &r.ObjectType(), true));
    EXPECT_FALSE(CanInvokeCastType(T(Int32), &r.ObjectType(), false));
    EXPECT_TRUE(CanInvokeCastType(&r.StringType(), &r.ObjectType()));

    const TypeInfo* colour = RegisteredType<Colour>();
    // Colour rests on int32_t, yet a plain Int32 is accepted only with the third argument set,
    // while the narrower Int16 passes without it.
    EXPECT_FALSE(CanConvertToType(T(Int32), colour));
    EXPECT_TRUE(CanConvertToType(T(Int16), colour));
    EXPECT_TRUE(CanConvertToType(T(Int32), colour, true));
    EXPECT_TRUE(ReflectionUtil::IsIntegerType(T(Char)));
    // Decimal here is the type code brought in by using enum, which hides the class of that name
    // within this test.
    EXPECT_FALSE(ReflectionUtil::IsNumericType(T(Decimal)));
    EXPECT_TRUE(ReflectionUtil::IsIntegerType(colour));
}

} // namespace
} // namespace zb::test
