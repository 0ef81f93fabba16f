/*
 * Converts values to JSON text and back, in a plain and a typed form. Writing is one recursion:
 * ToJson visits the value's alternative and descends into lists, maps and record fields. Reading
 * is two: FromJsonPlain takes its shapes from the JSON alone, while FromJsonTyped follows a
 * TypeInfo and switches to the plain reader where the declared type is the general object type.
 * Nothing is kept between calls, and errors leave as exceptions, so one bad element fails the
 * whole conversion.
 */
#include "localnet/LinkJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/json/Json.h"
#include "framework/reflection/AttributeUtil.h"
#include "framework/reflection/TypeRegistry.h"
#include "localnet/LinkValues.h"

namespace zb::LinkJson {
namespace {

// Declared ahead because records are written field by field through it, and it comes back to
// ObjectToJson for a nested record.
JsonValue ToJson(const Value& value);

/// A float printed as its shortest text, so that 0.1f is written 0.1 and not 0.10000000149.
double FloatAsDouble(float f)
{
    if (!std::isfinite(f))
        return double(f); // the printer refuses it
    // The shortest text of a float fits easily, as in "-1.1754944e-38". to_chars writes no
    // terminator, which strtod needs, hence the std::string made from the range.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    return ec == std::errc() ? std::strtod(std::string(text, end).c_str(), nullptr) : double(f);
}

// Writes one UTF-16 unit as UTF-8 text. For example 0xE9 takes the second branch: 0xC0 | 3 and
// 0x80 | 0x29 give the bytes C3 A9. 0x20AC takes the third and gives E2 82 AC.
JsonValue Utf16ToJson(char16_t c)
{
    std::string s;
    const auto u = uint32_t(c);
    if (u < 0x80) {
        s += char(u);
    } else if (u < 0x800) {
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
    } else {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
    }
    return JsonValue(std::move(s));
}

// Writes the bytes as numbers, so 01 FF becomes [1,255]. A missing buffer becomes null and an
// empty one [], and BytesFromJson keeps the two apart.
JsonValue BytesToJson(const ByteArray& bytes)
{
    JsonArray array;
    if (!bytes.GetBytes())
        return JsonValue();
    array.reserve(bytes.GetBytes()->size());
    for (uint8_t b : *bytes.GetBytes())
        array.emplace_back(int64_t(b));
    return JsonValue(std::move(array));
}

JsonValue ObjectToJson(const Reflected& object)
{
    // A byte array is tested for first, since otherwise it would be written as an object of its
    // registered fields.
    if (auto* bytes = dynamic_cast<const ByteArray*>(&object))
        return BytesToJson(*bytes);
    JsonObject out;
    // Fields marked NotSerialized are left out here and ignored again in RecordFromJson, so such a
    // field is neither sent nor settable by the peer's text.
    for (const FieldInfo* f : object.GetTypeInfo().AllFields())
        if (!HasMark(f->marks, FieldMark::NotSerialized))
            out.Set(f->name, ToJson(f->get(object)));
    return JsonValue(std::move(out));
}

// Has an answer for each alternative a Value can hold. An absent value and NoValue both become
// null, so the difference between them is lost in the text.
struct ToJsonVisitor {
    JsonValue operator()(std::monostate) const { return {}; }
    JsonValue operator()(NoValue) const { return {}; }
    JsonValue operator()(bool b) const { return JsonValue(b); }
    JsonValue operator()(char16_t c) const { return Utf16ToJson(c); }
    // Kept apart from the integer template, whose cast to int64_t would turn 18446744073709551615
    // into -1.
    JsonValue operator()(uint64_t v) const { return JsonValue(v); }
    JsonValue operator()(float f) const { return JsonValue(FloatAsDouble(f)); }
    JsonValue operator()(double d) const { return JsonValue(d); }
    JsonValue operator()(const Decimal& d) const { return JsonValue(d.ToDouble()); }
    JsonValue operator()(const DateTime& d) const { return JsonValue(d.ToString()); }
    JsonValue operator()(const std::string& s) const { return JsonValue(s); }
    // Only the number is written; the enum's type has to come from the field's declared type when
    // reading.
    JsonValue operator()(const EnumValue& e) const { return JsonValue(e.value); }
    JsonValue operator()(const std::shared_ptr<ValueList>& list) const
    {
        JsonArray out;
        out.reserve(list->size());
        for (const Value& v : *list)
            out.push_back(ToJson(v));
        return JsonValue(std::move(out));
    }
    JsonValue operator()(const std::shared_ptr<ValueMap>& map) const
    {
        JsonObject out;
        for (const auto& [k, v] : *map)
            out.Set(k, ToJson(v));
        return JsonValue(std::move(out));
    }
    JsonValue operator()(const std::shared_ptr<Reflected>& object) const
    {
        return object ? ObjectToJson(*object) : JsonValue();
    }
    JsonValue operator()(const std::shared_ptr<DelegateValue>&) const
    {
        // Throwing gives up the whole text, even if the function sits deep inside a list or a
        // record.
        throw JsonError("a function cannot be written as JSON");
    }
    // Takes the integer types without an overload of their own. bool and char16_t are integral as
    // well, but a non-template exact match wins, so they do not end up here as numbers.
    template <class I>
        requires std::is_integral_v<I>
    JsonValue operator()(I v) const
    {
        return JsonValue(int64_t(v));
    }
};

JsonValue ToJson(const Value& value)
{
    return std::visit(ToJsonVisitor{}, value.Raw());
}

Value FromJsonPlain(const JsonValue& json)
{
    switch (json.GetKind()) {
    case JsonValue::Kind::Null:
        return Value();
    case JsonValue::Kind::Bool:
        return Value(json.AsBool());
    case JsonValue::Kind::Int:
        return Value(json.AsInt64());
    case JsonValue::Kind::UInt:
        return Value(json.AsUInt64());
    case JsonValue::Kind::Double:
        return Value(json.AsDouble());
    case JsonValue::Kind::String:
        return Value(json.AsString());
    case JsonValue::Kind::Array: {
        ValueList list;
        list.reserve(json.AsArray().size());
        for (const JsonValue& e : json.AsArray())
            list.push_back(FromJsonPlain(e));
        return Value(std::move(list));
    }
    case JsonValue::Kind::Object: {
        ValueMap map;
        for (const auto& [k, v] : json.AsObject())
            map.Set(k, FromJsonPlain(v));
        return Value(std::move(map));
    }
    }
    // A kind without a case above reads as null.
    return Value();
}

// Declared ahead because arrays, dictionaries and records read their elements through it, and it
// dispatches back to them.
Value FromJsonTyped(const JsonValue& json, const TypeInfo& type);

/// A whole number of the field's width, or a JsonError.
template <class I>
Value Integer(const JsonValue& json)
{
    if (!json.IsNumber())
        throw JsonError("expected a number");
    if (json.GetKind() == JsonValue::Kind::Double) {
        const double d = json.AsDouble();
        // A double is accepted when it has no fraction: 3.0 reads as 3, while 3.5 is refused, and
        // so is 300.0 for a byte. NaN differs from itself and so fails the first test.
        if (std::trunc(d) != d || d < double(std::numeric_limits<I>::min()) ||
            d > double(std::numeric_limits<I>::max()))
            throw JsonError("expected a whole number in range");
        return Value(I(d));
    }
    if (json.GetKind() == JsonValue::Kind::UInt) {
        const uint64_t u = json.AsUInt64();
        // Compared as uint64_t before the cast, which would otherwise wrap: 256 would become 0 in
        // a byte.
        if (u > uint64_t(std::numeric_limits<I>::max()))
            throw JsonError("number out of range");
        return Value(I(u));
    }
    const int64_t i = json.AsInt64();
    if constexpr (std::is_unsigned_v<I>) {
        // The sign is tested before the cast, because -1 as uint64_t is the largest value and
        // would pass the upper limit of a 64-bit field.
        if (i < 0 || uint64_t(i) > uint64_t(std::numeric_limits<I>::max()))
            throw JsonError("number out of range");
    } else if (i < int64_t(std::numeric_limits<I>::min()) || i > int64_t(std::numeric_limits<I>::max())) {
        throw JsonError("number out of range");
    }
    return Value(I(i));
}

Value BytesFromJson(const JsonValue& json)
{
    if (json.IsNull())
        return Value();
    if (!json.IsArray())
        throw JsonError("expected an array of bytes");
    auto bytes = std::make_shared<Bytes>();
    bytes->reserve(json.AsArray().size());
    // Each element goes through the range check, so a 256 or a -1 fails the whole array and is not
    // cut down to eight bits.
    for (const JsonValue& e : json.AsArray())
        bytes->push_back(Integer<uint8_t>(e).As<uint8_t>());
    return ByteArray::Make(std::move(bytes));
}

Value ArrayFromJson(const JsonValue& json, const TypeInfo& type)
{
    // A byte array becomes a ByteArray and not a list, matching what BytesToJson writes. The kind
    // is tested along with the code, so only the primitive byte takes this path.
    if (type.element && type.element->code == TypeCode::Byte && type.element->kind == TypeKind::Primitive)
        return BytesFromJson(json);
    if (json.IsNull())
        return Value();
    if (!json.IsArray())
        throw JsonError("expected an array");
    ValueList list;
    for (const JsonValue& e : json.AsArray())
        list.push_back(FromJsonTyped(e, *type.element));
    return Value(std::move(list));
}

Value DictionaryFromJson(const JsonValue& json, const TypeInfo& type)
{
    if (json.IsNull())
        return Value();
    if (!json.IsObject())
        throw JsonError("expected an object");
    // The second generic argument is the value type; without exactly two arguments the values are
    // read plainly. The key type is not consulted, so keys stay texts.
    const TypeInfo* valueType = type.genericArguments.size() == 2 ? type.genericArguments[1] : nullptr;
    ValueMap map;
    for (const auto& [k, v] : json.AsObject())
        map.Set(k, valueType ? FromJsonTyped(v, *valueType) : FromJsonPlain(v));
    return Value(std::move(map));
}

// Makes a fresh record and sets the fields that the text names. Unknown keys are skipped and
// fields that are not named keep what the constructor gave them, so two peers may differ in their
// fields and still understand each other.
std::shared_ptr<Reflected> RecordFromJson(const JsonValue& json, const TypeInfo& type)
{
    if (!type.construct)
        throw std::invalid_argument("the type " + type.FullName() + " cannot be made");
    if (!json.IsObject())
        throw JsonError("expected an object");
    std::shared_ptr<Reflected> object = type.construct();
    for (const auto& [key, v] : json.AsObject()) {
        const FieldInfo* f = type.FindField(key);
        if (!f || HasMark(f->marks, FieldMark::NotSerialized))
            continue;
        Value typed = FromJsonTyped(v, *f->type);
        if (typed.IsNull() && f->type->IsValueType())
            continue; // null reads as absent: the field keeps its default
        // The setter has the last word on the type. The throw drops the half-filled record, so a
        // caller never receives one.
        if (!f->set(*object, typed))
            throw JsonError("the value does not fit the field", key);
    }
    return object;
}

Value PrimitiveFromJson(const JsonValue& json, const TypeInfo& type)
{
    switch (type.code) {
    case TypeCode::Boolean:
        if (!json.IsBool())
            throw JsonError("expected a boolean");
        return Value(json.AsBool());
    case TypeCode::Char: {
        // A text of one byte is the character itself, "A" giving 65; a number is taken as the
        // character's code.
        if (json.IsString() && json.AsString().size() == 1)
            return Value(char16_t(uint8_t(json.AsString()[0])));
        return Value(char16_t(Integer<uint16_t>(json).As<uint16_t>()));
    }
    case TypeCode::SByte:
        return Integer<int8_t>(json);
    case TypeCode::Byte:
        return Integer<uint8_t>(json);
    case TypeCode::Int16:
        return Integer<int16_t>(json);
    case TypeCode::UInt16:
        return Integer<uint16_t>(json);
    case TypeCode::Int32:
        return Integer<int32_t>(json);
    case TypeCode::UInt32:
        return Integer<uint32_t>(json);
    case TypeCode::Int64:
        return Integer<int64_t>(json);
    case TypeCode::UInt64:
        return Integer<uint64_t>(json);
    case TypeCode::Single:
        if (!json.IsNumber())
            throw JsonError("expected a number");
        // Narrowing undoes FloatAsDouble: 0.1f was written as 0.1, and the double nearest to 0.1
        // narrows to the same float.
        return Value(float(json.AsDouble()));
    case TypeCode::Double:
        if (!json.IsNumber())
            throw JsonError("expected a number");
        return Value(json.AsDouble());
    case TypeCode::String:
        // A text may be absent, so null is an answer here and not an error.
        if (json.IsNull())
            return Value();
        if (!json.IsString())
            throw JsonError("expected a text");
        return Value(json.AsString());
    default:
        throw JsonError("cannot read a " + type.FullName());
    }
}

// Chooses the reader by the declared type, and the order counts: the general object type and enums
// are settled before the primitive test, and what is left at the end is taken for a record.
Value FromJsonTyped(const JsonValue& json, const TypeInfo& type)
{
    if (&type == &TypeRegistry::Get().ObjectType())
        return FromJsonPlain(json);
    // Any whole number in the 64-bit range is accepted; it is not compared with the enum's named
    // members.
    if (type.IsEnum())
        return Value(EnumValue{&type, Integer<int64_t>(json).As<int64_t>()});
    if (type.kind == TypeKind::Primitive || type.code == TypeCode::String)
        return PrimitiveFromJson(json, type);
    if (type.IsArray())
        return ArrayFromJson(json, type);
    if (AttributeUtil::IsDictionary(&type))
        return DictionaryFromJson(json, type);
    // Null has to be caught before RecordFromJson, which accepts nothing but an object.
    if (json.IsNull())
        return Value();
    return Value(RecordFromJson(json, type));
}

} // namespace

std::string WritePlain(const Value& value)
{
    return Json::Print(ToJson(value));
}

Value ReadPlain(std::string_view text)
{
    return FromJsonPlain(Json::Parse(text));
}

// Starts at ObjectToJson, so the type's name is not in the text and the reader has to bring the
// type.
std::string WriteObject(const Reflected& object)
{
    return Json::Print(ObjectToJson(object));
}

// The outermost text must be an object: "null" throws here, while a null in a nested record field
// reads as an absent value.
std::shared_ptr<Reflected> ReadObject(std::string_view text, const TypeInfo& type)
{
    return RecordFromJson(Json::Parse(text), type);
}

} // namespace zb::LinkJson
