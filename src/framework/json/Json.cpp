/*
 * Converts between JSON text and JsonValue trees, and gives checked access to a value's content.
 * Parse feeds the nlohmann parser's events to a Builder, which grows the tree in place; Print goes
 * the other way through a temporary nlohmann tree. The accessors throw JsonError when the stored
 * kind does not fit, converting between number kinds but not between text and numbers. Parser and
 * printer failures are reported as JsonError too.
 */
#include "framework/json/Json.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zb {

// ---- JsonValue reads ------------------------------------------------------------------------

JsonValue::JsonValue(uint64_t v)
{
    // Values that fit a signed integer are stored as one, so 5 has the same kind whether it came
    // in signed or unsigned. The unsigned form is left for 9223372036854775808 and above.
    if (v <= uint64_t(std::numeric_limits<int64_t>::max()))
        _v = int64_t(v);
    else
        _v = v;
}

namespace {

// Marked noreturn so that the accessors can end with this call and need no dummy return value.
[[noreturn]] void WrongKind(const JsonValue& value, const char* wanted)
{
    throw JsonError(fmt::format("expected {}, found {}", wanted, value.KindName()));
}

} // namespace

bool JsonValue::AsBool() const
{
    if (const bool* b = std::get_if<bool>(&_v))
        return *b;
    WrongKind(*this, "boolean");
}

