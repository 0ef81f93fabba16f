/*
 * Checks what synchronised values do on three paths: a local change, writing JSON to post, and
 * merging JSON that a server sent. The tests go from single values to the containers that hold
 * them, as a container posts and merges through its values. Local changes are watched by a
 * counting observer. The bool that a merge returns tells whether the input could be used, not
 * whether the value changed.
 */
#include "datastore/JsonValueReader.h"
#include "datastore/JsonValueWriter.h"
#include "datastore/StoreFixture.h"
#include "datastore/sync/SyncClassBaseData.h"
#include "datastore/sync/SyncListData.h"

namespace zb::test {
namespace {

struct CountingObserver : ISyncDataValueObserver {
    int calls = 0;
    void SyncDataLocalValueChanged() override { ++calls; }
};

Value Json(const char* text)
{
    return JsonValueReader::Parse(text);
}

// Comparing printed text instead of parsed values also pins the order of members and the form of
// numbers.
std::string Print(const Value& v)
{
    return JsonValueWriter::Write(v);
}

/// A record of two synchronised fields and a plain one.
struct Purchase final : SyncClassBaseData {
    static constexpr const char* kTypeName = "Purchase";
    using Base = SyncClassBaseData;
    template <class V>
    static void Describe(V& v)
    {
        v("state", &Purchase::state);
        v("amount", &Purchase::amount);
        v("note", &Purchase::note);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Purchase>(); }
    std::shared_ptr<SyncPrimitiveData<std::string>> state = std::make_shared<SyncPrimitiveData<std::string>>();
    std::shared_ptr<SyncPrimitiveData<int32_t>> amount = std::make_shared<SyncPrimitiveData<int32_t>>();
    int32_t note = 0;
};

class SyncValuesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // GetTypeInfo dereferences the registered type, so Purchase has to be registered before a
        // test uses one.
        TypeRegistration::Record<Purchase>();
    }
    CountingObserver observer;
};

TEST_F(SyncValuesTest, AFlagOnlyTurnsOnAndMergesAsAnOr)
{
    SyncBoolData flag;
    flag.SetVObserver(&observer);
    flag.SetEnabled(false);
    EXPECT_EQ(observer.calls, 0);
    flag.SetEnabled(true);
    flag.SetEnabled(true);
    EXPECT_EQ(observer.calls, 1);
    flag.SetEnabled(false);
    EXPECT_TRUE(flag.Enabled());
    EXPECT_EQ(Print(flag.ToPostJsonFormat(false, true).data), R"({"_t_":"SyncBoolData","_v_":{"data":true}})");

    // The merge is local OR server, so true with false stays true. It returns true because the
    // input was usable.
    EXPECT_TRUE(flag.SyncServerData(Json(R"({"_v_":{"data":false}})")));
    EXPECT_TRUE(flag.Enabled());
    EXPECT_TRUE(flag.IsDirty()); // the server still holds false
    EXPECT_TRUE(flag.SyncServerData(Json(R"({"_v_":{"data":true}})")));
    EXPECT_FALSE(flag.IsDirty());
    EXPECT_FALSE(flag.SyncServerData(Json(R"({"_v_":{"data":1}})"))); // a number is not a boolean
    flag._FORCE_CHANGE_VALUE(false);
    EXPECT_FALSE(flag.Enabled());
    EXPECT_EQ(observer.calls, 2);
}

