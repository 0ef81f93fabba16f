/*
 * Converts dynamically typed values to registered types and answers, from types alone, whether a
 * conversion is possible. ConvertToType is the centre: it accepts assignable values as they are,
 * prepares numbers, then tries enumerations, delegates, primitive kinds and at last conversion
 * operators. The helpers signal failure by throwing, which ConvertToType turns into a false result
 * and a no-value marker. CastToType builds on it and puts a default in the marker's place.
 * CanInvokeCastType holds the widening table that the operator search and CanConvertToType share.
 */
#include "framework/reflection/ValueConversion.h"

#include <cmath>
#include <stdexcept>

#include "framework/reflection/DelegateFactory.h"
#include "framework/reflection/InvariantNumber.h"
#include "framework/reflection/TypeRegistry.h"

namespace zb::ReflectionUtil {
namespace {

struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const char* why)
{
    throw ConversionError(why);
}

/// A Char as UTF-8; a lone surrogate, which is no character, becomes U+FFFD.
std::string CharText(char16_t c)
{
    // A Char never exceeds 0xFFFF, so three bytes are enough. U+00E9, for example, takes the
    // middle branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    const uint32_t cp = c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c;
    std::string text;
    if (cp < 0x80) {
        text += char(cp);
    } else if (cp < 0x800) {
        text += char(0xC0 | (cp >> 6));
        text += char(0x80 | (cp & 0x3F));
    } else {
        text += char(0xE0 | (cp >> 12));
        text += char(0x80 | ((cp >> 6) & 0x3F));
        text += char(0x80 | (cp & 0x3F));
    }
    return text;
}

/// The Char of a UTF-8 text of exactly one character that fits one; nothing otherwise.
std::optional<char16_t> OneCharacter(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    const auto lead = (unsigned char)text[0];
    size_t length;
    uint32_t cp;
    // The first byte fixes the length and gives the top bits. Leads 0xC0 and 0xC1 are left out
    // because they could only encode characters below 0x80, which one byte holds.
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        cp = lead & 0x0F;
    } else {
        return std::nullopt; // a continuation byte, an overlong lead, or a character beyond one Char
    }
    if (text.size() != length)
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto b = (unsigned char)text[i];
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        // Adds six bits per continuation byte: C3 A9 starts with cp 3 and ends with 3 << 6 | 0x29,
        // which is 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if ((length == 3 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return char16_t(cp);
}

// The bounds are numbers of the TypeCode enumeration, so its numbering must not change without
// them.
bool IsConvertibleCode(TypeCode c)
{
    return int(c) >= 2 && int(c) <= 18;
}

/// A numeric, boolean or character value as a wide integer when it is one.
std::optional<__int128> AsInteger(const Value& v)
{
    // The 128-bit result holds negative int64 values as well as the full uint64 range, so one path
    // serves signed and unsigned sources. Floating point and decimal values give nothing here and
    // take their own paths in PrimitiveConvert.
    switch (v.Kind()) {
    case ValueKind::Bool:
        return v.As<bool>() ? 1 : 0;
    case ValueKind::Char:
        return v.As<char16_t>();
    case ValueKind::Int8:
        return v.As<int8_t>();
    case ValueKind::UInt8:
        return v.As<uint8_t>();
    case ValueKind::Int16:
        return v.As<int16_t>();
    case ValueKind::UInt16:
        return v.As<uint16_t>();
    case ValueKind::Int32:
        return v.As<int32_t>();
    case ValueKind::UInt32:
        return v.As<uint32_t>();
    case ValueKind::Int64:
        return v.As<int64_t>();
    case ValueKind::UInt64:
        return v.As<uint64_t>();
    case ValueKind::Enum:
        return v.As<EnumValue>().value;
    default:
        return std::nullopt;
    }
}

// Compares in 128 bits before narrowing, so nothing wraps: 300 for a Byte fails against the
// maximum 255, and -1 for a UInt64 against the minimum 0.
template <class T>
Value CheckedInteger(__int128 n)
{
    if (n < __int128(std::numeric_limits<T>::min()) || n > __int128(std::numeric_limits<T>::max()))
        Fail("value out of range");
    return Value(T(n));
}

