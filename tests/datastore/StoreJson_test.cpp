#include <cmath>

#include "datastore/JsonValueReader.h"
#include "datastore/StoreFixture.h"
#include "datastore/StoreJsonReader.h"

namespace zb::test {
namespace {

std::shared_ptr<Sample> FullSample()
{
    auto s = std::make_shared<Sample>();
    s->flag->SetEnabled(true);
    s->counter->ApplyDelta(5);
    s->dict->Add("a", std::make_shared<SyncPrimitiveData<int32_t>>(7));
    s->name = "a\"b\\c\t\xc3\xa9";
    s->ratio = 1.0f / 3.0f;
    s->big = 1e20;
    s->coins = 9007199254740993; // 2^53 + 1: not a double
    auto any = std::make_shared<SyncIntData>();
    any->ApplyDelta(3);
    s->any = any;
    s->levels = {1, 2};
    s->scratch = 99;
    return s;
}

std::shared_ptr<Sample> Read(const std::string& text, Version* versionOut = nullptr)
{
    std::optional<Version> version;
    Value obj;
    EXPECT_TRUE(StoreJson::DataToObject(JsonValueReader::Parse(text), obj, RegisteredType<Sample>(), version));
    if (versionOut)
        *versionOut = *version;
    return std::dynamic_pointer_cast<Sample>(obj.Object());
}

TEST_F(StoreTest, WritesTheWholeTextAndReadsItBack)
{
    auto s = FullSample();
    std::string text = StoreJson::GetSaveString(RegisteredType<Sample>(), Value(std::shared_ptr<Reflected>(s)));
    EXPECT_EQ(text, R"({"flag":{"isDirty":true,"enabled":true},"counter":{"clientPending":5},)"
                    R"("dict":{"dict":{"dict":{"a":{"state":"NEW","data":{"isDirty":true,"data":7,)"
                    R"("<>type":"SyncPrimitiveData`1[System.Int32]"}}}}},"name":"a\"b\\c\t\u00e9",)"
                    R"("ratio":0.333333343,"big":1E+20,"coins":9007199254740993,)"
                    R"("any":{"clientPending":3,"<>type":"SyncIntData"},"levels":[1,2],"<>ver":"0.1.0"})");

    Version version;
    auto back = Read(text, &version);
    ASSERT_TRUE(back);
    EXPECT_EQ(version, *Version::Parse("0.1.0"));
    EXPECT_TRUE(back->flag->Enabled());
    EXPECT_TRUE(back->flag->isDirty);
    EXPECT_EQ(back->counter->Data(), 5);
    auto a = back->dict->GetAs<SyncPrimitiveData<int32_t>>("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Data(), 7);
    EXPECT_EQ(back->dict->dict->dict.Find("a")->get()->state, ENTRY_STATE::NEW);
    EXPECT_EQ(back->name, s->name);
    EXPECT_EQ(back->ratio, s->ratio);
    EXPECT_EQ(back->big, 1e20);
    EXPECT_EQ(back->coins, 9007199254740993);
    auto any = std::dynamic_pointer_cast<SyncIntData>(back->any);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->Data(), 3);
    EXPECT_EQ(back->levels, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(back->scratch, 0); // never stored
}

TEST_F(StoreTest, DefaultsAreLeftOutAndOddNumbersSurvive)
{
    auto s = std::make_shared<Sample>();
    auto write = [&] {
        return StoreJson::GetSaveString(RegisteredType<Sample>(), Value(std::shared_ptr<Reflected>(s)));
    };
    EXPECT_EQ(write(), R"({"<>ver":"0.1.0"})");
    s->ratio = NAN;
    s->big = -INFINITY;
    EXPECT_EQ(write(), R"({"ratio":null,"big":-1e999,"<>ver":"0.1.0"})");
    auto back = Read(write());
    EXPECT_EQ(back->ratio, 0.0f);
    EXPECT_EQ(back->big, -INFINITY);
    s->ratio = 0;
    s->big = 0;
    s->any = std::make_shared<SyncBoolData>(); // polymorphic: written even when empty
    EXPECT_EQ(write(), R"({"any":{"<>type":"SyncBoolData"},"<>ver":"0.1.0"})");
}

TEST_F(StoreTest, ReaderMarksAndVersions)
{
    auto version = [](const char* text) { return StoreJson::GetVersionFromData(JsonValueReader::Parse(text)); };
    EXPECT_EQ(version(R"({"a":1})"), Version::Legacy());
    EXPECT_EQ(version(R"({"<>ver":7})"), Version::Of(0, 0, 0, 7));
    EXPECT_EQ(version(R"({"<>ver":"1.2.3"})"), Version::Of(1, 2, 3, -1));
    EXPECT_EQ(version(R"({"<>ver":"soon"})"), Version::FutureOrError());
    EXPECT_EQ(version(R"({"<>ver":-3})"), Version::FutureOrError());
    EXPECT_EQ(version("[1]"), Version::Unspecified());

    // The legacy wrapper of an unversioned text is read as the array it carries.
    std::optional<Version> v;
    Value obj;
    auto& int32 = TypeRegistry::Get().Primitive(TypeCode::Int32);
    ASSERT_TRUE(
        StoreJson::DataToObject(JsonValueReader::Parse(R"({"data":[1,"2",null,"x"],"type":"q"})"), obj, &int32, v));
    EXPECT_EQ(obj, Value(ValueList{Value(int32_t(1)), Value(int32_t(2))}));

    // "<>type" naming a type the field cannot hold is ignored; a repeated key overwrites.
    auto s = Read(R"({"any":{"clientPending":4,"<>type":"Sample"},"dict":{"dict":{"dict":{)"
                  R"("k":{"state":"OK","data":{"data":1,"<>type":"SyncPrimitiveData`1[System.Int32]"}},)"
                  R"("k":{"state":"MOD","data":{"data":2,"<>type":"SyncPrimitiveData`1[System.Int32]"}},)"
                  R"("<>type":"x"}}}})");
    EXPECT_EQ(s->any, nullptr); // the abstract declared type cannot be made
    EXPECT_EQ(s->dict->Count(), 1u);
    EXPECT_EQ(s->dict->GetAs<SyncPrimitiveData<int32_t>>("k")->Data(), 2);
}

TEST_F(StoreTest, BadTextsAreRejectedWithoutCrashing)
{
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{\"a\" 1}", "tru", "\"\\u12\"", "1e", "{} x"})
        EXPECT_THROW(JsonValueReader::Parse(bad), JsonSyntaxError) << bad;
    std::string deep(100, '[');
    EXPECT_THROW(JsonValueReader::Parse(deep + std::string(100, ']')), JsonSyntaxError);
    EXPECT_EQ(JsonValueReader::Parse(R"("\ud83d\ude00")"), Value("\xf0\x9f\x98\x80"));
    std::string sb;
    StoreJson::StringToJson("\xf0\x9f\x98\x80", sb);
    EXPECT_EQ(sb, R"("\ud83d\ude00")");
}

} // namespace
} // namespace zb::test
