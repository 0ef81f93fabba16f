#pragma once
/// QueryParameters: the query of a request, in insertion order. Setting a key that is present
/// replaces its value in place; a new key goes to the end.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb {

class QueryParameters {
public:
    QueryParameters() = default;
    QueryParameters(std::initializer_list<std::pair<std::string, std::string>> entries);

    void Set(std::string key, std::string value);
    const std::string* Find(std::string_view key) const;
    bool Empty() const { return _entries.empty(); }
    size_t Size() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    /// "" when empty, otherwise "?k=v&k=v" with both sides escaped by EscapeQueryText.
    std::string ToQueryString() const;

private:
    std::vector<std::pair<std::string, std::string>> _entries;
};

/// Form escaping of the UTF-8 bytes of `text`: a blank becomes "+"; control bytes, bytes above
/// 0x7E and !"#$%&'+,/:;<=>?@[\]^`{|} become "%" and two lower-case hexadecimal digits; letters,
/// digits and -._~*() stay as they are.
std::string EscapeQueryText(std::string_view text);

} // namespace zb
