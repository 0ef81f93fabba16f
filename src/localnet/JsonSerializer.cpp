/*
 * Picks one of four encodings for a value in a fixed order (absent, byte array, plain JSON,
 * record) and names the choice in the tag, which alone decides how the other side reads the bytes.
 * LinkJson makes and parses the text; what it throws is caught and logged here, so a caller sees a
 * failure as an empty tag when writing and as a null value when reading.
 */
#include "localnet/JsonSerializer.h"

#include "framework/reflection/AttributeUtil.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/ValueConversion.h"
#include "framework/util/L.h"
#include "localnet/LinkConstants.h"
#include "localnet/LinkJson.h"
#include "localnet/LinkValues.h"

namespace zb {
namespace {

// A map, a list or a text is known from the value itself; the type, which may be null, only
// matters for numbers.
bool IsPlainJson(const Value& data, const TypeInfo* type)
{
    return data.Map() || data.List() || data.String() || (type && ReflectionUtil::IsNumericType(type));
}

std::string TypeName(const TypeInfo* type)
{
    return type ? ReflectionUtil::GetTypeName(*type) : std::string("null");
}

} // namespace

std::shared_ptr<Bytes> JsonSerializer::Serialize(const Value& data, std::string& serializerData) const
{
    // Cleared first, so that the early returns for a failure leave an empty tag and not the
    // caller's old text.
    serializerData.clear();
    if (data.IsNull() || data.IsNoValue()) {
        serializerData = TagNull;
        return nullptr;
    }
    // Has to come before the record branch, because a byte array is a record too and would be
    // written there as a JSON array of numbers.
    if (const ByteArray* bytes = ByteArray::Of(data)) {
        serializerData = TagBytes;
        return bytes->GetBytes();
    }
    const TypeInfo* type = ReflectionUtil::RuntimeType(data);
    std::string tag;
    std::string text;
    if (IsPlainJson(data, type)) {
        tag = TagJson;
        try {
            text = LinkJson::WritePlain(data);
        } catch (...) {
            L::x(kLinkChannel, std::current_exception());
        }
    } else {
        // A value that is neither plain nor a record, such as a bool, leaves here with the empty
        // tag.
        if (!data.Object() || !type || !IsSupported(*type))
            return nullptr;
        tag = TagObject;
        try {
            text = LinkJson::WriteObject(*data.Object());
        } catch (...) {
            L::x(kLinkChannel, std::current_exception());
        }
    }
    // A writer that threw has left the text empty, so it ends here as well; the tag is handed out
    // only past this check.
    if (text.empty() || (tag == TagObject && text == "{}")) {
        L::e(kLinkChannel, "Failed to serialize...: " + TypeName(type));
        return nullptr;
    }
    serializerData = tag;
    return std::make_shared<Bytes>(text.begin(), text.end());
}

bool JsonSerializer::IsSupported(const TypeInfo& type)
{
    // The whole base chain is walked before the mark is looked at, so a type derived from the
    // engine object is refused even when it is marked Serializable.
    const TypeInfo* engineObject = &TypeRegistry::Get().EngineObjectType();
    for (const TypeInfo* t = &type; t; t = t->base)
        if (t == engineObject) {
            L::e(kLinkChannel,
                 "script components and scriptable assets are not supported as network data: " + TypeName(&type));
            return false;
        }
    if (AttributeUtil::HasAttribute(&type, FieldMark::Serializable))
        return true;
    L::e(kLinkChannel, "class has to have Serializable attribute");
    return false;
}

Value JsonSerializer::Deserialize(const std::shared_ptr<Bytes>& buffer, const TypeInfo* type,
                                  const std::string& serializerData) const
{
    if (serializerData == TagNull)
        return Value();
    // A byte array that holds no buffer was sent with this tag and no bytes, and reads back as
    // null.
    if (serializerData == TagBytes)
        return buffer ? ByteArray::Make(buffer) : Value();
    const bool plain = serializerData == TagJson;
    if (!plain && serializerData != TagObject) {
        L::e(kLinkChannel, "Unknown data type");
        return Value();
    }
    if (!buffer)
        return Value();
    const std::string_view text(reinterpret_cast<const char*>(buffer->data()), buffer->size());
    try {
        // The expected type plays no part here: numbers come back as 64-bit integers or doubles,
        // and fitting them to a narrower type is left to the caller.
        if (plain)
            return LinkJson::ReadPlain(text);
        if (!type)
            throw std::invalid_argument("no type to read the object into");
        return Value(LinkJson::ReadObject(text, *type));
    } catch (...) {
        L::x(kLinkChannel, std::current_exception());
        return Value();
    }
}

} // namespace zb
