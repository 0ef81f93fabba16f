/*
 * Builds and parses link frames. The static field helpers share one convention: they return true
 * on failure and advance the position on success. GetBytes sizes the whole frame first and then
 * writes the fields in wire order. ReceiveData is a resumable state machine: _state names the next
 * field to read, so a call continues where the previous one ran out of bytes, falling through as
 * many states as the input allows. Once the header is complete, payload bytes collect in _buffer
 * until _bufferPos reaches _size.
 */
#include "localnet/NetworkData.h"

#include <algorithm>
#include <cstring>

#include "framework/util/L.h"
#include "localnet/LinkConstants.h"

namespace zb {

NetworkData::NetworkData(std::string topic, std::string serializer, Value payload)
    : _serializerType(std::move(serializer)), _topic(std::move(topic)), _payload(std::move(payload))
{}

bool NetworkData::SetInt16(uint8_t* buffer, int& pos, int16_t value, int bufferSize)
{
    // The sum is made in 64 bits so that a position near the int limit cannot overflow and pass
    // the check.
    if (!buffer || pos < 0 || int64_t(pos) + 2 > bufferSize)
        return true;
    const auto u = uint16_t(value);
    buffer[pos] = uint8_t(u >> 8);
    buffer[pos + 1] = uint8_t(u & 0xFF);
    pos += 2;
    return false;
}

bool NetworkData::SetInt32(uint8_t* buffer, int& pos, int32_t value, int bufferSize)
{
    if (!buffer || pos < 0 || int64_t(pos) + 4 > bufferSize)
        return true;
    const auto u = uint32_t(value);
    // Highest byte first: 258 is written as 0, 0, 1, 2.
    for (int i = 0; i < 4; ++i)
        buffer[pos + i] = uint8_t((u >> (24 - 8 * i)) & 0xFF);
    pos += 4;
    return false;
}

// A negative fixedLength writes a two-byte length and then the text; otherwise exactly fixedLength
// bytes are written without a length.
bool NetworkData::SetString(uint8_t* buffer, int& pos, const std::string& value, int bufferSize, int fixedLength)
{
    if (!buffer || pos < 0)
        return true;
    const bool withLength = fixedLength < 0;
    const int64_t count = withLength ? int64_t(value.size()) : fixedLength;
    // Prefix and text are checked together before anything is written, so a field that does not
    // fit leaves both buffer and position untouched.
    if (int64_t(pos) + (withLength ? 2 : 0) + count > bufferSize)
        return true;
    // The limit itself is refused, so the longest text is 32,766 bytes and the count always fits
    // the signed 16-bit prefix.
    if (count >= MaxStringWrite) {
        L::e(kLinkChannel, "String is too long max size: " + std::to_string(MaxStringWrite));
        return true;
    }
    if (withLength && SetInt16(buffer, pos, int16_t(count), bufferSize))
        return true;
    // In the fixed form a longer text is cut and a shorter one is padded with zeros; in the
    // prefixed form count equals the text's size and nothing is padded.
    const size_t copied = std::min(size_t(count), value.size());
    std::memcpy(buffer + pos, value.data(), copied);
    std::memset(buffer + pos + copied, 0, size_t(count) - copied);
    pos += int(count);
    return false;
}

bool NetworkData::GetInt16(const uint8_t* buffer, int& pos, int16_t& value, int bufferSize)
{
    if (!buffer || pos < 0 || int64_t(pos) + 2 > bufferSize)
        return true;
    value = int16_t(uint16_t((buffer[pos] << 8) | buffer[pos + 1]));
    pos += 2;
    return false;
}

bool NetworkData::GetInt32(const uint8_t* buffer, int& pos, int32_t& value, int bufferSize)
{
    if (!buffer || pos < 0 || int64_t(pos) + 4 > bufferSize)
        return true;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u = (u << 8) | buffer[pos + i];
    value = int32_t(u);
    pos += 4;
    return false;
}

// The position after a failure tells the caller why it failed: unchanged means too few bytes, two
// further on means the length was over the limit. ReadHeaderString relies on this difference.
bool NetworkData::GetString(const uint8_t* buffer, int& pos, std::string& value, int bufferSize, int fixedLength)
{
    if (!buffer)
        return true;
    int length = fixedLength;
    const bool withLength = fixedLength < 0;
    if (withLength) {
        int16_t n = 0;
        if (GetInt16(buffer, pos, n, bufferSize))
            return true;
        length = n;
        if (length > MaxStringRead) {
            L::e(kLinkChannel, "network string size is bigger than 1K something is wrong");
            return true;
        }
    }
    if (length <= 0) {
        value.clear();
        return false;
    }
    if (int64_t(pos) + length > bufferSize) {
        // Steps back over the prefix so that the length is read again together with its text when
        // more bytes have arrived.
        if (withLength)
            pos -= 2;
        return true;
    }
    value.assign(reinterpret_cast<const char*>(buffer + pos), size_t(length));
    pos += length;
    return false;
}

std::shared_ptr<Bytes> NetworkData::GetBytes(const std::string& serializerData, const Bytes* data)
{
    _serializerData = serializerData;
    const size_t payload = data ? data->size() : 0;
    // The fixed 14 bytes are the signature (4), the payload size (4) and three string lengths (2
    // each). With a four-byte topic, two empty serializer strings and a 10-byte payload the total
    // is 14 + 4 + 10 = 28.
    const size_t total = HeaderFixedSize + _serializerType.size() + _serializerData.size() + _topic.size() + payload;
    if (total > size_t(INT32_MAX)) {
        L::e(kLinkChannel, "failed to set buffer size...");
        return nullptr;
    }
    auto bytes = std::make_shared<Bytes>(total);
    uint8_t* b = bytes->data();
    const int size = int(total);
    int pos = 0;
    if (SetString(b, pos, Signature, size, 4)) {
        L::e(kLinkChannel, "failed to set signature...");
        return nullptr;
    }
    if (SetInt32(b, pos, int32_t(payload), size)) {
        L::e(kLinkChannel, "failed to set buffer size...");
        return nullptr;
    }
    if (SetString(b, pos, _serializerType, size)) {
        L::e(kLinkChannel, "failed to set serializer type...");
        return nullptr;
    }
    if (SetString(b, pos, _serializerData, size)) {
        L::e(kLinkChannel, "failed to set serializer data...");
        return nullptr;
    }
    if (SetString(b, pos, _topic, size)) {
        L::e(kLinkChannel, "failed to set topic...");
        return nullptr;
    }
    if (payload)
        std::memcpy(b + pos, data->data(), payload);
    return bytes;
}

// Returns true when the field was read. False means the caller must stop, either to wait for more
// bytes or because the frame is now stuck.
bool NetworkData::ReadHeaderString(const uint8_t* buffer, int& pos, int bufferSize, std::string& out,
                                   const char* warning)
{
    const int start = pos;
    if (!GetString(buffer, pos, out, bufferSize))
        return true;
    if (pos != start)
        _isStuck = true; // the length was over the limit: the position stays after it
    else
        L::w(kLinkChannel, warning);
    return false;
}

int NetworkData::ReceiveData(const uint8_t* buffer, int pos, int bufferSize)
{
    if (!buffer) {
        _isFailed = true;
        L::e(kLinkChannel, "bytes cannot be null");
        return pos;
    }
    // An empty range counts as a failure, not as a wait, so callers must have at least one unread
    // byte before calling.
    if (pos < 0 || pos >= bufferSize) {
        _isFailed = true;
        L::e(kLinkChannel, "buffer out of bound");
        return pos;
    }
    // A failed or stuck frame consumes nothing more; a caller looping until all bytes are used has
    // to check these flags.
    if (_isFailed || _isStuck)
        return pos;
    if (_state == 0) {
        std::string signature;
        if (GetString(buffer, pos, signature, bufferSize, 4)) {
            _isFailed = true;
            L::e(kLinkChannel, "Pakcet is too small to get the signature");
            return pos;
        }
        if (signature != Signature) {
            _isFailed = true;
            L::e(kLinkChannel, "Invalid Signature");
            return pos;
        }
        _state = 1;
    }
    if (_state == 1) {
        // Too few bytes is no failure here: the state stays 1, and the next call starts at the
        // size without expecting the signature again.
        if (GetInt32(buffer, pos, _size, bufferSize)) {
            L::w(kLinkChannel, "Packet is too small to get the size");
            return pos;
        }
        if (_size > kMaxPayloadSize) {
            _isFailed = true;
            L::e(kLinkChannel,
                 "Packet Too big...: " + std::to_string(_size) + " max: " + std::to_string(kMaxPayloadSize));
            return pos;
        }
        _state = 2;
    }
    // From here on each state advances only after its whole string was read. If 10 bytes hold
    // signature, size and a serializer length of 3 without its text, the call returns 8, and the
    // next one must begin with those two length bytes.
    if (_state == 2) {
        if (!ReadHeaderString(buffer, pos, bufferSize, _serializerType,
                              "Packet is too small to get the serializer key"))
            return pos;
        _state = 3;
    }
    if (_state == 3) {
        if (!ReadHeaderString(buffer, pos, bufferSize, _serializerData,
                              "Packet is too small to get the serializer data"))
            return pos;
        _state = 4;
    }
    if (_state == 4) {
        if (!ReadHeaderString(buffer, pos, bufferSize, _topic, "Packet is too small to get the topic"))
            return pos;
        _state = 5;
    }
    if (_state == 5) {
        // The buffer is allocated only now, after the size passed its limit and the header is
        // complete. Without a payload it stays null.
        if (_size > 0) {
            _buffer = std::make_shared<Bytes>(size_t(_size));
            _bufferPos = 0;
        }
        // Reached for an empty payload as well, which makes IsDone true at once.
        _state = 6;
    }
    if (_bufferPos < _size) {
        // Takes no more than this frame still needs, leaving the bytes of a following frame
        // unread. With _size 10, 6 bytes already held and 9 available, 4 are copied and 5 remain
        // for the caller.
        const int count = std::min(bufferSize - pos, _size - _bufferPos);
        std::memcpy(_buffer->data() + _bufferPos, buffer + pos, size_t(count));
        _bufferPos += count;
        return pos + count;
    }
    // Only a frame whose payload was already complete gets here with a positive size.
    if (_size > 0)
        L::e(kLinkChannel, "There is nothing to read...");
    return pos;
}

} // namespace zb
