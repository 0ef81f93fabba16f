/*
 * Writes types, values and blocks of code as C# source text and finds the type that two branches
 * share. ToSourceString is the centre: it picks a form by the value's kind, escapes strings with
 * EscapeString, names types with TypeToDisplayString and falls back to ValueText where it has no
 * source form of its own. ValueText gives the printed form instead, so a true value is "True"
 * there but "true" in source.
 */
#include "interpreter/SharedNodeFunctions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "framework/reflection/InvariantNumber.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/ValueConversion.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"

namespace zb::interpreter::SharedNodeFunctions {
namespace {

struct DisplayName {
    const char* name;
    const char* display;
};
// A key must equal the whole name: "System.Object" becomes "object", while a bare "Object" or
// "System.Int32" has no entry and stays.
constexpr DisplayName kDisplayNames[] = {
    {"Int32", "int"},     {"String", "string"}, {"Boolean", "bool"}, {"Single", "float"},
    {"Double", "double"}, {"Int64", "long"},    {"Int16", "short"},  {"UInt32", "uint"},
    {"UInt64", "ulong"},  {"UInt16", "ushort"}, {"Void", "void"},    {"System.Object", "object"},
};

/// The characters that mark a double's text as a real number already.
const std::string& _floatChars()
{
    static const std::string chars = ".eE";
    return chars;
}

// A null type, meaning that nothing is known, counts as void too, so callers need no null test of
// their own.
bool IsVoid(Type t)
{
    return !t || t == InterpreterTypes::Get().voidType;
}

std::string Hex4(unsigned code)
{
    return fmt::format("\\u{:04x}", code);
}

/// The float fields of a registered record by name; 0 for one it lacks.
float FloatField(const Reflected& object, const TypeInfo& type, const char* name)
{
    for (const FieldInfo& field : type.fields)
        if (field.name == name && field.get) {
            const Value v = field.get(object);
            // A field that holds anything but a float also reads as 0; nothing is converted.
            return v.Is<float>() ? v.As<float>() : 0.0f;
        }
    return 0.0f;
}

/// The engine's vectors, rotations and colours, which reach scripts as records of the engine's
/// unit, written as the expressions that make them; nothing for any other object.
std::optional<std::string> EngineValueSource(const Reflected& object)
{
    const TypeInfo& type = object.GetTypeInfo();
    // The unit is tested before the names, so a type of another unit that happens to be called
    // Vector3 is not written as an engine constructor.
    if (!type.unit || type.unit->name != TypeRegistry::kEngineUnit)
        return std::nullopt;
    // Going through ToSourceString gives each component its float suffix and the named forms for
    // NaN and infinity.
    auto f = [&](const char* name) { return ToSourceString(Value(FloatField(object, type, name))); };
    if (type.name == "Vector2")
        return "new Vector2(" + f("x") + "," + f("y") + ")";
    if (type.name == "Vector3")
        return "new Vector3(" + f("x") + "," + f("y") + "," + f("z") + ")";
    if (type.name == "Vector4")
        return "new Vector4(" + f("x") + "," + f("y") + "," + f("z") + "," + f("w") + ")";
    if (type.name == "Color") {
        const float a = FloatField(object, type, "a");
        return "new Color(" + f("r") + "," + f("g") + "," + f("b") + (a != 0 ? "," + f("a") : "") + ")";
    }
    if (type.name == "Quaternion") {
        // A rotation is written as angle and axis, worked out in double. For (0, 0.7071, 0,
        // 0.7071) the length is 1, the angle 2 * acos(0.7071) = 90 degrees, s is 0.7071, and the
        // axis comes out as (0, 1, 0).
        const double x = FloatField(object, type, "x"), y = FloatField(object, type, "y"),
                     z = FloatField(object, type, "z"), w = FloatField(object, type, "w");
        const double length = std::sqrt(x * x + y * y + z * z + w * w);
        // Rounding can push the quotient just past 1, where acos would give NaN, hence the clamp.
        // A quaternion of length 0 is taken as no rotation instead of dividing by zero.
        const double nw = length > 0 ? std::clamp(w / length, -1.0, 1.0) : 1.0;
        const double angle = 2 * std::acos(nw) * 180 / 3.14159265358979323846;
        // This is the sine of half the angle, scaled by the length, so dividing x, y and z by it
        // yields a unit axis even when the quaternion is not normalized.
        const double s = std::sqrt(1 - nw * nw) * length;
        // Near angle 0 the axis is undefined and the division would blow up; the axis (1, 0, 0)
        // stands in for it.
        const auto axis = [&](double c, double identity) { return s < 1e-6 ? identity : c / s; };
        auto text = [](double v) { return ToSourceString(Value(float(v))); };
        return "Quaternion.AngleAxis(" + text(angle) + ", new Vector3(" + text(axis(x, 1)) + "," + text(axis(y, 0)) +
               "," + text(axis(z, 0)) + "))";
    }
    return std::nullopt;
}

} // namespace

// An unknown or void side gives way to the other. If one type can hold the other, the wider one is
// the result without any walk up the bases; when both directions hold, it is a.
Type CombineTypes(Type a, Type b)
{
    const auto& types = InterpreterTypes::Get();
    if (IsVoid(a))
        return b ? b : types.voidType;
    if (IsVoid(b))
        return a;
    if (a->IsAssignableFrom(b))
        return a;
    if (b->IsAssignableFrom(a))
        return b;
    std::set<Type> reached;
    while (a != types.object && b != types.object) {
        // A type without a base steps to object, so the loop ends for such types too and never
        // follows a null base.
        a = a->base ? a->base : types.object;
        if (a != types.object && !reached.insert(a).second)
            return a;
        if (a == types.object)
            break;
        b = b->base ? b->base : types.object;
        if (b != types.object && !reached.insert(b).second)
            return b;
    }
    return types.object;
}

std::string CleanupTypeNameForDisplay(const StringSlice& name)
{
    for (auto& entry : kDisplayNames)
        if (name.Equals(std::string_view(entry.name)))
            return entry.display;
    // Array names are handled from the outside in: "Int32[][]" strips to "Int32[]", then to
    // "Int32", and comes back as "int[][]".
    if (name.EndsWith(std::string_view("[]"))) {
        StringSlice inner = name.Substring(0, name.Length() - 2);
        std::string cleaned = CleanupTypeNameForDisplay(inner);
        // An element name that did not change means there is no keyword for it, so the original
        // name is returned whole below.
        if (cleaned != inner.ToStringDirect())
            return cleaned + "[]";
    }
    return name.ToStringDirect();
}

std::string TypeToDisplayString(Type type)
{
    if (!type)
        return "null";
    return CleanupTypeNameForDisplay(StringSlice(ReflectionUtil::GetTypeName(*type)));
}

std::string TypesToDisplayString(const std::vector<Type>& types)
{
    std::string text;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i)
            text += ", ";
        text += TypeToDisplayString(types[i]);
    }
    return text;
}

