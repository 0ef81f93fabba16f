/*
 * Maps JSON text to records and back and checks the values, the defaults, the error messages and
 * the exact text written. Each record lists its keys and member pointers once in Describe, and
 * both ReadJson and WriteJson work from that list. The tests go from reading through refusals to
 * writing and a round trip.
 */
#include "framework/json/JsonMapper.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

enum class Mode : int { Home = 0, Attacker = 1, Defender = 2 };

struct Stats {
    static constexpr const char* kTypeName = "Stats";
    int level = 0;
    float speed = 0;

    // A template, so that one list serves different visitors. The order of the calls is the order
    // in which the fields are written.
    template <class V>
    static void Describe(V& v)
    {
        v("level", &Stats::level);
        v("speed", &Stats::speed);
    }
};

struct Base {
    static constexpr const char* kTypeName = "Base";
    int64_t id = -1;

    template <class V>
    static void Describe(V& v)
    {
        v("id", &Base::id);
    }
};

// Has one field of each supported kind. The inherited id is written ahead of the record's own
// fields.
struct Runner : Base {
    static constexpr const char* kTypeName = "Runner";
    using Base = zb::Base;
    std::string name = "none";
    bool active = true;
    Mode mode = Mode::Home;
    double earned = 0;
    std::shared_ptr<Stats> stats;
    std::vector<Stats> history;
    std::optional<int> slot;
    JsonValue extra;
    int instance = 7; // set at run time, never sent

    template <class V>
    static void Describe(V& v)
    {
        v("name", &Runner::name);
        v("active", &Runner::active);
        v("mode", &Runner::mode);
        v("earned", &Runner::earned);
        v("stats", &Runner::stats);
        v("history", &Runner::history);
        v("slot", &Runner::slot);
        v("extra", &Runner::extra);
        v("instance", &Runner::instance, FieldMark::NotSerialized);
    }
};

struct StrictReply {
    static constexpr const char* kTypeName = "StrictReply";
    // Makes an unknown key an error; records without it skip such keys.
    static constexpr bool kStrict = true;
    int32_t count = 0;

    template <class V>
    static void Describe(V& v)
    {
        v("count", &StrictReply::count);
    }
};

TEST(JsonMapper, ReadsEveryFieldKind)
{
    // The first history element has no speed and the unknown key holds nested data; neither may
    // disturb the fields around it.
    const auto r = ReadJson<Runner>(R"({"id":9007199254740993,"name":"Bun","active":false,"mode":2,"earned":1.5,
        "stats":{"level":3,"speed":2.5},"history":[{"level":1},{"level":2,"speed":1}],"slot":4,
        "extra":{"k":[1,"x"]},"unknown":{"deep":[1,2]}})");
    EXPECT_EQ(r.id, 9007199254740993); // not representable as a double
    EXPECT_EQ(r.name, "Bun");
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.mode, Mode::Defender);
    EXPECT_EQ(r.earned, 1.5);
    ASSERT_TRUE(r.stats);
    EXPECT_EQ(r.stats->level, 3);
    EXPECT_EQ(r.stats->speed, 2.5f);
    ASSERT_EQ(r.history.size(), 2u);
    EXPECT_EQ(r.history[1].level, 2);
    EXPECT_EQ(r.slot, 4);
    EXPECT_EQ(Json::Print(r.extra), R"({"k":[1,"x"]})");
    EXPECT_EQ(r.instance, 7);
}

TEST(JsonMapper, MissingAndNullKeepDefaults)
{
    // A null leaves the string at its default, while the pointer and the optional are simply
    // empty.
    const auto r = ReadJson<Runner>(R"({"name":null,"stats":null,"slot":null,"instance":99})");
    EXPECT_EQ(r.id, -1);
    EXPECT_EQ(r.name, "none");
    EXPECT_TRUE(r.active);
    EXPECT_FALSE(r.stats);
    EXPECT_FALSE(r.slot);
    EXPECT_EQ(r.instance, 7); // not serialised: never read either
}

TEST(JsonMapper, WrongKindsNameThePath)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Paths join keys with dots and put list positions in brackets; an error at the root has no
    // path. 4294967296 is 2^32, just past 32 bits, and must be refused, not cut down to 0. 1e300
    // is a valid double but far beyond the range of a float.
    const Case cases[] = {
        {R"({"name":5})", "name: expected string, found integer"},
        {R"({"history":[{"level":1},{"level":"2"}]})", "history[1].level: expected integer, found string"},
        {R"({"stats":{"level":4294967296}})", "stats.level: 4294967296 does not fit the field"},
        {R"({"stats":{"level":1.5}})", "stats.level: expected an integer, found 1.5"},
        {R"({"stats":{"speed":1e300}})", "stats.speed: 1e+300 does not fit a float"},
        {R"({"active":"true"})", "active: expected boolean, found string"},
        {R"([1])", "expected object, found array"},
    };
    for (const Case& c : cases) {
        try {
            ReadJson<Runner>(c.json);
            // Reached only if the read did not throw; the text shows which case it was.
            ADD_FAILURE() << c.json;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(JsonMapper, StrictRecordRefusesUnknownKeys)
{
    EXPECT_EQ(ReadJson<StrictReply>(R"({"count":3})").count, 3);
    EXPECT_THROW(ReadJson<StrictReply>(R"({"count":3,"more":1})"), JsonError);
}

TEST(JsonMapper, WritesFieldsInOrderWithoutTheUnserialised)
{
    Runner r;
    r.id = INT64_MAX;
    r.name = "Melon";
    r.mode = Mode::Attacker;
    r.stats = std::make_shared<Stats>(Stats{5, 0.25f});
    r.history = {Stats{1, 1}};
    // Empty pointers, optionals and values are written as null and not left out, and whole
    // floating-point numbers keep a decimal point, as in 0.0.
    EXPECT_EQ(WriteJson(r), R"({"id":9223372036854775807,"name":"Melon","active":true,"mode":1,"earned":0.0,)"
                            R"("stats":{"level":5,"speed":0.25},"history":[{"level":1,"speed":1.0}],"slot":null,)"
                            R"("extra":null})");
    EXPECT_EQ(WriteJson(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
    const auto back = ReadJson<Runner>(WriteJson(r));
    // Would not survive a detour through a double, which cannot hold this number exactly.
    EXPECT_EQ(back.id, INT64_MAX);
    EXPECT_EQ(back.stats->speed, 0.25f);
}

} // namespace
} // namespace zb