Value IntegerTo(__int128 n, TypeCode to)
{
    switch (to) {
    case TypeCode::Boolean:
        return Value(n != 0);
    case TypeCode::Char:
        return CheckedInteger<char16_t>(n);
    case TypeCode::SByte:
        return CheckedInteger<int8_t>(n);
    case TypeCode::Byte:
        return CheckedInteger<uint8_t>(n);
    case TypeCode::Int16:
        return CheckedInteger<int16_t>(n);
    case TypeCode::UInt16:
        return CheckedInteger<uint16_t>(n);
    case TypeCode::Int32:
        return CheckedInteger<int32_t>(n);
    case TypeCode::UInt32:
        return CheckedInteger<uint32_t>(n);
    case TypeCode::Int64:
        return CheckedInteger<int64_t>(n);
    case TypeCode::UInt64:
        return CheckedInteger<uint64_t>(n);
    case TypeCode::Single:
        return Value(float(n));
    case TypeCode::Double:
        return Value(double(n));
    case TypeCode::Decimal:
        // Make takes a magnitude and a sign flag. Negating in 128 bits works even for the smallest
        // int64, whose magnitude an int64 cannot hold.
        if (n < 0)
            return Value(*Decimal::Make((unsigned __int128)(-n), 0, true));
        if (auto d = Decimal::Make((unsigned __int128)n, 0, false))
            return Value(*d);
        Fail("value out of range");
    case TypeCode::String:
        // Two casts are needed because a uint64 above the int64 maximum would print as a negative
        // number through long long.
        return Value(n < 0 ? fmt::format("{}", (long long)n) : fmt::format("{}", (unsigned long long)n));
    default:
        Fail("unsupported conversion");
    }
}

/// A float holds 7 significant digits: it becomes the decimal of those, as the platform converts
/// it ((decimal)0.1f is 0.1, not the 15 digits of the double that it widens to).
std::optional<Decimal> SingleToDecimal(float f)
{
    auto rounded = std::isfinite(f) ? InvariantNumber::ParseDouble(fmt::format("{:.6e}", f)) : std::nullopt;
    return rounded ? Decimal::FromDouble(*rounded) : std::nullopt;
}

Value FloatingTo(double d, TypeCode to, bool isSingle)
{
    switch (to) {
    case TypeCode::Single:
        return Value(float(d));
    case TypeCode::Double:
        return Value(d);
    case TypeCode::Boolean:
        return Value(d != 0);
    case TypeCode::Decimal:
        if (auto dec = isSingle ? SingleToDecimal(float(d)) : Decimal::FromDouble(d))
            return Value(*dec);
        Fail("value out of range");
    case TypeCode::String:
        return Value(isSingle ? InvariantNumber::RoundTrip(float(d)) : InvariantNumber::RoundTrip(d));
    case TypeCode::Char:
        Fail("no conversion between Char and a floating point number");
    default:
        // NaN, infinities and huge magnitudes are refused first, because casting a double that
        // __int128 cannot hold is undefined. CheckedInteger then applies the exact range of the
        // destination.
        if (!std::isfinite(d) || std::fabs(d) > 1.8e19)
            Fail("value out of range");
        return IntegerTo(__int128(std::nearbyint(d)), to); // halves to even
    }
}

std::string EnumName(const EnumValue& e)
{
    if (auto* m = e.type->FindEnumValue(e.value))
        return m->name;
    return fmt::format("{}", e.value);
}

