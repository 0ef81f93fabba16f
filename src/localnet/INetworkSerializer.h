#pragma once
/// INetworkSerializer: turns a value into bytes plus a tag (the serializer data) that says how to
/// read them back, and bytes, tag and an expected type back into a value. Implementations keep no
/// state between calls, so one instance serves any number of threads.
#include <memory>
#include <string>

#include "framework/reflection/TypeInfo.h"
#include "localnet/NetworkData.h"

namespace zb {

class INetworkSerializer {
public:
    virtual ~INetworkSerializer() = default;
    /// The bytes (null when there are none) and, through `serializerData`, the tag.
    virtual std::shared_ptr<Bytes> Serialize(const Value& data, std::string& serializerData) const = 0;
    /// The value, or null when there is none or reading failed (logged).
    virtual Value Deserialize(const std::shared_ptr<Bytes>& buffer, const TypeInfo* type,
                              const std::string& serializerData) const = 0;
};

} // namespace zb
