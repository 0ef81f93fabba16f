#include "localnet/JsonSerializer.h"

#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "localnet/DebugNetwork.h"
#include "localnet/LinkValues.h"

namespace zb {
namespace {

struct Sample final : Reflected {
    static constexpr const char* kTypeName = "LinkSample";
    static constexpr FieldMark kTypeMarks = FieldMark::Serializable;
    int32_t count = 0;
    std::string name;
    Vec3 where{0};
    std::shared_ptr<ByteArray> raw;
    float local = 0;

    template <class V>
    static void Describe(V& v)
    {
        v("count", &Sample::count);
        v("name", &Sample::name);
        v("where", &Sample::where);
        v("raw", &Sample::raw);
        v("local", &Sample::local, FieldMark::NotSerialized);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Sample>(); }
};

struct Unmarked final : Reflected {
    static constexpr const char* kTypeName = "LinkUnmarked";
    int32_t x = 1;
    template <class V>
    static void Describe(V& v)
    {
        v("x", &Unmarked::x);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Unmarked>(); }
};

struct Fieldless final : Reflected {
    static constexpr const char* kTypeName = "LinkFieldless";
    static constexpr FieldMark kTypeMarks = FieldMark::Serializable;
    template <class V>
    static void Describe(V&)
    {}
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Fieldless>(); }
};

class JsonSerializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLinkTypes();
        TypeRegistration::Record<Sample>();
        TypeRegistration::Record<Unmarked>();
        TypeRegistration::Record<Fieldless>();
    }
    std::string Text(const std::shared_ptr<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }

    JsonSerializer serializer;
    test::LogCapture log;
};

TEST_F(JsonSerializerTest, PlainValuesGetTheJsonTagAndComeBackAsPlainKinds)
{
    struct Case {
        Value in;
        const char* text;
        Value out;
    } cases[] = {
        {Value("hello"), R"("hello")", Value("hello")},
        {Value(int32_t(5)), "5", Value(int64_t(5))},
        {Value(1.5f), "1.5", Value(1.5)},
        {Value(ValueList{Value(int32_t(1)), Value(int32_t(2))}), "[1,2]",
         Value(ValueList{Value(int64_t(1)), Value(int64_t(2))})},
        {Value(ValueMap()), "{}", Value(ValueMap())},
    };
    for (const auto& c : cases) {
        std::string tag;
        const auto bytes = serializer.Serialize(c.in, tag);
        EXPECT_EQ(tag, "json");
        EXPECT_EQ(Text(bytes), c.text);
        // The expected type changes nothing for plain JSON.
        EXPECT_EQ(serializer.Deserialize(bytes, RegisteredType<Sample>(), tag), c.out) << c.text;
    }
}

TEST_F(JsonSerializerTest, NullAndBytesPassThrough)
{
    std::string tag;
    EXPECT_EQ(serializer.Serialize(Value(), tag), nullptr);
    EXPECT_EQ(tag, "null");
    auto some = std::make_shared<Bytes>(Bytes{1, 2});
    EXPECT_TRUE(serializer.Deserialize(some, nullptr, "null").IsNull());

    const Value array = ByteArray::Make(some);
    EXPECT_EQ(serializer.Serialize(array, tag), some); // the same buffer, not a copy
    EXPECT_EQ(tag, "bytes");
    EXPECT_EQ(ByteArray::Of(serializer.Deserialize(some, nullptr, "bytes"))->GetBytes(), some);
}

TEST_F(JsonSerializerTest, RecordsTravelAsObjectsOfTheirSerializedFields)
{
    auto sample = std::make_shared<Sample>();
    sample->count = 7;
    sample->name = "kart";
    sample->where = Vec3(1, 2.5f, -3);
    sample->raw = std::make_shared<ByteArray>(std::make_shared<Bytes>(Bytes{0, 255}));
    sample->local = 9;
    std::string tag;
    const auto bytes = serializer.Serialize(Value(std::shared_ptr<Reflected>(sample)), tag);
    EXPECT_EQ(tag, "obj");
    EXPECT_EQ(Text(bytes), R"({"count":7,"name":"kart","where":{"x":1.0,"y":2.5,"z":-3.0},"raw":[0,255]})");

    const Value back = serializer.Deserialize(bytes, RegisteredType<Sample>(), "obj");
    auto read = std::dynamic_pointer_cast<Sample>(back.Object());
    ASSERT_TRUE(read);
    EXPECT_NE(read, sample);
    EXPECT_EQ(read->count, 7);
    EXPECT_EQ(read->name, "kart");
    EXPECT_EQ(read->where, Vec3(1, 2.5f, -3));
    EXPECT_EQ(*read->raw->GetBytes(), (Bytes{0, 255}));
    EXPECT_EQ(read->local, 0);
}

TEST_F(JsonSerializerTest, RefusalsLeaveAnEmptyTagAndNoBytes)
{
    struct Case {
        Value in;
        const char* log;
    } cases[] = {
        {Value(std::shared_ptr<Reflected>(std::make_shared<Unmarked>())), "class has to have Serializable attribute"},
        {Value(std::shared_ptr<Reflected>(std::make_shared<Fieldless>())), "Failed to serialize...: LinkFieldless"},
        {Value(true), "class has to have Serializable attribute"},
    };
    for (const auto& c : cases) {
        std::string tag = "x";
        EXPECT_EQ(serializer.Serialize(c.in, tag), nullptr);
        EXPECT_EQ(tag, "");
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
}

TEST_F(JsonSerializerTest, UnknownTagsAndBadTextGiveNoValue)
{
    auto text = [](const char* s) { return std::make_shared<Bytes>(s, s + std::strlen(s)); };
    for (const char* tag : {"JSON", "Obj", "", "xml"}) {
        EXPECT_TRUE(serializer.Deserialize(text("1"), nullptr, tag).IsNull()) << tag;
    }
    EXPECT_TRUE(log.Contains("Unknown data type"));
    EXPECT_TRUE(serializer.Deserialize(nullptr, nullptr, "json").IsNull());
    EXPECT_TRUE(serializer.Deserialize(text("{\"a\":"), nullptr, "json").IsNull());
    EXPECT_TRUE(serializer.Deserialize(text(R"({"count":"many"})"), RegisteredType<Sample>(), "obj").IsNull());
    EXPECT_TRUE(serializer.Deserialize(text(std::string(5000, '[').c_str()), nullptr, "json").IsNull());
}

TEST_F(JsonSerializerTest, TheRequestRecordWritesItsSixWireFieldsInOrder)
{
    auto record = std::make_shared<DebugNetwork::Data>();
    record->_id = 3;
    record->_topic = "echo";
    record->_serializerData = "json";
    record->_buffer = std::make_shared<ByteArray>(std::make_shared<Bytes>(Bytes{'"', 'p', '"'}));
    record->_data = Value("not sent");
    std::string tag;
    EXPECT_EQ(
        Text(serializer.Serialize(Value(std::shared_ptr<Reflected>(record)), tag)),
        R"({"_buffer":[34,112,34],"_error":"","_id":3,"_topic":"echo","_isDone":false,"_serializerData":"json"})");
}

} // namespace
} // namespace zb
