#pragma once
/// A plain synchronised value of a bool, 32-bit int, float or text. A set that changes the value
/// makes it dirty; every set notifies. A merge takes the server value unless the local one is
/// dirty, and a server value equal to the local one makes it clean.
#include <string>
#include <type_traits>

#include "datastore/sync/SyncBaseData.h"
#include "framework/reflection/ValueConversion.h"
#include "platform/Log.h"

namespace zb {

template <class T>
class SyncPrimitiveData final : public SyncPrimitiveBaseData, public IStorableCustomSerialized {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>,
                  "a plain synchronised value holds a bool, int, float or text");

public:
    static constexpr const char* kTypeName = "SyncPrimitiveData`1";
    using Base = SyncPrimitiveBaseData;
    using Interfaces = TypeList<IStorableCustomSerialized>;
    using GenericArgs = TypeList<T>;
    template <class V>
    static void Describe(V& v)
    {
        v("data", &SyncPrimitiveData::data);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncPrimitiveData>(); }

    SyncPrimitiveData() = default;
    /// An initial value other than T's default makes the new value dirty.
    explicit SyncPrimitiveData(T initial) { SetData(std::move(initial)); }

    const T& Data() const { return data; }
    void SetData(T value)
    {
        if (!isDirty && !(value == data))
            isDirty = true;
        data = std::move(value);
        Notify();
    }

    std::shared_ptr<IStorable> Clone() const override { return std::make_shared<SyncPrimitiveData>(*this); }
    using SyncBaseData::SyncServerData;
    bool SyncServerData(const Value& serverData, bool isServerDataOld) override
    {
        if (isServerDataOld)
            return true;
        Value server = serverData;
        if (serverData.Map()) {
            const Value* inner = RecordData(serverData);
            if (!inner) {
                Log::Error("sync", " On Convert Server Data Failed");
                OnServerDataConvertFailed(serverData);
                return false;
            }
            server = *inner;
        }
        T converted{};
        if (!ReflectionUtil::ConvertToType(server, TypeOf<T>()) || !ValueTraits<T>::FromValue(server, converted)) {
            Log::Error("sync", "cannot convert to {} On Convert Server Data Failed", TypeOf<T>()->FullName());
            OnServerDataConvertFailed(serverData);
            return false;
        }
        if (converted == data)
            isDirty = false;
        else if (!isDirty)
            data = std::move(converted);
        return true;
    }
    SyncPostDataPair ToPostJsonFormat(bool, bool onlyDirtyData) override
    {
        if (onlyDirtyData && !IsDirty())
            return {};
        return SyncPostDataPair(ValueTraits<T>::ToValue(data));
    }
    void OnSerialize(SerializationHelper& helper) const override
    {
        SerializeDirty(helper);
        helper.SerializeField("data", data, T{});
    }

    T data{};
};

} // namespace zb
