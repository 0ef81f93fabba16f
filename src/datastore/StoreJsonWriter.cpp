/*
 * Appends a value graph to one string buffer by recursion. ObjectToJson picks the class, asks
 * CanSave, and hands containers and objects to writers that call it again for their contents. A
 * writer notes the buffer's length before a comma and key and cuts back to it when the nested call
 * returns false, so skipped values leave no trace. SerializationHelper gives custom-serialised
 * objects the same behaviour. The version text for the root mark is shared static state.
 */
#include "datastore/StoreJsonWriter.h"

#include "datastore/GamePrefs.h"
#include "framework/reflection/AttributeUtil.h"
#include "framework/reflection/InvariantNumber.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/Registration.h"
#include "framework/reflection/ValueConversion.h"
#include "platform/Log.h"

namespace zb::StoreJson {
namespace {

constexpr const char* kChannel = "store";

bool IsPlainType(const TypeInfo* t)
{
    return t->kind == TypeKind::Primitive || t->code == TypeCode::String || t->IsEnum();
}

/// The class that a value is written as: lists and maps take their declared container type.
const TypeInfo* ClassOf(const Value& obj, const TypeInfo* declared)
{
    auto& r = TypeRegistry::Get();
    if (obj.List())
        return declared && declared->IsArray() ? declared : r.ArrayOf(&r.ObjectType());
    if (obj.Map())
        return declared && AttributeUtil::IsDictionary(declared) ? declared : &r.ValueMapType();
    return ReflectionUtil::RuntimeType(obj);
}

bool IsStoredField(const FieldInfo* f)
{
    return !AttributeUtil::HasAttribute(f, FieldMark::NotStored) &&
           !AttributeUtil::HasAttribute(f, FieldMark::NotSerialized);
}

// Closes an object that a caller has opened; `first` tells whether a comma is due. With no
// members, a differing class and the root flag it completes {"<>type":"T","<>ver":"0.1.0"}.
void DictionaryEndToJson(std::string& sb, const TypeInfo* type, bool polymorphic, bool first, bool isRoot)
{
    if (polymorphic) {
        if (!first)
            sb += ',';
        StringToJson(kTypeMark, sb);
        sb += ':';
        StringToJson(ReflectionUtil::GetTypeName(*type), sb);
        first = false;
    }
    if (isRoot) {
        if (!first)
            sb += ',';
        StringToJson(kVersionMark, sb);
        sb += ':';
        StringToJson(AppVersionText(), sb);
    }
    sb += '}';
}

// Elements that write nothing are cut out with their comma, so later ones move up. An empty result
// is dropped unless it is the root. A root list of its declared type stays a bare [...] without a
// version, which the reader takes as Version::Unspecified().
bool ArrayToJson(const ValueList& list, const TypeInfo* type, bool polymorphic, std::string& sb, bool isRoot)
{
    if (list.empty() && !isRoot)
        return false;
    size_t start = sb.size();
    if (polymorphic) {
        sb += '{';
        StringToJson(kDataMark, sb);
        sb += ':';
    }
    sb += '[';
    bool any = false;
    for (auto& element : list) {
        size_t before = sb.size();
        if (any)
            sb += ',';
        if (ObjectToJson(element, type->element, sb, false))
            any = true;
        else
            sb.resize(before);
    }
    if (!any && !isRoot) {
        sb.resize(start);
        return false;
    }
    sb += ']';
    if (polymorphic)
        DictionaryEndToJson(sb, type, true, false, isRoot);
    return true;
}

// Null values and those that write nothing are left out with their keys. If none remain, the
// buffer goes back to `start`, even for a map whose class differs from the declared one; a root
// still gets its braces and version.
bool DictionaryToJson(const ValueMap& map, const TypeInfo* type, bool polymorphic, std::string& sb, bool isRoot)
{
    size_t start = sb.size();
    sb += '{';
    bool first = true;
    const TypeInfo* valueType = type->genericArguments.size() == 2 ? type->genericArguments[1] : nullptr;
    for (auto& [key, value] : map) {
        if (value.IsNull())
            continue;
        size_t before = sb.size();
        if (!first)
            sb += ',';
        StringToJson(key, sb);
        sb += ':';
        if (ObjectToJson(value, valueType, sb, false))
            first = false;
        else
            sb.resize(before);
    }
    if (first && !isRoot) {
        sb.resize(start);
        return false;
    }
    DictionaryEndToJson(sb, type, polymorphic, first, isRoot);
    return true;
}

// Writes the members first and decides afterwards whether to keep the object. Weakly stored fields
// are written but do not count: with just those, the text is cut back, unless the class mark or
// the root version has to be kept.
bool StorableToJson(const Reflected& obj, const TypeInfo* type, bool polymorphic, std::string& sb, bool isRoot)
{
    size_t start = sb.size();
    sb += '{';
    bool first = true, strong = false;
    if (auto* custom = dynamic_cast<const IStorableCustomSerialized*>(&obj)) {
        SerializationHelper helper(sb);
        custom->OnSerialize(helper);
        strong = helper.addedAny;
        first = !helper.notFirst;
    } else {
        auto defaults = GamePrefs::GetDefaultInstance(type);
        for (const FieldInfo* f : type->AllFields()) {
            if (!IsStoredField(f))
                continue;
            Value v = f->get(obj);
            // Nested objects compare by identity here, so one with default contents is usually
            // left out by its own StorableToJson call returning false, not by this test.
            if (defaults && ValuesEqual(v, f->get(*defaults)))
                continue;
            size_t before = sb.size();
            if (!first)
                sb += ',';
            StringToJson(f->name, sb);
            sb += ':';
            if (!ObjectToJson(v, f->type, sb, false)) {
                sb.resize(before);
                continue;
            }
            first = false;
            if (!AttributeUtil::HasAttribute(f, FieldMark::WeaklyStored))
                strong = true;
        }
    }
    if (polymorphic || strong || isRoot) {
        DictionaryEndToJson(sb, type, polymorphic, first, isRoot);
        return true;
    }
    sb.resize(start);
    return false;
}

struct Settings {
    std::string version = ZB_VERSION;
};

Settings& S()
{
    static Settings s;
    return s;
}

} // namespace

const std::string& AppVersionText()
{
    return S().version;
}

void SetAppVersionText(std::string text)
{
    S().version = std::move(text);
}

Version CurrentVersion()
{
    // Parse needs at least two parts, so a text such as "5" ends in the fallback.
    // DictionaryEndToJson writes the raw text and does not pass through here.
    if (auto v = Version::Parse(AppVersionText()))
        return *v;
    Log::Error(kChannel, "the app version \"{}\" is not a version", AppVersionText());
    return Version::Legacy();
}

// Decides by class, and for an object also by its PreSave. Containers are judged by their element
// type with a null value in place of the contents, which get their own PreSave later, when
// ObjectToJson reaches them.
bool CanSave(const Value& obj, const TypeInfo* type, const TypeInfo* fieldType)
{
    if (!type) {
        if (obj.IsNull())
            return true;
        type = ClassOf(obj, fieldType);
    }
    auto& object = TypeRegistry::Get().ObjectType();
    // A plain value is written without a class mark, so the declared type has to be the same,
    // object or unknown.
    if (IsPlainType(type))
        return !fieldType || fieldType == type || fieldType == &object;
    if (type->IsArray()) {
        if (fieldType && !fieldType->IsAssignableFrom(type) && !fieldType->IsAssignableFrom(type->element))
            Log::Error(kChannel, "why this case! {}", fieldType->FullName());
        return CanSave(Value(), type->element, type->element);
    }
    if (AttributeUtil::IsDictionary(type) && type->genericArguments.size() == 2)
        return type->genericArguments[0]->code == TypeCode::String &&
               CanSave(Value(), type->genericArguments[1], type->genericArguments[1]);
    if ((fieldType && !fieldType->IsAssignableFrom(type)) || !IsStorableType(type))
        return false;
    // PreSave comes before the fields are read and may refuse the object; a parent then leaves the
    // member out.
    if (auto* receiver = dynamic_cast<IStorableCallbackReceiver*>(obj.Object().get()))
        return receiver->PreSave();
    return true;
}

bool ObjectToJson(const Value& obj, const TypeInfo* fieldType, std::string& sb, bool isRoot)
{
    if (obj.IsNull() || (obj.Kind() == ValueKind::Object && !obj.Object()))
        return false;
    const TypeInfo* type = ClassOf(obj, fieldType);
    if (!CanSave(obj, type, fieldType))
        return false;
    // A list in a field declared as object counts as an array of object, which differs, and is
    // written as {"<>data":[...],"<>type":...}. Scalars ignore this flag.
    bool polymorphic = !fieldType || fieldType != type;
    switch (obj.Kind()) {
    case ValueKind::String:
        StringToJson(obj.As<std::string>(), sb);
        return true;
    case ValueKind::Bool:
        sb += obj.As<bool>() ? "true" : "false";
        return true;
    case ValueKind::Char:
        StringToJson(std::string(1, char(obj.As<char16_t>())), sb);
        return true;
    case ValueKind::Enum:
        StringToJson(*ReflectionUtil::CastToType(obj, &TypeRegistry::Get().StringType()).String(), sb);
        return true;
    case ValueKind::List:
        return ArrayToJson(*obj.List(), type, polymorphic, sb, isRoot);
    case ValueKind::Map:
        return DictionaryToJson(*obj.Map(), type, polymorphic, sb, isRoot);
    case ValueKind::Object:
        return StorableToJson(*obj.Object(), type, polymorphic, sb, isRoot);
    default:
        if (obj.IsNumber()) {
            NumberToJson(obj, sb);
            return true;
        }
        return false;
    }
}

std::string GetSaveString(const TypeInfo* rootType, const Value& obj)
{
    std::string sb;
    // The root flag makes even an object with nothing but defaults give text such as
    // {"<>ver":"0.1.0"}, so an empty string means a null, refused or unsupported value.
    if (obj.IsNull() || !ObjectToJson(obj, rootType, sb, true))
        return {};
    return sb;
}

void StringToJson(std::string_view s, std::string& sb)
{
    static const char* kHex = "0123456789abcdef";
    auto unit = [&](unsigned u) {
        switch (u) {
        case '\b':
            sb += "\\b";
            return;
        case '\t':
            sb += "\\t";
            return;
        case '\n':
            sb += "\\n";
            return;
        case '\f':
            sb += "\\f";
            return;
        case '\r':
            sb += "\\r";
            return;
        case '"':
            sb += "\\\"";
            return;
        case '\\':
            sb += "\\\\";
            return;
        }
        if (u >= 32 && u <= 126) {
            sb += char(u);
            return;
        }
        char esc[7] = {'\\', 'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15], 0};
        sb += esc;
    };
    sb += '"';
    // Bytes of 0x80 and above fail this test whether char is signed (negative) or unsigned (above
    // 126).
    auto plain = [](char c) { return c >= 32 && c <= 126 && c != '"' && c != '\\'; };
    for (size_t i = 0; i < s.size();) {
        size_t run = i;
        while (run < s.size() && plain(s[run]))
            ++run;
        if (run > i) { // most texts are plain ASCII: copy them whole
            sb.append(s.data() + i, run - i);
            i = run;
            continue;
        }
        unsigned char c = (unsigned char)s[i];
        // The replacement character stands for a byte that cannot start a sequence or whose
        // sequence runs past the end; one byte is then consumed, so the loop goes on.
        unsigned cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 30 && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        // Code points above 0xFFFF take a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    sb += '"';
}

void NumberToJson(const Value& n, std::string& sb)
{
    std::string text;
    switch (n.Kind()) {
    case ValueKind::Float:
        text = InvariantNumber::RoundTrip(n.As<float>());
        break;
    case ValueKind::Double:
        text = InvariantNumber::RoundTrip(n.As<double>());
        break;
    default:
        text = *ReflectionUtil::CastToType(n, &TypeRegistry::Get().StringType()).String();
        break;
    }
    // Ordinary negative numbers enter here too but match nothing. JSON has no words for the
    // special values, so NaN becomes null and infinity a number beyond the range of double.
    if (!text.empty() && (text[0] < '0' || text[0] > '9')) {
        if (text == "NaN")
            text = "null";
        else if (text == "Infinity")
            text = "1e999";
        else if (text == "-Infinity")
            text = "-1e999";
    }
    sb += text;
}

bool ValuesEqual(const Value& a, const Value& b)
{
    // Two objects are equal only as the same instance; two empty object references are equal as
    // well.
    if (a.Kind() == ValueKind::Object && b.Kind() == ValueKind::Object)
        return a.Object() == b.Object();
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    return a == b;
}

} // namespace zb::StoreJson

namespace zb {

// Writes comma, name and value as one step and removes them together when the value writes
// nothing; notFirst then stays as it was, so the next member gets the right comma. StorableToJson
// reads both flags after OnSerialize and can drop an object whose members were all weak.
void SerializationHelper::WriteMember(const char* name, const Value& value, const TypeInfo* declared, bool weak)
{
    size_t before = _sb.size();
    if (notFirst)
        _sb += ',';
    StoreJson::StringToJson(name, _sb);
    _sb += ':';
    if (!StoreJson::ObjectToJson(value, declared, _sb, false)) {
        _sb.resize(before);
        return;
    }
    if (!weak)
        addedAny = true;
    notFirst = true;
}

const TypeInfo& StorableType()
{
    return TypeRegistration::Interface<IStorable>();
}

bool IsStorableType(const TypeInfo* type)
{
    return type && type->Implements(&StorableType());
}

} // namespace zb
