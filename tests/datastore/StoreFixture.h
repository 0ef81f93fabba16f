#pragma once
/// A fresh object store over an in-memory file system for each test: the datastore types and a
/// sample root record registered, the cache forgotten, the key "Key", the app version "0.1.0".
#include <gtest/gtest.h>

#include "datastore/DatastoreTypes.h"
#include "datastore/GamePrefs.h"
#include "datastore/StoreJsonWriter.h"
#include "datastore/sync/SyncBoolData.h"
#include "datastore/sync/SyncDictData.h"
#include "datastore/sync/SyncIntData.h"
#include "datastore/sync/SyncPrimitiveData.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/Registration.h"
#include "platform/Log.h"
#include "platform/files/MemoryFileSystem.h"

namespace zb::test {

/// A root record with one field of each kind that the store writes.
struct Sample final : IStorable, IStorableRoot {
    static constexpr const char* kTypeName = "Sample";
    using Interfaces = TypeList<IStorable, IStorableRoot>;
    template <class V>
    static void Describe(V& v)
    {
        v("flag", &Sample::flag);
        v("counter", &Sample::counter);
        v("dict", &Sample::dict);
        v("name", &Sample::name);
        v("ratio", &Sample::ratio);
        v("big", &Sample::big);
        v("coins", &Sample::coins);
        v("any", &Sample::any);
        v("levels", &Sample::levels);
        v("scratch", &Sample::scratch, FieldMark::NotStored);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Sample>(); }
    std::string GetInfo() const override { return "Sample"; }
    std::shared_ptr<IStorable> Clone() const override { return CloneStoredFieldsOf(*this); }
    static std::shared_ptr<IStorable> CloneStoredFieldsOf(const Sample& s)
    {
        auto c = std::make_shared<Sample>(s);
        c->flag = std::dynamic_pointer_cast<SyncBoolData>(s.flag->Clone());
        c->counter = std::dynamic_pointer_cast<SyncIntData>(s.counter->Clone());
        c->dict = std::dynamic_pointer_cast<SyncDictData>(s.dict->Clone());
        if (s.any)
            c->any = std::dynamic_pointer_cast<SyncBaseData>(s.any->Clone());
        return c;
    }

    std::shared_ptr<SyncBoolData> flag = std::make_shared<SyncBoolData>();
    std::shared_ptr<SyncIntData> counter = std::make_shared<SyncIntData>();
    std::shared_ptr<SyncDictData> dict = std::make_shared<SyncDictData>();
    std::string name;
    float ratio = 0;
    double big = 0;
    int64_t coins = 0;
    std::shared_ptr<SyncBaseData> any;
    std::vector<int32_t> levels;
    int32_t scratch = 0;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetLevel(LogLevel::Error);
        RegisterDatastoreTypes();
        TypeRegistration::Record<Sample>();
        FileSystem::Install(&fs);
        ReflectionUtil::StaticCleanup();
        GamePrefs::StaticCleanup();
        GamePrefs::SetFolder("/data");
        GamePrefs::SetBuiltInKey("Key");
        GamePrefs::SetAccountProvider({});
        GamePrefs::SetFailureListener({});
        StoreJson::SetAppVersionText("0.1.0");
    }
    void TearDown() override
    {
        FileSystem::Install(nullptr);
        GamePrefs::StaticCleanup();
        Log::SetLevel(LogLevel::Info);
    }
    /// A new run: the cache and queues forgotten, the files kept.
    void Restart()
    {
        fs.PowerOn();
        fs.ClearFaults();
        GamePrefs::StaticCleanup();
        ReflectionUtil::StaticCleanup(); // sees types registered since
    }
    std::string Text(const std::string& path)
    {
        auto bytes = fs.Peek(path);
        if (!bytes)
            return "(none)";
        StoreFiles::XOR(*bytes, "Key");
        return std::string(bytes->begin(), bytes->end());
    }

    MemoryFileSystem fs;
};

} // namespace zb::test