TEST_F(SyncValuesTest, ACounterMovesItsAmounts)
{
    SyncIntData c;
    c.SetVObserver(&observer);
    // 0 - 1 is clamped back to 0. The result is false because the amount was not applied, yet the
    // observer is notified.
    EXPECT_FALSE(c.ApplyDelta(-1)); // clamped at min 0
    EXPECT_EQ(c.Data(), 0);
    EXPECT_EQ(observer.calls, 1);

    c.lastServerValue = 5, c.clientPending = 2, c.serverPending = 3;
    EXPECT_EQ(c.Data(), 10);
    // With true as the first argument the posted 2 moves in flight: clientPending 2 becomes 0 and
    // serverPending 3 becomes 5. Data stays 10, since it is the sum of all three amounts.
    EXPECT_EQ(Print(c.ToPostJsonFormat(true, false).data), R"({"_t_":"SyncIntData","_v_":{"data":2}})");
    EXPECT_EQ(c.clientPending, 0);
    EXPECT_EQ(c.serverPending, 5);
    // Copied so that one state can be merged with both values of the second argument. With false
    // the 5 in flight counts as received, 5 + 5 being the server's 10. With true it returns to
    // clientPending, on top of the server's 5.
    SyncIntData old = c;
    EXPECT_TRUE(c.SyncServerData(Json(R"({"_v_":{"data":10}})"), false));
    EXPECT_EQ(std::tie(c.lastServerValue, c.serverPending, c.clientPending), std::make_tuple(10, 0, 0));
    EXPECT_TRUE(old.SyncServerData(Json(R"({"_v_":{"data":5}})"), true));
    EXPECT_EQ(std::tie(old.lastServerValue, old.clientPending, old.serverPending), std::make_tuple(5, 5, 0));

    EXPECT_TRUE(c.SyncServerData(Json(R"({"_v_":{}})")));           // nothing to merge
    EXPECT_TRUE(c.SyncServerData(Json(R"({"_v_":{"data":7.0}})"))); // any whole number in range
    EXPECT_EQ(c.lastServerValue, 7);
    c.serverPending = 4;
    EXPECT_FALSE(c.SyncServerData(Json(R"({"_v_":{"data":true}})")));
    // 2^32 does not fit an int32_t. The second failure finds nothing left in flight, so the 4 is
    // not doubled.
    EXPECT_FALSE(c.SyncServerData(Json(R"({"_v_":{"data":4294967296}})")));
    EXPECT_EQ(c.clientPending, 4); // a failed merge posts the amount in flight again
    c.min = -5, c.max = 100;
    // The post holds the pending 4, not the total of 11. Limits are written once they differ from
    // their defaults.
    EXPECT_EQ(Print(c.ToPostJsonFormat(false, false).data),
              R"({"_t_":"SyncIntData","_v_":{"data":4,"min":-5,"max":100}})");

    SyncIntData big;
    big.max = INT32_MAX;
    big.lastServerValue = INT32_MAX - 1;
    EXPECT_FALSE(big.ApplyDelta(INT32_MAX)); // summed in 64 bits, then clamped
    EXPECT_EQ(big.Data(), INT32_MAX);
}

TEST_F(SyncValuesTest, APlainValue)
{
    SyncPrimitiveData<int32_t> zero(0), seven(7);
    EXPECT_FALSE(zero.IsDirty());
    EXPECT_TRUE(seven.IsDirty());
    SyncPrimitiveData<int32_t> v;
    v.SetVObserver(&observer);
    v.SetData(0);
    EXPECT_FALSE(v.IsDirty());
    EXPECT_EQ(observer.calls, 1); // notified all the same
    v.SetData(3);
    EXPECT_TRUE(v.SyncServerData(Json("4")));
    EXPECT_EQ(v.Data(), 3); // a dirty local value wins
    // The server has caught up with the local 3, which clears the dirty mark, so the next server
    // value is taken.
    EXPECT_TRUE(v.SyncServerData(Json(R"({"_v_":{"data":3}})")));
    EXPECT_FALSE(v.IsDirty());
    EXPECT_TRUE(v.SyncServerData(Json("\"5\"")));
    EXPECT_EQ(v.Data(), 5);
    EXPECT_FALSE(v.SyncServerData(Json(R"({"x":1})")));
    EXPECT_FALSE(v.SyncServerData(Json("\"abc\"")));
    // Neither failed merge touched the 5. On its own a plain value posts bare; in a dictionary it
    // is wrapped with its type name.
    EXPECT_EQ(Print(v.ToPostJsonFormat(false, false).data), "5");
}

