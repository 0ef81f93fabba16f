// The object store's reader on a descrambled text: the JSON reader, then the conversion into the
// player's saved records. Whatever the text, it gives an object or nothing, and never fails otherwise.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "datastore/DatastoreTypes.h"
#include "datastore/JsonValueReader.h"
#include "datastore/StoreJsonReader.h"
#include "datastore/sync/SyncDataNamespace.h"
#include "framework/reflection/Registration.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        zb::Log::SetLevel(zb::LogLevel::Error);
        zb::RegisterDatastoreTypes();
        return true;
    }();
    (void)registered;
    zb::Value parsed;
    try {
        parsed = zb::JsonValueReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0; // not JSON: the store logs it and reads the next file
    }
    for (const zb::TypeInfo* type :
         {zb::RegisteredType<zb::SyncDataPlayerNamespace>(), static_cast<const zb::TypeInfo*>(nullptr)}) {
        zb::Value obj;
        std::optional<zb::Version> version;
        try {
            zb::StoreJson::DataToObject(parsed, obj, type, version);
        } catch (const std::exception&) { // the store logs a text that does not convert
        }
    }
    return 0;
}
