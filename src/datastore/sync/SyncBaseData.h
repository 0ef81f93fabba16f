#pragma once
/// A synchronised value: one piece of player data that knows whether it holds local changes a
/// server has not confirmed (dirty), tells its observer (the namespace holding it) of each local
/// change, writes itself into the object store, and has a post form and a merge of server data.
///
/// Marks of post forms and server entries: "_t_" (type name), "_v_" (value record), "data".
#include <string>

#include "datastore/Storable.h"
#include "datastore/StoreJsonWriter.h"

namespace zb {

/// Told of every local change of the values it observes; the namespace implements it.
class ISyncDataValueObserver {
public:
    static constexpr const char* kTypeName = "ISyncDataValueObserver";
    virtual ~ISyncDataValueObserver() = default;
    virtual void SyncDataLocalValueChanged() = 0;
};

struct SyncPostDataPair {
    bool hasData = false;
    Value data;
    SyncPostDataPair() = default;
    explicit SyncPostDataPair(Value d) : hasData(true), data(std::move(d)) {}
};

class SyncBaseData : public IStorable {
public:
    static constexpr const char* kTypeName = "SyncBaseData";
    static constexpr const char* TYPE_MARK = "_t_";
    static constexpr const char* VALUE_MARK = "_v_";
    static constexpr const char* REAL_VALUE_MARK = "data";
    using Interfaces = TypeList<IStorable>;
    template <class V>
    static void Describe(V&)
    {}

    virtual ISyncDataValueObserver* VObserver() const { return _vObserver; }
    /// Sets the observer (a container passes it on); notifies nobody.
    virtual void SetVObserver(ISyncDataValueObserver* observer) { _vObserver = observer; }
    virtual bool IsDirty() const = 0;
    virtual bool NeedSyncBeforePost() const { return false; }
    /// Merges a server value; true when it was understood. A merge never notifies.
    virtual bool SyncServerData(const Value& serverData, bool isServerDataOld) = 0;
    bool SyncServerData(const Value& serverData) { return SyncServerData(serverData, false); }
    virtual void OnServerDataConvertFailed(const Value& serverData);
    virtual SyncPostDataPair ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData) = 0;

    /// The name of the value's type under "_t_".
    std::string TypeMarkName() const { return GetTypeInfo().FullName(); }
    /// {"_t_": typeName, "_v_": {"data": form}}.
    static Value WrapData(const Value& form, const std::string& typeName);
    /// The "data" of a value record {"_v_": {"data": ...}}, or null when it is not one.
    static const Value* RecordData(const Value& serverData);

protected:
    void Notify() const
    {
        if (_vObserver)
            _vObserver->SyncDataLocalValueChanged();
    }

private:
    ISyncDataValueObserver* _vObserver = nullptr; ///< not owned, never stored
};

/// A value kind with a stored dirty mark.
class SyncPrimitiveBaseData : public SyncBaseData {
public:
    static constexpr const char* kTypeName = "SyncPrimitiveBaseData";
    using Base = SyncBaseData;
    template <class V>
    static void Describe(V& v)
    {
        v("isDirty", &SyncPrimitiveBaseData::isDirty);
    }
    bool IsDirty() const override { return isDirty; }

    bool isDirty = false;

protected:
    void SerializeDirty(SerializationHelper& helper) const { helper.SerializeField("isDirty", isDirty, false); }
};

/// Clones a registered object field by field, cloning every stored field that holds a storable.
std::shared_ptr<IStorable> CloneStoredFields(const IStorable& source);

} // namespace zb
