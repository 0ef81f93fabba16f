#include "datastore/PermanentStorage.h"

#include "datastore/JsonValueReader.h"
#include "datastore/JsonValueWriter.h"
#include "datastore/StoreFiles.h"
#include "framework/reflection/TypeRegistry.h"
#include "framework/reflection/ValueConversion.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "platform/files/DurableWrite.h"
#include "platform/files/FileSystem.h"

namespace zb {
namespace {

constexpr const char* kChannel = "store";

struct State {
    KeyValueSettings* settings = nullptr;
    std::string folder = ".";
    std::optional<ValueMap> dict;
};

State& S()
{
    static State s;
    return s;
}

} // namespace

void PermanentStorage::Configure(KeyValueSettings* settings, std::string folder)
{
    S().settings = settings;
    S().folder = std::move(folder);
}

void PermanentStorage::StaticCleanup()
{
    S().dict.reset();
}

std::string PermanentStorage::GetStorageFilename()
{
    return S().folder + "/." + ANDROID_PREF_KEY;
}

std::optional<ValueMap> PermanentStorage::_GetJsonContent(const std::string& filename)
{
    try {
        auto& fs = FileSystem::Current();
        if (!fs.Exists(filename))
            return std::nullopt;
        if (const auto size = fs.Size(filename); size && *size > StoreFiles::kMaxFileBytes) {
            Log::Warn(kChannel, "{} holds {} bytes, more than a store's; it is not read", filename, *size);
            return std::nullopt;
        }
        auto bytes = fs.ReadAll(filename);
        Value v = JsonValueReader::Parse(std::string(bytes.begin(), bytes.end()));
        if (ValueMap* map = v.Map())
            return *map;
        Log::Warn(kChannel, "{} holds no dictionary; it is not read", filename);
    } catch (const std::exception& e) {
        Log::Warn(kChannel, "{} cannot be read ({}); it is not read", filename, e.what());
    }
    return std::nullopt;
}

ValueMap& PermanentStorage::GetJsonContent()
{
    auto& s = S();
    if (s.dict)
        return *s.dict;
    std::string main = GetStorageFilename();
    if (auto fresh = _GetJsonContent(main + NEW_FILE)) {
        s.dict = std::move(fresh);
        try {
            FileSystem::Current().Rename(main + NEW_FILE, main);
            FileSystem::Current().SyncFolder(S().folder);
        } catch (const std::exception&) { // the new file stays for the next run
        }
    } else {
        s.dict = _GetJsonContent(main).value_or(ValueMap{});
    }
    return *s.dict;
}

void PermanentStorage::WriteJsonContent()
{
    std::string main = GetStorageFilename();
    std::string text = JsonValueWriter::Write(Value(GetJsonContent()));
    std::vector<uint8_t> bytes(text.begin(), text.end());
    auto result = WriteDurably(main + "_temp", main + NEW_FILE, bytes, StoreFiles::kTries);
    if (!result.ok)
        Log::Error(kChannel, "{}{} Excpeption: {}", result.failedStep, result.where, result.error);
}

void PermanentStorage::Store(const std::string& key, const std::string& val)
{
    if (auto* settings = S().settings) {
        settings->SetString(key, val);
        settings->Save();
    }
    GetJsonContent().Set(key, Value(val));
    WriteJsonContent();
}

std::string PermanentStorage::Get(const std::string& key)
{
    ValueMap& dict = GetJsonContent();
    if (const Value* v = dict.Find(key); v && !v->IsNull()) { // a null member counts as absent
        Value text = ReflectionUtil::CastToType(*v, &TypeRegistry::Get().StringType());
        if (text.String())
            return *text.String();
    }
    std::string setting = S().settings ? S().settings->GetString(key) : std::string();
    if (!setting.empty()) {
        dict.Set(key, Value(setting));
        WriteJsonContent();
    }
    return setting;
}

void PermanentStorage::Delete(const std::string& key)
{
    if (auto* settings = S().settings) {
        settings->DeleteKey(key);
        settings->Save();
    }
    GetJsonContent().Erase(key);
    WriteJsonContent();
}

} // namespace zb
