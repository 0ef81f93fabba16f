/*
 * Parses and prints JSON values and checks what is kept, what is replaced and what is refused.
 * Failures in either direction are reported as JsonError, including nesting beyond a fixed depth.
 */
#include "framework/json/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace zb {
namespace {

TEST(Json, KeepsNumberKindsAndKeyOrder)
{
    // The integers sit at the ends of the 64-bit ranges, and u fits only an unsigned one. 1e3 is
    // held as a double, hence 1000.0 when printed.
    const JsonValue v = Json::Parse(
        R"({"z":9223372036854775807,"a":-9223372036854775808,"u":18446744073709551615,"d":0.5,"e":1e3,"n":null})");
    const JsonObject& o = v.AsObject();
    EXPECT_EQ((*o.begin()).first, "z");
    EXPECT_EQ(o.Find("z")->AsInt64(), INT64_MAX);
    EXPECT_EQ(o.Find("a")->AsInt64(), INT64_MIN);
    EXPECT_EQ(o.Find("u")->AsUInt64(), UINT64_MAX);
    EXPECT_EQ(o.Find("d")->GetKind(), JsonValue::Kind::Double);
    EXPECT_EQ(o.Find("e")->AsInt64(), 1000); // a whole double reads as an integer
    EXPECT_TRUE(o.Find("n")->IsNull());
    EXPECT_EQ(
        Json::Print(v),
        R"({"z":9223372036854775807,"a":-9223372036854775808,"u":18446744073709551615,"d":0.5,"e":1000.0,"n":null})");
}

TEST(Json, RepeatedKeyReplacesInPlace)
{
    // The key keeps its first position and takes the last value.
    EXPECT_EQ(Json::Print(Json::Parse(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
}

TEST(Json, RefusesBadText)
{
    // Among these are a trailing comma, text after the value, numbers too large for a double and
    // half of a surrogate pair.
    for (const char* bad : {"", "{", "[1,]", "{\"a\":1} x", "1e999", "-1e999", "nul", "\"\\ud800\"", "{'a':1}"})
        EXPECT_THROW(Json::Parse(bad), JsonError) << bad;
}

TEST(Json, BoundsNesting)
{
    // Exactly the limit is accepted, and one level more is refused.
    const std::string ok = std::string(Json::kMaxJsonDepth, '[') + std::string(Json::kMaxJsonDepth, ']');
    EXPECT_NO_THROW(Json::Parse(ok));
    const std::string deep = std::string(Json::kMaxJsonDepth + 1, '[') + std::string(Json::kMaxJsonDepth + 1, ']');
    EXPECT_THROW(Json::Parse(deep), JsonError);
    EXPECT_THROW(Json::Parse(std::string(1'000'000, '[')), JsonError); // no stack overflow
}

TEST(Json, PrintRefusesWhatJsonCannotHold)
{
    EXPECT_THROW(Json::Print(JsonValue(std::nan(""))), JsonError);
    EXPECT_THROW(Json::Print(JsonValue(1.0 / 0.0)), JsonError);
    // These bytes are not valid UTF-8.
    EXPECT_THROW(Json::Print(JsonValue(std::string("\xff\xfe"))), JsonError);
    EXPECT_EQ(Json::Print(JsonValue("caf\xc3\xa9 \"q\"\n")), "\"caf\xc3\xa9 \\\"q\\\"\\n\"");
}

} // namespace
} // namespace zb
