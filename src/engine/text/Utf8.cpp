/*
 * Converts between UTF-8 bytes and code points. Decoding classifies each lead byte with ReadLead,
 * then gathers continuation bytes until the sequence is complete or a byte does not belong;
 * encoding picks one to four bytes by the size of the value.
 */
#include "engine/text/Utf8.h"

namespace zb {

namespace {

struct Lead {
    int length;        ///< bytes in the sequence, 0 when the byte cannot start one
    char32_t bits;     ///< payload of the lead byte
    uint8_t low, high; ///< allowed range of the second byte (rules out overlongs and surrogates)
};

// Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot start a sequence. After 0xF4 the
// second byte stops at 0x8F, which keeps results within U+10FFFF.
Lead ReadLead(uint8_t b)
{
    if (b < 0x80)
        return {1, b, 0, 0};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, char32_t(b & 0x1F), 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0xD, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, char32_t(b & 0x0F), 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, char32_t(b & 0x07), 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 4, 0x80, 0x8F};
    return {0, 0, 0, 0};
}

} // namespace

void DecodeUtf8(std::string_view text, std::u32string& out)
{
    size_t i = 0;
    while (i < text.size()) {
        const Lead lead = ReadLead(uint8_t(text[i]));
        if (lead.length == 0) {
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        char32_t c = lead.bits;
        int taken = 1;
        for (; taken < lead.length && i + size_t(taken) < text.size(); ++taken) {
            const auto b = uint8_t(text[i + size_t(taken)]);
            const bool ok = taken == 1 ? (b >= lead.low && b <= lead.high) : (b >= 0x80 && b <= 0xBF);
            if (!ok)
                break;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (b & 0x3F);
        }
        out.push_back(taken == lead.length ? c : kReplacementChar);
        // Skips only the bytes accepted, so the one that broke a sequence is read again as a lead:
        // E2 82 41 gives one replacement mark, then "A".
        i += size_t(taken);
    }
}

void EncodeUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace zb
