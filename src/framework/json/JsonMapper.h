#pragma once
/// The JSON object mapper: fills records from JSON and writes them, over each record's one field
/// list (framework/reflection/Record.h).
///
/// Reading:
/// - a record is made with its default constructor, so its defaults stand for missing keys;
/// - a key that names no field is skipped, unless the record sets `kStrict = true`;
/// - null reads as absent: the field keeps its value (an optional stays empty, a pointer null);
/// - integers are exact in 64 bits and range-checked for narrower fields; a double is accepted for
///   an integer field only when it has no fraction; an enumeration reads its number;
/// - a value of the wrong kind fails with JsonError naming the path, e.g. "runners[2].level: ...".
/// Writing: every field except those marked NotSerialized or NotWritten, in list order; empty
/// optionals and null pointers as null.
///
/// Field types: bool, integers, float, double, enumerations, std::string, records,
/// std::optional, std::shared_ptr and std::vector of these, and JsonValue/JsonObject/JsonArray
/// for parts kept as plain JSON.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "framework/json/Json.h"
#include "framework/json/JsonValue.h"
#include "framework/reflection/Record.h"

namespace zb {

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Runs `read` and puts the path part `where` before the path of a JsonError it throws.
template <class F>
void AtPath(std::string_view where, F&& read)
{
    try {
        read();
    } catch (const JsonError& e) {
        const std::string& inner = e.Path();
        const char* join = inner.empty() || inner.starts_with('[') ? "" : ".";
        throw JsonError(e.Reason(), std::string(where) + join + inner);
    }
}

template <class T>
void Read(const JsonValue& json, T& out);
template <class T>
JsonValue Write(const T& value);

template <class T>
T ReadInteger(const JsonValue& json)
{
    if constexpr (std::is_same_v<T, uint64_t>) {
        return json.AsUInt64();
    } else {
        const int64_t value = json.AsInt64();
        if (!std::in_range<T>(value))
            throw JsonError(fmt::format("{} does not fit the field", value));
        return T(value);
    }
}

template <Record T>
void ReadRecord(const JsonValue& json, T& out)
{
    const JsonObject& object = json.AsObject();
    auto readField = [&](const char* name, auto member, FieldMark marks = FieldMark::None) {
        if (HasMark(marks, FieldMark::NotSerialized))
            return;
        if (const JsonValue* value = object.Find(name))
            AtPath(name, [&] { Read(*value, out.*member); });
    };
    VisitFields<T>(readField);
    if constexpr (IsStrictRecord<T>()) {
        for (const auto& [key, value] : object) {
            bool known = false;
            auto match = [&](const char* name, auto, FieldMark marks = FieldMark::None) {
                known = known || (key == name && !HasMark(marks, FieldMark::NotSerialized));
            };
            VisitFields<T>(match);
            if (!known)
                throw JsonError(fmt::format("unknown key \"{}\" in {}", key, T::kTypeName));
        }
    }
}

template <class T>
void Read(const JsonValue& json, T& out)
{
    if (json.IsNull())
        return; // absent
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = json;
    } else if constexpr (std::is_same_v<T, JsonObject>) {
        out = json.AsObject();
    } else if constexpr (std::is_same_v<T, JsonArray>) {
        out = json.AsArray();
    } else if constexpr (std::is_same_v<T, bool>) {
        out = json.AsBool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = json.AsString();
    } else if constexpr (std::is_enum_v<T>) {
        out = T(ReadInteger<std::underlying_type_t<T>>(json));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json);
    } else if constexpr (std::is_same_v<T, float>) {
        const double value = json.AsDouble();
        if (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max())
            throw JsonError(fmt::format("{} does not fit a float", value));
        out = float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out = json.AsDouble();
    } else if constexpr (IsOptional<T>::value) {
        Read(json, out.emplace());
    } else if constexpr (IsSharedPtr<T>::value) {
        auto made = std::make_shared<typename T::element_type>();
        Read(json, *made);
        out = std::move(made);
    } else if constexpr (IsVector<T>::value) {
        const JsonArray& items = json.AsArray();
        T result(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            AtPath(fmt::format("[{}]", i), [&] { Read(items[i], result[i]); });
        out = std::move(result);
    } else {
        static_assert(Record<T>, "the JSON mapper does not know this field type");
        ReadRecord(json, out);
    }
}

template <Record T>
JsonValue WriteRecord(const T& value)
{
    JsonObject object;
    auto writeField = [&](const char* name, auto member, FieldMark marks = FieldMark::None) {
        if (!HasMark(marks, FieldMark::NotSerialized | FieldMark::NotWritten))
            object.Set(name, Write(value.*member));
    };
    VisitFields<T>(writeField);
    return object;
}

template <class T>
JsonValue Write(const T& value)
{
    if constexpr (std::is_same_v<T, JsonValue> || std::is_same_v<T, JsonObject> || std::is_same_v<T, JsonArray> ||
                  std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Write(std::underlying_type_t<T>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        return JsonValue(uint64_t(value));
    } else if constexpr (std::is_integral_v<T>) {
        return JsonValue(int64_t(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return JsonValue(double(value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value) : JsonValue();
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? Write(*value) : JsonValue();
    } else if constexpr (IsVector<T>::value) {
        JsonArray items;
        items.reserve(value.size());
        for (const auto& item : value)
            items.push_back(Write(item));
        return items;
    } else {
        static_assert(Record<T>, "the JSON mapper does not know this field type");
        return WriteRecord(value);
    }
}

} // namespace json_detail

/// Fills `out` from a parsed value (see the contract above).
template <class T>
void FromJson(const JsonValue& json, T& out)
{
    json_detail::Read(json, out);
}

template <class T>
JsonValue ToJson(const T& value)
{
    return json_detail::Write(value);
}

/// Parses `text` and reads a new T from it; throws JsonError.
template <class T>
T ReadJson(std::string_view text)
{
    T out{};
    FromJson(Json::Parse(text), out);
    return out;
}

template <class T>
std::string WriteJson(const T& value)
{
    return Json::Print(ToJson(value));
}

} // namespace zb
