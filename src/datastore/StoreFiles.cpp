#include "datastore/StoreFiles.h"

#include "datastore/JsonValueReader.h"
#include "datastore/StoreJsonReader.h"
#include "engine/text/Utf8.h"
#include "platform/Log.h"
#include "platform/files/DurableWrite.h"
#include "platform/files/FileSystem.h"

namespace zb {
namespace {

constexpr const char* kChannel = "store";

std::string WithoutGameName(std::string s)
{
    std::string_view name = StoreFiles::GAME_NAME;
    for (size_t at; (at = s.find(name)) != std::string::npos;)
        s.erase(at, name.size());
    return s;
}

/// The low bytes of the key's UTF-16 units: a character outside the basic plane gives two.
std::string KeyUnitBytes(const std::string& key)
{
    std::u32string chars;
    DecodeUtf8(key, chars);
    std::string bytes;
    for (char32_t c : chars) {
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            bytes += char(uint8_t((0xD800 + (v >> 10)) & 0xFF));
            bytes += char(uint8_t((0xDC00 + (v & 0x3FF)) & 0xFF));
        } else {
            bytes += char(uint8_t(c & 0xFF));
        }
    }
    return bytes;
}

/// Moves what stands where an object's file should be out of the way of the next load and write.
void SetAside(const std::string& path, const std::string& reason)
{
    const std::string aside = path + ".damaged";
    try {
        FileSystem::Current().Rename(path, aside);
        Log::Warn(kChannel, "{} {}; set aside as {}", path, reason, aside);
    } catch (const std::exception& e) {
        Log::Warn(kChannel, "{} {}, and it cannot be set aside: {}", path, reason, e.what());
    }
}

} // namespace

void StoreFiles::SetKeys(std::string key, std::string builtInKey)
{
    _key = std::move(key);
    _builtInKey = std::move(builtInKey);
}

void StoreFiles::XOR(std::vector<uint8_t>& bytes, const std::string& key)
{
    const std::string units = KeyUnitBytes(key);
    if (units.empty())
        return;
    for (size_t i = 0, j = 0; i < bytes.size(); ++i) {
        bytes[i] ^= uint8_t(units[j]);
        if (++j == units.size())
            j = 0;
    }
}

std::optional<std::vector<uint8_t>> StoreFiles::EncryptString(const std::string& src) const
{
    if (src.empty())
        return std::nullopt;
    std::vector<uint8_t> bytes(src.begin(), src.end());
    XOR(bytes, _key);
    return bytes;
}

std::string StoreFiles::DecryptString(std::vector<uint8_t> bytes, const std::string& key)
{
    XOR(bytes, key);
    return std::string(bytes.begin(), bytes.end());
}

bool StoreFiles::BytesEqual(const std::optional<std::vector<uint8_t>>& a, const std::optional<std::vector<uint8_t>>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

std::string StoreFiles::GetPath(const std::string& fileKey) const
{
    return _folder + "/" + fileKey + ".bin";
}

std::optional<std::vector<uint8_t>> StoreFiles::ReadBytes(const std::string& fileKey)
{
    auto& fs = FileSystem::Current();
    std::string path = GetPath(fileKey);
    if (fs.FolderExists(path)) {
        SetAside(path, "is a folder");
        return std::nullopt;
    }
    if (!fs.Exists(path))
        return std::nullopt;
    if (const auto size = fs.Size(path); size && *size > kMaxFileBytes) {
        SetAside(path, fmt::format("holds {} bytes, more than the {} that it may", *size, kMaxFileBytes));
        return std::nullopt;
    }
    Log::Info(kChannel, "Loading: {}", WithoutGameName(fileKey));
    std::optional<std::vector<uint8_t>> last, previous;
    for (int i = 0; i < kMaxReads; ++i) {
        previous = std::move(last);
        try {
            last = fs.ReadAll(path);
        } catch (const std::exception&) {
            last.reset();
        }
        if (last && previous && BytesEqual(last, previous))
            break;
    }
    return last;
}

Value StoreFiles::LoadObject(const std::string& fileKey, const TypeInfo* type, std::optional<Version>& version)
{
    version.reset();
    auto bytes = ReadBytes(fileKey);
    if (!bytes)
        return Value();
    Value data;
    std::string json;
    bool parsed = false;
    for (const std::string* key : {&_key, &_builtInKey}) {
        if (key == &_builtInKey && (_builtInKey == _key || parsed))
            break;
        json = DecryptString(*bytes, *key);
        if (json.empty()) {
            Log::Info(kChannel, "######### json empty for {}", fileKey);
            return Value();
        }
        try {
            data = JsonValueReader::Parse(json);
            parsed = true;
        } catch (const std::exception& e) {
            Log::Error(kChannel, "failed to deserialize {} as json:\n{}\n({})", fileKey, json, e.what());
        }
    }
    if (!parsed)
        return Value();
    Value obj;
    bool ok = false;
    try {
        ok = StoreJson::DataToObject(data, obj, type, version);
    } catch (const std::exception& e) {
        Log::Error(kChannel, "object of type {} for {} failed to convert: {}", type ? type->FullName() : "?", fileKey,
                   e.what());
        return Value();
    }
    if (!ok) {
        Log::Error(kChannel, "object of type {} for {} was not in json, or failed to convert to data. json:\n{}",
                   type ? type->FullName() : "?", fileKey, json);
        return Value();
    }
    if (obj.IsNull())
        Log::Info(kChannel, "json for {} was \"null\".", fileKey);
    return obj;
}

Value StoreFiles::LoadKey(const std::string& storeKey, const TypeInfo* type, std::optional<Version>& version)
{
    std::string base = std::string(GAME_NAME) + storeKey;
    Value obj = LoadObject(base + "_new", type, version);
    if (!obj.IsNull()) {
        try { // promote by a rename over the main file; a failure leaves the new file for next time
            auto& fs = FileSystem::Current();
            fs.Rename(GetPath(base + "_new"), GetPath(base));
            fs.SyncFolder(_folder);
        } catch (const std::exception& e) {
            Log::Error(kChannel, "failed to promote {}: {}", GetPath(base + "_new"), e.what());
        }
        return obj;
    }
    for (const char* suffix : {"", "_backup"}) {
        obj = LoadObject(base + suffix, type, version);
        if (!obj.IsNull())
            return obj;
    }
    Log::Info(kChannel, "Nothing to load for: {}", storeKey);
    return Value();
}

bool StoreFiles::WriteBytes(const std::string& fileKey, const std::vector<uint8_t>& data, std::string& error)
{
    Log::Info(kChannel, "Saving: {}_new", WithoutGameName(fileKey));
    auto result = WriteDurably(GetPath(fileKey + "_temp"), GetPath(fileKey + "_new"), data, kTries, _onFailure);
    if (!result.ok) {
        Log::Error(kChannel, "{}{}: {}", result.failedStep, result.where, result.error);
        error = result.error;
    }
    return result.ok;
}

void StoreFiles::DeleteFiles(const std::string& storeKey)
{
    auto& fs = FileSystem::Current();
    std::string base = std::string(GAME_NAME) + storeKey;
    for (const char* suffix : {"", "_temp", "_new"}) {
        std::string path = GetPath(base + suffix);
        if (fs.Exists(path)) {
            Log::Info(kChannel, "deleting...{}", path);
            fs.Remove(path);
        }
    }
}

} // namespace zb