Value StringTo(const std::string& s, TypeCode to)
{
    switch (to) {
    case TypeCode::String:
        return Value(s);
    case TypeCode::Boolean: {
        // Spaces are dropped and case is ignored, so " True " is accepted; a number such as "1" is
        // not a boolean here.
        std::string t;
        for (char c : s)
            if (c != ' ')
                t += char(std::tolower((unsigned char)c));
        if (t == "true" || t == "false")
            return Value(t == "true");
        Fail("not a boolean");
    }
    case TypeCode::Char:
        if (auto c = OneCharacter(s))
            return Value(*c);
        Fail("not one character");
    case TypeCode::Single:
    case TypeCode::Double:
        if (auto d = InvariantNumber::ParseDouble(s))
            return to == TypeCode::Single ? Value(float(*d)) : Value(*d);
        Fail("not a number");
    case TypeCode::Decimal: {
        // Commas are removed as group separators, so "1,234.5" is parsed as 1234.5 and "1,5" as
        // 15.
        std::string t;
        for (char c : s)
            if (c != ',')
                t += c;
        if (auto d = Decimal::Parse(t))
            return Value(*d);
        Fail("not a decimal");
    }
    case TypeCode::DateTime:
        if (auto d = DateTime::Parse(s))
            return Value(*d);
        Fail("not a date");
    default:
        if (auto n = InvariantNumber::ParseInteger(s); n && to != TypeCode::Boolean)
            return IntegerTo(*n, to);
        Fail("not an integer");
    }
}

/// The general conversion between convertible values.
Value PrimitiveConvert(const Value& v, const TypeInfo* dest)
{
    // The order of the tests below matters: booleans, characters and enumerations need their own
    // text rules before AsInteger, which would treat them as bare numbers and give "1" instead of
    // "True".
    TypeCode to = GetTypeCode(dest);
    const TypeInfo* source = RuntimeType(v);
    if (source == dest)
        return v;
    if (!IsConvertibleCode(to) || to == TypeCode::DBNull) {
        if (v.IsNoValue() && to == TypeCode::DBNull)
            return v;
        Fail("destination is not convertible");
    }
    if (v.IsNoValue()) {
        if (to == TypeCode::String)
            return Value(std::string());
        Fail("no value");
    }
    if (auto* s = v.String())
        return StringTo(*s, to);
    if (v.Is<DateTime>()) {
        if (to == TypeCode::String)
            return Value(v.As<DateTime>().ToString());
        Fail("a date converts only to text");
    }
    if (v.Is<bool>()) {
        if (to == TypeCode::String)
            return Value(std::string(v.As<bool>() ? "True" : "False"));
        if (to == TypeCode::Char || to == TypeCode::DateTime)
            Fail("unsupported conversion");
        return IntegerTo(v.As<bool>() ? 1 : 0, to);
    }
    if (v.Is<EnumValue>() && to == TypeCode::String)
        return Value(EnumName(v.As<EnumValue>()));
    // Text takes the character itself, so 'A' gives "A"; integer destinations fall through to
    // AsInteger and get its code, 65.
    if (v.Is<char16_t>()) {
        if (to == TypeCode::String)
            return Value(CharText(v.As<char16_t>()));
        if (to == TypeCode::Boolean || to == TypeCode::Single || to == TypeCode::Double || to == TypeCode::Decimal ||
            to == TypeCode::DateTime)
            Fail("no conversion from Char");
    }
    if (to == TypeCode::DateTime)
        Fail("no conversion to a date");
    if (to == TypeCode::Char && (v.Is<float>() || v.Is<double>() || v.Is<Decimal>()))
        Fail("no conversion to Char");
    if (auto n = AsInteger(v))
        return IntegerTo(*n, to);
    if (v.Is<float>())
        return FloatingTo(v.As<float>(), to, true);
    if (v.Is<double>())
        return FloatingTo(v.As<double>(), to, false);
    if (v.Is<Decimal>()) {
        const Decimal& d = v.As<Decimal>();
        if (to == TypeCode::String)
            return Value(d.ToString());
        if (to == TypeCode::Single || to == TypeCode::Double)
            return FloatingTo(d.ToDouble(), to, false);
        if (to == TypeCode::Boolean)
            return Value(d.Mantissa() != 0);
        // ConvertToType truncates only float and double beforehand, so a Decimal still has its
        // fraction here and RoundToInteger decides the result.
        return IntegerTo(d.RoundToInteger(), to);
    }
    Fail("unsupported conversion");
}

