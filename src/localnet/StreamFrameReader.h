#pragma once
/// Cuts a byte stream into frames. Reads arrive in any sizes: a frame's header cut by the end of a
/// read is carried over and parsed again with the next read, and a payload is completed across as
/// many reads as it needs. A frame that fails, or whose header string is too long, drops the rest
/// of that read; parsing starts afresh with the next one.
#include <functional>
#include <memory>

#include "localnet/NetworkData.h"

namespace zb {

class StreamFrameReader {
public:
    using FrameHandler = std::function<void(std::shared_ptr<NetworkData>)>;

    /// Parses one read and hands each finished frame to `onFrame`, in order; `keepGoing` is asked
    /// before each frame. False when a frame failed.
    bool Feed(const uint8_t* bytes, int count, const FrameHandler& onFrame,
              const std::function<bool()>& keepGoing = nullptr);
    /// Bytes waiting for the rest of a header.
    size_t Pending() const { return _pending.size(); }

private:
    std::shared_ptr<NetworkData> _frame;
    Bytes _pending;
};

} // namespace zb