std::string EscapeString(const std::string& s)
{
    bool plain = true;
    for (unsigned char c : s)
        if (c < 32 || c > 126)
            plain = false;
    // Text made only of bytes 32 to 126 is returned as it is; this includes the empty string.
    if (plain)
        return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 32 || c == 127) {
            out += Hex4(c);
        } else if (c < 128) {
            out += char(c);
        } else {
            // one UTF-8 sequence: its code point as one or two UTF-16 escapes
            unsigned code = c;
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0xFF;
            // Advancing i here consumes the continuation bytes, so the outer loop does not escape
            // them again. A sequence cut off by the end of the text stops there with the bits read
            // so far.
            for (int k = 0; k < extra && i + 1 < s.size(); ++k)
                code = (code << 6) | ((unsigned char)s[++i] & 0x3F);
            // UTF-16 needs a surrogate pair from 0x10000 on: 0x1F600 leaves 0xF600, whose upper
            // bits give D83D and whose lower ten bits give DE00.
            if (code >= 0x10000) {
                code -= 0x10000;
                out += Hex4(0xD800 + (code >> 10)) + Hex4(0xDC00 + (code & 0x3FF));
            } else {
                out += Hex4(code);
            }
        }
    }
    return out;
}

std::string Indent(const std::string& text)
{
    std::string t = text;
    // Trimming comes first, since a final newline would otherwise add a last line of blanks. The
    // cast matters because isspace is undefined for negative char values.
    while (!t.empty() && std::isspace((unsigned char)t.back()))
        t.pop_back();
    // Even an empty text yields the four blanks, which is also what a null node gives. Empty lines
    // inside the text are indented as well.
    std::string out = "    ";
    for (char c : t) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out;
}

std::string Indent(const Node* node)
{
    return Indent(node ? node->ToString() : std::string());
}

std::string ShortName(Type type)
{
    return type ? type->name : "null";
}

std::string FullName(Type type)
{
    return type ? type->FullName() : "null";
}

std::string ValueText(const Value& value)
{
    switch (value.Kind()) {
    case ValueKind::Null:
        return "";
    case ValueKind::Bool:
        return value.As<bool>() ? "True" : "False";
    case ValueKind::Float:
        return InvariantNumber::RoundTrip(value.As<float>());
    case ValueKind::Double:
        return InvariantNumber::RoundTrip(value.As<double>());
    case ValueKind::Object:
        // Script exceptions are tested first, so they print as full type name, colon and message
        // instead of the type name alone.
        if (auto* e = dynamic_cast<const ScriptException*>(value.Object().get()))
            return e->GetTypeInfo().FullName() + ": " + e->Message();
        if (Type t = TypeFromValue(value))
            return t->FullName();
        return value.Object() ? value.Object()->GetTypeInfo().FullName() : "";
    default: {
        // The remaining kinds are cast to the string type; a cast that yields no string prints as
        // empty.
        Value text = ReflectionUtil::CastToType(value, InterpreterTypes::Get().stringType);
        return text.String() ? *text.String() : "";
    }
    }
}