// Text may list several members separated by commas, each a name or a number, whose values are
// joined with OR: with A = 1 and B = 2, "A, B" gives 3. One part that is neither fails the whole
// text. Other values need an integer from AsInteger, so float, double and Decimal fail.
Value ToEnum(const Value& v, const TypeInfo* dest)
{
    if (auto* s = v.String()) {
        std::string_view text = *s;
        int64_t combined = 0;
        while (true) {
            size_t comma = text.find(',');
            std::string_view part = text.substr(0, comma);
            while (!part.empty() && part.front() == ' ')
                part.remove_prefix(1);
            while (!part.empty() && part.back() == ' ')
                part.remove_suffix(1);
            if (auto* m = dest->FindEnumMember(part))
                combined |= m->value;
            else if (auto n = InvariantNumber::ParseInteger(part))
                combined |= int64_t(*n);
            else
                Fail("not a member of the enumeration");
            if (comma == std::string_view::npos)
                break;
            text.remove_prefix(comma + 1);
        }
        return Value(EnumValue{dest, combined});
    }
    if (auto n = AsInteger(v))
        return Value(EnumValue{dest, int64_t(*n)});
    Fail("not an integer");
}

bool IsSingleOrDouble(const Value& v)
{
    return v.Is<float>() || v.Is<double>();
}

// Prepares text written like a source literal: "1.5f" becomes "1.5" and "5." becomes "5". The
// value must hold text. A point that remains matters only for an integer destination, where "3.7"
// goes through a double and ends as 3.
void StripNumberText(Value& value, const TypeInfo* dest)
{
    std::string s = *value.String();
    while (!s.empty() && (s.back() == 'f' || s.back() == 'F' || s.back() == '.'))
        s.pop_back();
    value = Value(std::move(s));
    if (value.String()->find('.') != std::string::npos && IsIntegerType(dest)) {
        auto d = InvariantNumber::ParseDouble(*value.String());
        if (!d)
            Fail("not a number");
        // ConvertToType truncates and checks the range; the recursion ends there because the value
        // is now a double and no longer text. The separate variable keeps the text in value on
        // failure, when asDouble is overwritten with the marker.
        Value asDouble(*d);
        if (!ConvertToType(asDouble, dest))
            Fail("out of range");
        value = asDouble;
    }
}

// Searches in a fixed order: implicit operators of the source type, then of the destination, then
// explicit ones in the same order. dest must not be null; a null source finds nothing.
const MethodInfo* FindOperator(const TypeInfo* source, const TypeInfo* dest, bool allowBoxing)
{
    auto pick = [&](const TypeInfo* owner, const char* name) -> const MethodInfo* {
        std::vector<MethodInfo> list;
        for (auto& m : owner->operators)
            if (m.name == name)
                list.push_back(m);
        const MethodInfo* found = SignatureMatchingCast(source, dest, list, allowBoxing);
        if (!found)
            return nullptr;
        // found points into the local list, which dies with this call, so the same operator is
        // looked up again in its owner and that lasting address is returned.
        for (auto& m : owner->operators)
            if (m.name == found->name && m.parameters == found->parameters && m.result == found->result)
                return &m;
        return nullptr;
    };
    if (!source)
        return nullptr;
    if (auto* m = pick(source, "op_Implicit"))
        return m;
    if (auto* m = pick(dest, "op_Implicit"))
        return m;
    if (auto* m = pick(source, "op_Explicit"))
        return m;
    return pick(dest, "op_Explicit");
}

} // namespace

TypeCode GetTypeCode(const TypeInfo* type)
{
    return type ? type->code : TypeCode::Empty;
}