TEST_F(SyncValuesTest, ADictionaryNotifiesByAddButNotByIndexer)
{
    SyncDictData d;
    d.SetVObserver(&observer);
    auto byIndexer = std::make_shared<SyncPrimitiveData<int32_t>>();
    // Set reports the insertion but does not pass on later changes of the value. Add does both:
    // the count goes to 2 for the insertion and to 3 for ApplyDelta.
    d.Set("i", byIndexer);
    EXPECT_EQ(observer.calls, 1);
    byIndexer->SetData(1);
    EXPECT_EQ(observer.calls, 1);
    auto byAdd = std::make_shared<SyncIntData>();
    d.Add("a", byAdd);
    byAdd->ApplyDelta(2);
    EXPECT_EQ(observer.calls, 3);
    EXPECT_THROW(d.Add("a", std::make_shared<SyncIntData>()), std::invalid_argument);
    auto keys = d.Keys();
    d.Set("z", std::make_shared<SyncBoolData>());
    EXPECT_EQ(keys, (std::vector<std::string>{"i", "a"}));

    EXPECT_EQ(Print(d.ToPostJsonFormat(false, false).data),
              R"({"i":{"_t_":"SyncPrimitiveData`1[[System.Int32, Core, Version=1.0.0.0, Culture=neutral, )"
              R"(PublicKeyToken=null]]","_v_":{"data":1}},"a":{"_t_":"SyncIntData","_v_":{"data":2}},)"
              R"("z":{"_t_":"SyncBoolData","_v_":{"data":false}}})");

    // A wrapped and a bare server dictionary merge alike; unknown and abstract "_t_" are skipped.
    Value server = Json(R"({"_t_":"SyncDictData","_v_":{"data":{"a":{"_t_":"SyncIntData","_v_":{"data":9}},)"
                        R"("n":{"_t_":"SyncBoolData","_v_":{"data":true}},"q":{"_t_":"SyncBaseData","_v_":{"data":1}},)"
                        R"("r":{"_t_":7,"_v_":{"data":1}},"s":{"_t_":"Nope","_v_":{"data":1}}}}})");
    // The merge goes entry by entry: "a" is updated in place, "n" is created from its type name,
    // and the skipped ones do not fail the whole.
    EXPECT_TRUE(d.SyncServerData(server));
    EXPECT_EQ(d.GetAs<SyncIntData>("a")->lastServerValue, 9);
    EXPECT_TRUE(d.GetAs<SyncBoolData>("n")->Enabled());
    EXPECT_FALSE(d.Contains("q"));
    EXPECT_FALSE(d.Contains("r"));
    EXPECT_FALSE(d.Contains("s"));
    EXPECT_EQ(d.dict->dict.Find("a")->get()->state, ENTRY_STATE::OK);
    EXPECT_EQ(d.dict->dict.Find("i")->get()->state, ENTRY_STATE::NEW);
    EXPECT_FALSE(d.SyncServerData(Json("3")));
}

TEST_F(SyncValuesTest, AListKeepsAddOrder)
{
    SyncListData list;
    list.SetVObserver(&observer);
    auto it = list.GetIterator();
    EXPECT_EQ(it.Data(), nullptr);
    it.SetData(std::make_shared<SyncBoolData>()); // out of range: logged, nothing changes
    EXPECT_EQ(list.Count(), 0u);
    auto first = std::make_shared<SyncIntData>(), second = std::make_shared<SyncIntData>();
    list.Add(first);
    list.Add(second);
    auto keys = list.dict->Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[0].size() > 37 && keys[0][36] == '_', true);
    auto walk = list.GetIterator();
    EXPECT_EQ(walk.Data(), first);
    // Next moves walk itself, so the SetData further down replaces the second entry.
    EXPECT_EQ(walk.Next().Data(), second);
    int before = observer.calls;
    // Put to OK by hand so that the step to MOD is visible. Replacing through an iterator marks
    // the entry but does not notify.
    list.dict->dict.Find(keys[1])->get()->state = ENTRY_STATE::OK;
    walk.SetData(std::make_shared<SyncIntData>());
    EXPECT_EQ(list.dict->dict.Find(keys[1])->get()->state, ENTRY_STATE::MOD);
    EXPECT_EQ(observer.calls, before);
    EXPECT_EQ(walk.Next().Data(), nullptr);
}

TEST_F(SyncValuesTest, AClassRecordPostsAndMergesByField)
{
    Purchase p;
    p.SetVObserver(&observer);
    p.amount->SetData(4);
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(Print(p.ToPostJsonFormat(false, true).data), R"({"amount":4})");
    EXPECT_TRUE(p.SyncServerData(Json(R"({"_v_":{"data":{"state":"done","nothing":1,"note":3}}})")));
    EXPECT_EQ(p.state->Data(), "done");
    EXPECT_EQ(p.note, 0); // a plain field is skipped
    // Clone is deep: the copy has its own amount, with the value and the dirty mark carried over.
    auto copy = std::dynamic_pointer_cast<Purchase>(p.Clone());
    EXPECT_NE(copy->amount, p.amount);
    EXPECT_EQ(copy->amount->Data(), 4);
    // The store writes the record by its fields, the value kinds by their own writers.
    EXPECT_EQ(Print(Value(std::shared_ptr<Reflected>(copy))),
              R"({"state":{"data":"done"},"amount":{"isDirty":true,"data":4},"<>type":"Purchase"})");
}

} // namespace
} // namespace zb::test
