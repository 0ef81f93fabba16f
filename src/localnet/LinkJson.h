#pragma once
/// The two JSON facilities of the link's serializer.
///
/// The plain codec writes texts, numbers, booleans, absent values, lists and maps (records inside
/// them as objects, byte arrays as arrays of numbers) and reads JSON back as plain Values: maps,
/// lists, Int64 for a number without a fraction, Double otherwise, texts, booleans and null. It
/// ignores what type the caller expects.
///
/// The object writer makes one JSON object of a registered record's fields, in their order,
/// leaving out those marked NotSerialized; the reader makes a new record of a given type from such
/// text, converting each known key to its field's declared type (a byte array from an array of
/// numbers, nested records and engine values from objects). Unknown keys are skipped; a value that
/// does not fit its field throws JsonError. Nesting is bounded by the JSON reader.
#include <string>
#include <string_view>

#include "framework/json/JsonValue.h"
#include "framework/reflection/TypeInfo.h"

namespace zb::LinkJson {

std::string WritePlain(const Value& value);
Value ReadPlain(std::string_view text);

std::string WriteObject(const Reflected& object);
/// Throws JsonError for text that is no object or does not fit, std::invalid_argument for a type
/// that cannot be made.
std::shared_ptr<Reflected> ReadObject(std::string_view text, const TypeInfo& type);

} // namespace zb::LinkJson