// Gives null for a null value, an empty object pointer and a method description, whose delegate
// type is unset. An enumeration reports its own type, while lists and maps report one fixed
// container type whatever they hold.
const TypeInfo* RuntimeType(const Value& v)
{
    auto& r = TypeRegistry::Get();
    switch (v.Kind()) {
    case ValueKind::Null:
        return nullptr;
    case ValueKind::NoValue:
        return &r.NoValueType();
    case ValueKind::Bool:
        return &r.Primitive(TypeCode::Boolean);
    case ValueKind::Char:
        return &r.Primitive(TypeCode::Char);
    case ValueKind::Int8:
        return &r.Primitive(TypeCode::SByte);
    case ValueKind::UInt8:
        return &r.Primitive(TypeCode::Byte);
    case ValueKind::Int16:
        return &r.Primitive(TypeCode::Int16);
    case ValueKind::UInt16:
        return &r.Primitive(TypeCode::UInt16);
    case ValueKind::Int32:
        return &r.Primitive(TypeCode::Int32);
    case ValueKind::UInt32:
        return &r.Primitive(TypeCode::UInt32);
    case ValueKind::Int64:
        return &r.Primitive(TypeCode::Int64);
    case ValueKind::UInt64:
        return &r.Primitive(TypeCode::UInt64);
    case ValueKind::Float:
        return &r.Primitive(TypeCode::Single);
    case ValueKind::Double:
        return &r.Primitive(TypeCode::Double);
    case ValueKind::Decimal:
        return &r.Primitive(TypeCode::Decimal);
    case ValueKind::DateTime:
        return &r.Primitive(TypeCode::DateTime);
    case ValueKind::String:
        return &r.StringType();
    case ValueKind::Enum:
        return v.As<EnumValue>().type;
    case ValueKind::List:
        return &r.ValueListType();
    case ValueKind::Map:
        return &r.ValueMapType();
    case ValueKind::Object:
        return v.Object() ? &v.Object()->GetTypeInfo() : nullptr;
    case ValueKind::Delegate:
        return v.As<std::shared_ptr<DelegateValue>>()->type;
    }
    return nullptr;
}

// The null delegate type marks this as a description and not a callable. ConvertToType recognises
// it by that and binds the method once the destination type is known.
Value DescribeMethod(const MethodInfo* method)
{
    auto description = std::make_shared<DelegateValue>();
    description->method = method;
    return Value(std::move(description));
}

// Converts in place. On failure value holds the no-value marker, so a caller that needs the old
// value must pass a copy, as CastToType does; only a null dest returns false with value untouched.
// A Void destination that nothing else matches counts as success with the marker.
bool ConvertToType(Value& value, const TypeInfo* dest, const std::shared_ptr<Reflected>& instanceTarget)
{
    if (!dest)
        return false;
    if (value.Kind() == ValueKind::Object && !value.Object())
        value = Value();
    if (value.Kind() == ValueKind::Delegate && !value.As<std::shared_ptr<DelegateValue>>()->type) {
        // A method description: bound to the instance target as a delegate of the destination type.
        const MethodInfo* method = value.As<std::shared_ptr<DelegateValue>>()->method;
        if (dest->kind == TypeKind::Delegate && method) {
            try {
                value = CreateDelegate(dest, instanceTarget, method);
                return true;
            } catch (const std::invalid_argument&) { // a method that cannot be bound so
            }
        }
        value = Value::Marker();
        return dest->kind == TypeKind::Void;
    }
    const TypeInfo* source = RuntimeType(value);
    // Null fits a reference type as it is. For a value type it drops to the end, where Boolean
    // gets false and the others get the marker.
    if (value.IsNull()) {
        if (!dest->IsValueType())
            return true;
    } else {
        if (dest->IsAssignableFrom(source))
            return true;
        // Cuts the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. This must come before
        // PrimitiveConvert, where FloatingTo would round 2.9 to 3.
        if (IsIntegerType(dest) && IsSingleOrDouble(value))
            value = value.Is<float>() ? Value(float(std::trunc(double(value.As<float>()))))
                                      : Value(std::trunc(value.As<double>()));
        // The three exception types caught below mean that this way failed, and the operator
        // search goes on. Others pass to the caller, as does one thrown by the operator itself,
        // which runs outside the try.
        try {
            if (dest->IsEnum()) {
                value = ToEnum(value, dest);
                return true;
            }
            if (value.Kind() == ValueKind::Delegate && dest->kind == TypeKind::Delegate) {
                auto& d = value.As<std::shared_ptr<DelegateValue>>();
                value = CreateDelegate(dest, d->target, d->method, &value);
                return true;
            }
            if (IsConvertibleCode(GetTypeCode(RuntimeType(value))) || value.Is<EnumValue>()) {
                if (value.String() && IsNumericType(dest))
                    StripNumberText(value, dest);
                value = PrimitiveConvert(value, dest);
                return true;
            }
        } catch (const ConversionError&) {
        } catch (const std::out_of_range&) {
        } catch (const std::invalid_argument&) { // a delegate that cannot be bound
        }
        // Read again, since the steps above may have replaced value before they failed.
        source = RuntimeType(value);
        if (const MethodInfo* op = FindOperator(source, dest, false)) {
            // The operator is called without a receiver, and its result is taken as it is, with no
            // further conversion to dest.
            std::vector<Value> args{value};
            value = op->invoke(nullptr, args);
            return true;
        }
    }
    if (GetTypeCode(dest) == TypeCode::Boolean && value.IsNull()) {
        value = Value(false);
        return true;
    }
    value = Value::Marker();
    return dest->kind == TypeKind::Void;
}

