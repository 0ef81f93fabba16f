#pragma once
/// The contract of objects that the object store keeps. A class takes part by deriving from
/// IStorable (and listing it among its registered Interfaces); the other three are optional
/// abilities that the store finds by dynamic_cast.
#include <memory>
#include <string>

#include "datastore/Version.h"
#include "framework/reflection/TypeInfo.h"

namespace zb {

class SerializationHelper;

/// An object the store can keep; Clone gives an independent copy.
class IStorable : public Reflected {
public:
    static constexpr const char* kTypeName = "IStorable";
    virtual std::shared_ptr<IStorable> Clone() const = 0;
};

/// A top-level object; gives the key under which it is stored.
class IStorableRoot {
public:
    static constexpr const char* kTypeName = "IStorableRoot";
    using Interfaces = TypeList<IStorable>;
    virtual ~IStorableRoot() = default;
    virtual std::string GetInfo() const = 0;
};

/// Optional hooks: PreSave may refuse a save; PostLoad runs after an object was filled.
class IStorableCallbackReceiver {
public:
    static constexpr const char* kTypeName = "IStorableCallbackReceiver";
    using Interfaces = TypeList<IStorable>;
    virtual ~IStorableCallbackReceiver() = default;
    virtual void PostLoad(const Version& version) = 0;
    virtual bool PreSave() = 0;
};

/// An object that writes its own fields through SerializationHelper.
class IStorableCustomSerialized {
public:
    static constexpr const char* kTypeName = "IStorableCustomSerialized";
    using Interfaces = TypeList<IStorable>;
    virtual ~IStorableCustomSerialized() = default;
    virtual void OnSerialize(SerializationHelper& helper) const = 0;
};

/// The registered IStorable interface type.
const TypeInfo& StorableType();
bool IsStorableType(const TypeInfo* type);

} // namespace zb