std::string ToSourceString(const Value& value)
{
    switch (value.Kind()) {
    case ValueKind::Null:
        return "null";
    case ValueKind::NoValue:
        return "DBNull.Value";
    case ValueKind::Enum: {
        const EnumValue& e = value.As<EnumValue>();
        // A value with a named member is written as Type.Member. One without a name, say 5 or -3,
        // becomes a cast such as (Type)5 or (Type)-3, because a number cannot follow the dot.
        const EnumMember* member = e.type->FindEnumValue(e.value);
        std::string text = member ? member->name : std::to_string(e.value);
        if (!text.empty() && (std::isdigit((unsigned char)text[0]) || text[0] == '-'))
            return "(" + e.type->name + ")" + text;
        return e.type->name + "." + text;
    }
    case ValueKind::Bool:
        return value.As<bool>() ? "true" : "false";
    case ValueKind::Char: {
        char16_t c = value.As<char16_t>();
        // Only codes below 128 fit into a single char unchanged; others are turned into text by
        // ValueText.
        return c < 128 ? std::string("'") + char(c) + "'" : "'" + ValueText(value) + "'";
    }
    case ValueKind::Int8:
        // C# has no literal suffix for the 8 and 16 bit integers, so a cast keeps their type; the
        // wider ones below use suffixes, except int, which needs none.
        return "(sbyte)" + std::to_string(value.As<int8_t>());
    case ValueKind::UInt8:
        return "(byte)" + std::to_string(value.As<uint8_t>());
    case ValueKind::Int16:
        return "(short)" + std::to_string(value.As<int16_t>());
    case ValueKind::UInt16:
        return "(ushort)" + std::to_string(value.As<uint16_t>());
    case ValueKind::Int32:
        return std::to_string(value.As<int32_t>());
    case ValueKind::UInt32:
        return std::to_string(value.As<uint32_t>()) + "u";
    case ValueKind::Int64:
        return std::to_string(value.As<int64_t>()) + "L";
    case ValueKind::UInt64:
        return std::to_string(value.As<uint64_t>()) + "uL";
    case ValueKind::Float: {
        float f = value.As<float>();
        if (std::isnan(f))
            return "float.NaN";
        if (std::isinf(f))
            return f > 0 ? "float.PositiveInfinity" : "float.NegativeInfinity";
        return InvariantNumber::RoundTrip(f) + "f";
    }
    case ValueKind::Double: {
        double d = value.As<double>();
        if (std::isnan(d))
            return "double.NaN";
        if (std::isinf(d))
            return d > 0 ? "double.PositiveInfinity" : "double.NegativeInfinity";
        std::string text = InvariantNumber::RoundTrip(d);
        // A text such as "2" would read as an int in C#, so it becomes "2.0"; "1.5" and "1E+20"
        // already read as doubles.
        if (text.find_first_of(_floatChars()) == std::string::npos)
            text += ".0";
        return text;
    }
    case ValueKind::Decimal:
        return value.As<Decimal>().ToString() + "m";
    case ValueKind::DateTime: {
        const DateTime& d = value.As<DateTime>();
        // Dividing by the ticks of a millisecond counts whole milliseconds, and the remainder by
        // 1000 keeps those within the current second. Finer ticks are dropped.
        int ms = int(d.Ticks() / (DateTime::kTicksPerSecond / 1000) % 1000);
        return fmt::format("new DateTime({},{},{},{},{},{},{},DateTimeKind.Unspecified)", d.Year(), d.Month(), d.Day(),
                           d.Hour(), d.Minute(), d.Second(), ms);
    }
    case ValueKind::String:
        return "\"" + EscapeString(value.As<std::string>()) + "\"";
    case ValueKind::Object: {
        // Values that stand for a type are caught first and written with typeof, before the object
        // is looked at as an exception or engine record.
        if (Type t = TypeFromValue(value))
            return "typeof(" + TypeToDisplayString(t) + ")";
        if (auto* e = dynamic_cast<const ScriptException*>(value.Object().get())) {
            std::string text = "new " + e->GetTypeInfo().name + "(\"" + e->Message();
            // An inner exception is written by a recursive call as the second constructor
            // argument, so a chain nests to its full depth.
            if (e->Inner())
                return text + "\", " + ToSourceString(Value(std::shared_ptr<Reflected>(e->Inner()))) + ")";
            return text + "\")";
        }
        if (value.Object())
            if (auto engine = EngineValueSource(*value.Object()))
                return *engine;
        return ValueText(value);
    }
    default:
        return ValueText(value);
    }
}

} // namespace zb::interpreter::SharedNodeFunctions
