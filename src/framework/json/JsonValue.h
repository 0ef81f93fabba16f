#pragma once
/// JsonValue: one node of a JSON document, keeping the exact kind of its numbers (a 64-bit integer
/// stays exact; only a number written with a fraction or exponent is a double). Objects keep the
/// order of their keys. This is what the plain reader gives for "a map or list of anything" and
/// what the object mapper goes through.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zb {

class JsonValue;

/// A JSON error: malformed text, too deep, a value of the wrong kind, or something not writable.
/// The mapper adds the path of the value ("runners[2].level"); what() reads "path: reason".
class JsonError : public std::runtime_error {
public:
    explicit JsonError(std::string reason, std::string path = {})
        : std::runtime_error(path.empty() ? reason : path + ": " + reason),
          _reason(std::move(reason)),
          _path(std::move(path))
    {}
    const std::string& Reason() const { return _reason; }
    const std::string& Path() const { return _path; }

private:
    std::string _reason, _path;
};

/// An object: keys in insertion order; setting a key that is present replaces its value in place.
/// Iterating gives (key, value) pairs of references.
class JsonObject {
public:
    class const_iterator;

    bool Empty() const { return _keys.empty(); }
    size_t Size() const { return _keys.size(); }
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    JsonValue& Set(std::string key, JsonValue value);
    const_iterator begin() const;
    const_iterator end() const;
    bool operator==(const JsonObject& other) const;

private:
    // Two parallel lists: a list of pairs could not name the value type before it is complete.
    std::vector<std::string> _keys;
    std::vector<JsonValue> _values;
};

using JsonArray = std::vector<JsonValue>;

class JsonValue {
public:
    enum class Kind { Null, Bool, Int, UInt, Double, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : _v(b) {}
    JsonValue(int v) : _v(int64_t(v)) {}
    JsonValue(int64_t v) : _v(v) {}
    /// Values that fit are kept as signed integers, so equal numbers compare equal.
    JsonValue(uint64_t v);
    JsonValue(double v) : _v(v) {}
    JsonValue(const char* s) : _v(std::string(s)) {}
    JsonValue(std::string s) : _v(std::move(s)) {}
    JsonValue(JsonArray a) : _v(std::move(a)) {}
    JsonValue(JsonObject o) : _v(std::move(o)) {}

    Kind GetKind() const { return Kind(_v.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::UInt || GetKind() == Kind::Double; }
    bool IsInteger() const { return GetKind() == Kind::Int || GetKind() == Kind::UInt; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    /// Typed reads; each throws JsonError when the value is of another kind.
    bool AsBool() const;
    /// A whole number in range; a double counts only when it has no fraction.
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const JsonArray& AsArray() const;
    JsonArray& AsArray();
    const JsonObject& AsObject() const;
    JsonObject& AsObject();

    /// The member `key` of an object, or null when this is no object or has no such key.
    const JsonValue* Find(std::string_view key) const { return IsObject() ? AsObject().Find(key) : nullptr; }

    /// "null", "boolean", "integer", "number", "string", "array" or "object", for messages.
    const char* KindName() const;
    bool operator==(const JsonValue& other) const = default;

private:
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, JsonArray, JsonObject> _v;
};

class JsonObject::const_iterator {
public:
    const_iterator(const JsonObject* object, size_t index) : _object(object), _index(index) {}
    std::pair<const std::string&, const JsonValue&> operator*() const
    {
        return {_object->_keys[_index], _object->_values[_index]};
    }
    const_iterator& operator++()
    {
        ++_index;
        return *this;
    }
    bool operator==(const const_iterator& other) const = default;

private:
    const JsonObject* _object;
    size_t _index;
};

inline const JsonValue* JsonObject::Find(std::string_view key) const
{
    for (size_t i = 0; i < _keys.size(); ++i)
        if (_keys[i] == key)
            return &_values[i];
    return nullptr;
}

inline JsonValue* JsonObject::Find(std::string_view key)
{
    return const_cast<JsonValue*>(std::as_const(*this).Find(key));
}

inline JsonValue& JsonObject::Set(std::string key, JsonValue value)
{
    if (JsonValue* present = Find(key))
        return *present = std::move(value);
    _keys.push_back(std::move(key));
    return _values.emplace_back(std::move(value));
}

inline JsonObject::const_iterator JsonObject::begin() const
{
    return {this, 0};
}

inline JsonObject::const_iterator JsonObject::end() const
{
    return {this, _keys.size()};
}

inline bool JsonObject::operator==(const JsonObject& other) const
{
    return _keys == other._keys && _values == other._values;
}

} // namespace zb
