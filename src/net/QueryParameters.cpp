/*
 * Keeps the query entries in a flat list that is scanned by key, and escapes them only when the
 * query text is built. Callers therefore store and look up plain text; text escaped beforehand
 * would be escaped twice.
 */
#include "net/QueryParameters.h"

namespace zb {
namespace {

bool NeedsEscape(unsigned char byte)
{
    if (byte < 0x20 || byte > 0x7E)
        return true;
    static constexpr std::string_view kReserved = "!\"#$%&'+,/:;<=>?@[\\]^`{|}";
    return kReserved.find(char(byte)) != std::string_view::npos;
}

} // namespace

QueryParameters::QueryParameters(std::initializer_list<std::pair<std::string, std::string>> entries)
{
    for (const auto& [key, value] : entries)
        Set(key, value);
}

void QueryParameters::Set(std::string key, std::string value)
{
    // Replacing in place keeps the position: a=1, b=2, then Set a=3 gives ?a=3&b=2.
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the entry list, so a later Set can change the text or invalidate the
// pointer. Null means an absent key; an empty value still gives a pointer.
const std::string* QueryParameters::Find(std::string_view key) const
{
    for (const auto& entry : _entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

std::string QueryParameters::ToQueryString() const
{
    std::string query;
    for (const auto& [key, value] : _entries) {
        query += query.empty() ? '?' : '&';
        query += EscapeQueryText(key);
        query += '=';
        query += EscapeQueryText(value);
    }
    return query;
}

std::string EscapeQueryText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that the shift yields 0 to 15 for high bytes too: 0xE9 becomes %e9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            escaped += '+';
        } else if (NeedsEscape(byte)) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace zb
