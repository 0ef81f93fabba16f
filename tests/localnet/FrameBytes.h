#pragma once
// Frames written byte by byte, independently of the code under test.
#include <cstdint>
#include <string>
#include <vector>

namespace zb::test {

inline void PutInt16(std::vector<uint8_t>& out, int value)
{
    out.push_back(uint8_t((value >> 8) & 0xFF));
    out.push_back(uint8_t(value & 0xFF));
}

inline void PutInt32(std::vector<uint8_t>& out, int64_t value)
{
    const auto u = uint32_t(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t((u >> shift) & 0xFF));
}

inline void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    PutInt16(out, int(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

/// "KWBN", the payload size, the three texts with their lengths, the payload.
inline std::vector<uint8_t> FrameBytes(const std::string& serializer, const std::string& tag, const std::string& topic,
                                       const std::string& payload)
{
    std::vector<uint8_t> out{'K', 'W', 'B', 'N'};
    PutInt32(out, int64_t(payload.size()));
    PutText(out, serializer);
    PutText(out, tag);
    PutText(out, topic);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace zb::test