// Gives the zero of a primitive type in its exact kind. Text, classes and a null type have no case
// of their own and get the null value.
Value DefaultValue(const TypeInfo* type)
{
    switch (GetTypeCode(type)) {
    case TypeCode::Boolean:
        return Value(false);
    case TypeCode::Char:
        return Value(char16_t(0));
    case TypeCode::SByte:
        return Value(int8_t(0));
    case TypeCode::Byte:
        return Value(uint8_t(0));
    case TypeCode::Int16:
        return Value(int16_t(0));
    case TypeCode::UInt16:
        return Value(uint16_t(0));
    case TypeCode::Int32:
        // An enumeration with the Int32 code needs an EnumValue, or the result would lose its
        // type.
        return type->IsEnum() ? Value(EnumValue{type, 0}) : Value(int32_t(0));
    case TypeCode::UInt32:
        return Value(uint32_t(0));
    case TypeCode::Int64:
        return Value(int64_t(0));
    case TypeCode::UInt64:
        return Value(uint64_t(0));
    case TypeCode::Single:
        return Value(0.0f);
    case TypeCode::Double:
        return Value(0.0);
    case TypeCode::Decimal:
        return Value(Decimal());
    case TypeCode::DateTime:
        return Value(DateTime());
    default:
        return Value();
    }
}

// Works on a copy, so the argument keeps its value. A failed conversion gives the default instead
// of the marker: text that is no number becomes 0 for Int32.
Value CastToType(const Value& value, const TypeInfo* dest)
{
    Value copy = value;
    if (ConvertToType(copy, dest))
        return copy;
    return DefaultValue(dest);
}

// Decides from the types alone, mainly by widening: Int32 to Int64 passes, Int64 to Int32 does
// not. With requireExactTypeMatch only the identical type passes. allowBoxing lets a value type go
// to an Object destination that is assignable from it.
bool CanInvokeCastType(const TypeInfo* from, const TypeInfo* to, bool allowBoxing, bool requireExactTypeMatch)
{
    if (from == to)
        return true;
    if (!from || !to)
        return false;
    if (requireExactTypeMatch)
        return false;
    TypeCode toCode = GetTypeCode(to);
    if (toCode == TypeCode::Object && (allowBoxing || !from->IsValueType()))
        return to->IsAssignableFrom(from);
    auto in = [&](std::initializer_list<TypeCode> codes) {
        for (auto c : codes)
            if (c == toCode)
                return true;
        return false;
    };
    using enum TypeCode;
    // The rows have two forms: in() lists the accepted destinations, !in() the refused ones, so a
    // code absent from the latter is accepted. A new TypeCode has to be checked against both.
    switch (GetTypeCode(from)) {
    case Char:
        return !in({SByte, Byte, Int16});
    case SByte:
        return !in({Char, Byte, UInt16, UInt32, UInt64});
    case Byte:
        return !in({Char, SByte});
    case Int16:
        return in({Int32, Int64, Single, Double, Decimal});
    case UInt16:
        return !in({Char, SByte, Byte, Int16});
    case Int32:
        return in({Int64, Single, Double, Decimal});
    case UInt32:
        return in({Int64, UInt64, Single, Double, Decimal});
    case Int64:
    case UInt64:
        return in({Single, Double, Decimal});
    case Single:
        return in({Double});
    default:
        return false;
    }
}

