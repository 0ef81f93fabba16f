#pragma once
/// NetworkData: one frame of the local network link, for a datagram or a run of a stream.
///
/// Wire layout, integers big-endian, strings UTF-8 without terminator:
///   "KWBN" | payload size (int32) | serializer type (int16 length + bytes) |
///   serializer data (int16 length + bytes) | topic (int16 length + bytes) | payload
///
/// A sender builds one around a topic, a serializer key and a payload and asks GetBytes for the
/// frame. A receiver makes an empty one and feeds it bytes (ReceiveData) until IsDone or IsFailed.
/// A header field cut off by the end of the bytes leaves the returned position before it: those
/// bytes are presented again with the following ones. The four signature bytes must come in one
/// call. A header string longer than 1,024 bytes leaves the frame stuck (IsStuck): it can never
/// finish, and a stream drops it as failed. A frame belongs to one thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/reflection/Value.h"

namespace zb {

using Bytes = std::vector<uint8_t>;

class NetworkData {
public:
    static constexpr const char* Signature = "KWBN";
    static constexpr int MaxStringRead = 1024;
    static constexpr int MaxStringWrite = 32767;
    static constexpr int HeaderFixedSize = 14;

    /// An empty frame in state 0, for receiving.
    NetworkData() = default;
    /// A frame for sending.
    NetworkData(std::string topic, std::string serializer, Value payload);

    /// The complete frame, or null (logged) when a field cannot be written. `data` null: no payload.
    std::shared_ptr<Bytes> GetBytes(const std::string& serializerData, const Bytes* data);
    /// Parses buffer[pos, bufferSize) (bufferSize -1: the whole buffer) and returns the position
    /// after the last byte consumed.
    int ReceiveData(const uint8_t* buffer, int pos, int bufferSize);
    int ReceiveData(const Bytes& buffer, int pos, int bufferSize = -1)
    {
        return ReceiveData(buffer.data(), pos, bufferSize < 0 ? int(buffer.size()) : bufferSize);
    }

    // Field readers and writers: `pos` moves on success; true means failed. bufferSize -1: the
    // buffer's own size (only for the Bytes forms).
    static bool SetInt16(uint8_t* buffer, int& pos, int16_t value, int bufferSize);
    static bool SetInt32(uint8_t* buffer, int& pos, int32_t value, int bufferSize);
    static bool SetString(uint8_t* buffer, int& pos, const std::string& value, int bufferSize, int fixedLength = -1);
    static bool GetInt16(const uint8_t* buffer, int& pos, int16_t& value, int bufferSize);
    static bool GetInt32(const uint8_t* buffer, int& pos, int32_t& value, int bufferSize);
    static bool GetString(const uint8_t* buffer, int& pos, std::string& value, int bufferSize, int fixedLength = -1);

    bool IsFailed() const { return _isFailed; }
    bool IsDone() const { return _state >= 6 && _bufferPos >= _size; }
    /// A header string was longer than 1,024 bytes: the frame waits for ever.
    bool IsStuck() const { return _isStuck; }
    int State() const { return _state; }
    const std::string& SerializerType() const { return _serializerType; }
    const std::string& SerializerData() const { return _serializerData; }
    const std::string& Topic() const { return _topic; }
    int32_t Size() const { return _size; }
    /// The received payload; null while none is expected or for an empty payload.
    const std::shared_ptr<Bytes>& Buffer() const { return _buffer; }

    int32_t _size = 0;
    std::string _serializerType;
    std::string _serializerData;
    std::string _topic;
    std::shared_ptr<Bytes> _buffer;
    int32_t _bufferPos = 0;
    int32_t _state = 0;
    bool _isFailed = false;
    bool _isStuck = false;
    /// The message: the one to send, or the one decoded from the payload.
    Value _payload;

private:
    bool ReadHeaderString(const uint8_t* buffer, int& pos, int bufferSize, std::string& out, const char* warning);
};

} // namespace zb
