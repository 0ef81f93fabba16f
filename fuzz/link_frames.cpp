// Bytes from a peer of the local network link: cut into reads of any size and fed to the stream's
// frame reader, once as a datagram, and each frame's payload decoded for the link's topics and
// written again. The first byte chooses the read sizes.
#include <cstddef>
#include <cstdint>

#include "framework/reflection/Registration.h"
#include "localnet/DebugNetwork.h"
#include "localnet/JsonSerializer.h"
#include "localnet/LinkValues.h"
#include "localnet/StreamFrameReader.h"
#include "platform/Log.h"

namespace {

const zb::TypeInfo* const* Types()
{
    static const zb::TypeInfo* types[5] = {};
    static bool once = [] {
        zb::Log::SetLevel(zb::LogLevel::Error);
        zb::RegisterLinkTypes();
        types[0] = nullptr;
        types[1] = &zb::TypeRegistry::Get().ObjectType();
        types[2] = &zb::TypeRegistry::Get().StringType();
        types[3] = zb::RegisteredType<zb::DebugNetwork::Data>();
        types[4] = zb::RegisteredType<zb::Broadcaster::BroadcastData>();
        return true;
    }();
    (void)once;
    return types;
}

void Decode(const zb::NetworkData& frame, const zb::TypeInfo* type)
{
    static const zb::JsonSerializer serializer;
    zb::Value value = serializer.Deserialize(frame.Buffer(), type, frame.SerializerData());
    if (value.IsNull())
        return;
    std::string tag;
    auto bytes = serializer.Serialize(value, tag);
    if (!bytes)
        return;
    serializer.Deserialize(bytes, type, tag);
    zb::NetworkData out(frame.Topic(), frame.SerializerType(), value);
    out.GetBytes(tag, bytes.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const zb::TypeInfo* const* types = Types();
    if (size == 0)
        return 0;
    const int step = 1 + data[0] % 64;
    ++data;
    --size;
    int frames = 0;
    zb::StreamFrameReader reader;
    for (size_t at = 0; at < size; at += size_t(step)) {
        const int count = int(std::min(size - at, size_t(step)));
        reader.Feed(data + at, count, [&](std::shared_ptr<zb::NetworkData> frame) {
            if (++frames <= 4)
                Decode(*frame, types[frames % 5]);
        });
    }
    zb::NetworkData datagram;
    datagram.ReceiveData(data, 0, int(std::min(size, size_t(1500))));
    if (datagram.IsDone() && !datagram.IsFailed())
        for (int t = 0; t < 5; ++t)
            Decode(datagram, types[t]);
    return 0;
}
