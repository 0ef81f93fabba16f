/*
 * Enters the object store's interfaces and synchronised value types in the type registry,
 * interfaces first and records after them. Code such as the saved-data loading then finds a type's
 * description through RegisteredType, for example that of SyncDataPlayerNamespace.
 */
#include "datastore/DatastoreTypes.h"

#include "datastore/sync/FlagInventory.h"
#include "datastore/sync/SyncBoolData.h"
#include "datastore/sync/SyncClassBaseData.h"
#include "datastore/sync/SyncDictData.h"
#include "datastore/sync/SyncIntData.h"
#include "datastore/sync/SyncListData.h"
#include "datastore/sync/SyncPrimitiveData.h"
#include "framework/reflection/Registration.h"

namespace zb {

void RegisterDatastoreTypes()
{
    TypeRegistration::Interface<IStorable>();
    TypeRegistration::Interface<IStorableRoot>();
    TypeRegistration::Interface<IStorableCallbackReceiver>();
    TypeRegistration::Interface<IStorableCustomSerialized>();
    TypeRegistration::Interface<ISyncDataValueObserver>();
    RegisterEntryState();
    TypeRegistration::Record<SyncBaseData>();
    TypeRegistration::Record<SyncInternalDict>();
    // The nested pair is a type of its own and is registered separately from the dictionary that
    // contains it.
    TypeRegistration::Record<SyncInternalDict::DictPair>();
    TypeRegistration::Record<SyncBoolData>();
    TypeRegistration::Record<SyncIntData>();
    // Each instantiation of the template is a distinct type, so a further primitive needs its own
    // line here.
    TypeRegistration::Record<SyncPrimitiveData<bool>>();
    TypeRegistration::Record<SyncPrimitiveData<int32_t>>();
    TypeRegistration::Record<SyncPrimitiveData<float>>();
    TypeRegistration::Record<SyncPrimitiveData<std::string>>();
    TypeRegistration::Record<SyncDictData>();
    TypeRegistration::Record<SyncListData>();
    TypeRegistration::Record<SyncClassBaseData>();
    TypeRegistration::Record<SyncDataNamespace>();
    TypeRegistration::Record<SyncDataPlayerNamespace>();
    TypeRegistration::Record<FlagInventory>();
}

} // namespace zb