// The first match wins, so the order of methods decides between several candidates. allowBoxing is
// handed on for the result only. The returned pointer points into methods and lives no longer than
// its elements.
const MethodInfo* SignatureMatchingCast(const TypeInfo* from, const TypeInfo* to,
                                        const std::vector<MethodInfo>& methods, bool allowBoxing)
{
    for (auto& m : methods)
        if (m.parameters.size() == 1 && CanInvokeCastType(m.result, to, allowBoxing) &&
            CanInvokeCastType(from, m.parameters[0]))
            return &m;
    return nullptr;
}

// Sees no value, so it can be stricter than ConvertToType: text to Int32 is refused without
// allowUpcast, though ConvertToType would parse "5". allowUpcast also admits a cast from a base
// type down to a derived one.
bool CanConvertToType(const TypeInfo* source, const TypeInfo* dest, bool allowUpcast)
{
    if (!dest)
        return false;
    if (dest->IsAssignableFrom(source))
        return true;
    if (!source)
        return false;
    if (allowUpcast && source->IsAssignableFrom(dest))
        return true;
    if (dest->IsEnum())
        return allowUpcast || CanInvokeCastType(source, dest);
    TypeCode destCode = GetTypeCode(dest);
    // This type is a class and not itself an enumeration, so it is recognised by name. The range
    // test relies on the order of TypeCode from Int32 to Decimal.
    if (source->name == "Enum" && source->nameSpace == "System" && source->kind == TypeKind::Class)
        return destCode == TypeCode::Boolean ||
               (int(destCode) >= int(TypeCode::Int32) && destCode <= TypeCode::Decimal) ||
               destCode == TypeCode::String; // an enumeration's number converts to these
    // Both outcomes return, so conversion operators are not considered for primitive and
    // enumeration sources.
    if (IsConvertibleCode(GetTypeCode(source)) || source->IsEnum()) {
        if (destCode == TypeCode::Empty || destCode == TypeCode::Object || destCode == TypeCode::DBNull)
            return false;
        return allowUpcast || CanInvokeCastType(source, dest);
    }
    // Results are checked from source to dest, parameters the other way round, because arguments
    // of dest's types are handed to the source's method. An Int32 parameter in dest therefore fits
    // an Int64 parameter in source.
    if (source->kind == TypeKind::Delegate && dest->kind == TypeKind::Delegate) {
        if (!source->hasInvoke || !dest->hasInvoke ||
            !CanInvokeCastType(source->invokeResult, dest->invokeResult, true) ||
            source->invokeParameters.size() != dest->invokeParameters.size())
            return false;
        for (size_t i = 0; i < source->invokeParameters.size(); ++i)
            if (!CanInvokeCastType(dest->invokeParameters[i], source->invokeParameters[i]))
                return false;
        return true;
    }
    if (FindOperator(source, dest, false))
        return true;
    return dest->kind == TypeKind::Void;
}

// Controls the truncation in ConvertToType and the handling of a decimal point in StripNumberText.
// The bounds are TypeCode numbers and depend on that enumeration's order.
bool IsIntegerType(const TypeInfo* type)
{
    int c = int(GetTypeCode(type));
    return c >= 4 && c <= 12;
}

// Starts at the same code as IsIntegerType and runs two further, so each integer type is numeric
// as well. ConvertToType strips number text only for these destinations.
bool IsNumericType(const TypeInfo* type)
{
    int c = int(GetTypeCode(type));
    return c >= 4 && c <= 14;
}

} // namespace zb::ReflectionUtil
