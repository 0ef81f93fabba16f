#pragma once
/// JsonSerializer: the link's serializer, with four tags.
///   "null"   an absent value; no bytes
///   "bytes"  a byte array (ByteArray); the very same buffer, neither copied nor changed
///   "json"   a map, a list, a number (not bool or decimal) or a text: plain JSON text
///   "obj"    a registered record whose type is marked Serializable, or an engine vector,
///            rotation or colour: the object JSON of its fields
///   ""       encoding failed (logged); no bytes
/// Records of a type without serialized fields ("{}") are refused; an empty map is valid JSON.
/// Stateless: one instance serves every thread.
#include "localnet/INetworkSerializer.h"

namespace zb {

class JsonSerializer final : public INetworkSerializer {
public:
    static constexpr const char* TagNull = "null";
    static constexpr const char* TagBytes = "bytes";
    static constexpr const char* TagJson = "json";
    static constexpr const char* TagObject = "obj";

    std::shared_ptr<Bytes> Serialize(const Value& data, std::string& serializerData) const override;
    Value Deserialize(const std::shared_ptr<Bytes>& buffer, const TypeInfo* type,
                      const std::string& serializerData) const override;

private:
    static bool IsSupported(const TypeInfo& type);
};

} // namespace zb
