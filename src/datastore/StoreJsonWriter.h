#pragma once
/// The object store's JSON text of an object graph: pure ASCII, everything that equals a fresh
/// object's state left out, "<>type" where a value's class differs from its declared type, a
/// "<>data" wrapper for such arrays, and "<>ver" closing the root object.
#include <string>

#include "datastore/Storable.h"
#include "framework/reflection/ValueTraits.h"

namespace zb {

namespace StoreJson {

constexpr const char* kTypeMark = "<>type";
constexpr const char* kDataMark = "<>data";
constexpr const char* kVersionMark = "<>ver";

/// Appends the JSON of `obj` declared as `fieldType` (null when unknown); false, and `sb`
/// unchanged, when nothing was written.
bool ObjectToJson(const Value& obj, const TypeInfo* fieldType, std::string& sb, bool isRoot);
/// The whole text of a root object of the given class; empty when nothing was written.
std::string GetSaveString(const TypeInfo* rootType, const Value& obj);
bool CanSave(const Value& obj, const TypeInfo* type, const TypeInfo* fieldType);
/// A quoted JSON string of UTF-16 units, escaped to pure ASCII.
void StringToJson(std::string_view s, std::string& sb);
void NumberToJson(const Value& number, std::string& sb);
bool ValuesEqual(const Value& a, const Value& b);

/// The app's version text that "<>ver" holds; "0.1.0" style. Settable for tests.
const std::string& AppVersionText();
void SetAppVersionText(std::string text);
/// The app version read as a version (0.0.0.0, logged, when it is not one).
Version CurrentVersion();

} // namespace StoreJson

/// Writes the members of a custom-serialised object, leaving out those equal to their defaults.
class SerializationHelper {
public:
    explicit SerializationHelper(std::string& sb) : _sb(sb) {}

    template <class T>
    void SerializeField(const char* name, const T& value, const T& defaultValue, bool weak = false)
    {
        if (value == defaultValue)
            return;
        WriteMember(name, ValueTraits<T>::ToValue(value), TypeOf<T>(), weak);
    }

    /// Writes a member that has no default to compare with (a container that is never null).
    template <class T>
    void SerializeMember(const char* name, const T& value, bool weak = false)
    {
        WriteMember(name, ValueTraits<T>::ToValue(value), TypeOf<T>(), weak);
    }

    bool notFirst = false;
    bool addedAny = false;

private:
    void WriteMember(const char* name, const Value& value, const TypeInfo* declared, bool weak);
    std::string& _sb;
};

} // namespace zb