int64_t JsonValue::AsInt64() const
{
    if (const int64_t* i = std::get_if<int64_t>(&_v))
        return *i;
    // A double passes when it is whole and in range: 3.0 gives 3, while 3.5 throws. NaN fails
    // because it is unequal to itself, and infinity fails the range test. The test has to precede
    // the cast, which is undefined for values that do not fit.
    if (const double* d = std::get_if<double>(&_v)) {
        // 2^63 is exactly representable; anything at or above it does not fit.
        if (std::trunc(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
            return int64_t(*d);
        throw JsonError(fmt::format("expected an integer, found {}", *d));
    }
    if (std::holds_alternative<uint64_t>(_v))
        throw JsonError("integer out of range");
    WrongKind(*this, "integer");
}

uint64_t JsonValue::AsUInt64() const
{
    if (const uint64_t* u = std::get_if<uint64_t>(&_v))
        return *u;
    // Everything else goes through the signed read, so 7.0 gives 7, -1 throws, and doubles are
    // accepted only below 2^63.
    const int64_t i = AsInt64();
    if (i < 0)
        throw JsonError("expected an unsigned integer, found a negative one");
    return uint64_t(i);
}

double JsonValue::AsDouble() const
{
    if (const double* d = std::get_if<double>(&_v))
        return *d;
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (const int64_t* i = std::get_if<int64_t>(&_v))
        return double(*i);
    if (const uint64_t* u = std::get_if<uint64_t>(&_v))
        return double(*u);
    WrongKind(*this, "number");
}

const std::string& JsonValue::AsString() const
{
    if (const std::string* s = std::get_if<std::string>(&_v))
        return *s;
    WrongKind(*this, "string");
}

const JsonArray& JsonValue::AsArray() const
{
    if (const JsonArray* a = std::get_if<JsonArray>(&_v))
        return *a;
    WrongKind(*this, "array");
}

JsonArray& JsonValue::AsArray()
{
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is allowed because the object is not const here.
    return const_cast<JsonArray&>(std::as_const(*this).AsArray());
}

const JsonObject& JsonValue::AsObject() const
{
    if (const JsonObject* o = std::get_if<JsonObject>(&_v))
        return *o;
    WrongKind(*this, "object");
}

JsonObject& JsonValue::AsObject()
{
    return const_cast<JsonObject&>(std::as_const(*this).AsObject());
}

const char* JsonValue::KindName() const
{
    switch (GetKind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Int:
    case Kind::UInt:
        return "integer";
    case Kind::Double:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    }
    return "?";
}

// ---- Reading --------------------------------------------------------------------------------

namespace {

using Nlohmann = nlohmann::ordered_json;

/// Builds a JsonValue straight from the parser's events, refusing nesting beyond the bound.
class Builder {
public:
    using number_integer_t = Nlohmann::number_integer_t;
    using number_unsigned_t = Nlohmann::number_unsigned_t;
    using number_float_t = Nlohmann::number_float_t;
    using string_t = Nlohmann::string_t;
    using binary_t = Nlohmann::binary_t;

    JsonValue root;
    // Holds the first failure, which Parse turns into the exception text.
    std::string error;

    bool null() { return Add(nullptr); }
    bool boolean(bool b) { return Add(b); }
    bool number_integer(number_integer_t i) { return Add(int64_t(i)); }
    // The parser reports non-negative integers here, so a plain 42 arrives unsigned and the
    // JsonValue constructor turns it into the signed kind.
    bool number_unsigned(number_unsigned_t u) { return Add(uint64_t(u)); }
    bool number_float(number_float_t d, const string_t&) { return Add(d); }
    bool string(string_t& s) { return Add(std::move(s)); }
    bool binary(binary_t&) { return Fail("binary values are not JSON"); }
    bool key(string_t& k)
    {
        // The key event comes before its value, so the name waits in the open object's frame until
        // Place uses it.
        _stack.back().key = std::move(k);
        return true;
    }
    bool start_object(std::size_t) { return Open(JsonObject{}); }
    bool start_array(std::size_t) { return Open(JsonArray{}); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) { return Fail(e.what()); }

private:
    struct Frame {
        // Points into the tree under construction. It stays valid because a container gains no
        // elements while one of its children is open, so the array holding that child cannot
        // reallocate until the child's frame is popped.
        JsonValue* container;
        std::string key;
    };

    bool Fail(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        // Returning false from an event makes the parser stop.
        return false;
    }

    // Stores the value as the root, the next array element or the member under the pending key,
    // and returns its final address so that Open can push a frame for it.
    JsonValue* Place(JsonValue value)
    {
        if (_stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& top = _stack.back();
        if (top.container->IsArray())
            return &top.container->AsArray().emplace_back(std::move(value));
        return &top.container->AsObject().Set(std::move(top.key), std::move(value));
    }

    bool Add(JsonValue value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(JsonValue container)
    {
        // Tested before the container is stored. The outermost one opens with an empty stack, so
        // exactly kMaxJsonDepth levels are accepted. This also bounds the recursion of ToNlohmann
        // for a parsed tree.
        if (int(_stack.size()) >= Json::kMaxJsonDepth)
            return Fail(fmt::format("nested deeper than {} levels", Json::kMaxJsonDepth));
        _stack.push_back({Place(std::move(container)), {}});
        return true;
    }

    bool Close()
    {
        // The parser pairs each end event with an accepted start, so the stack is not empty here.
        _stack.pop_back();
        return true;
    }

    std::vector<Frame> _stack;
};

Nlohmann ToNlohmann(const JsonValue& value)
{
    switch (value.GetKind()) {
    case JsonValue::Kind::Null:
        return nullptr;
    case JsonValue::Kind::Bool:
        return value.AsBool();
    case JsonValue::Kind::Int:
        return value.AsInt64();
    case JsonValue::Kind::UInt:
        return value.AsUInt64();
    case JsonValue::Kind::Double:
        // The library would write such numbers as null; throwing keeps the value from being lost
        // silently.
        if (!std::isfinite(value.AsDouble()))
            throw JsonError("NaN and infinities cannot be written as JSON");
        return value.AsDouble();
    case JsonValue::Kind::String:
        return value.AsString();
    case JsonValue::Kind::Array: {
        Nlohmann array = Nlohmann::array();
        for (const JsonValue& item : value.AsArray())
            array.push_back(ToNlohmann(item));
        return array;
    }
    case JsonValue::Kind::Object: {
        // The ordered variant keeps members in insertion order, so the output follows the order of
        // the JsonObject.
        Nlohmann object = Nlohmann::object();
        for (const auto& [key, member] : value.AsObject())
            object[key] = ToNlohmann(member);
        return object;
    }
    }
    return nullptr;
}

} // namespace

JsonValue Json::Parse(std::string_view text)
{
    Builder builder;
    // The whole text must be one JSON value: empty input and trailing characters after the value
    // both fail. A partly built tree is discarded with the builder.
    if (!Nlohmann::sax_parse(text.begin(), text.end(), &builder))
        throw JsonError(builder.error.empty() ? "malformed JSON" : builder.error);
    return std::move(builder.root);
}

std::string Json::Print(const JsonValue& value)
{
    try {
        // Without arguments dump writes compact text on one line, and it throws on invalid UTF-8
        // instead of replacing the bytes.
        return ToNlohmann(value).dump();
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what()); // text that is not UTF-8
    }
}

} // namespace zb
