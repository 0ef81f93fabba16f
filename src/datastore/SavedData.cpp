#include "datastore/SavedData.h"

#include <stdexcept>

#include "datastore/DatastoreTypes.h"
#include "datastore/DeviceID.h"
#include "datastore/GamePrefs.h"
#include "datastore/OutOfDiskSpace.h"
#include "datastore/PermanentStorage.h"
#include "datastore/StoreDeferral.h"
#include "engine/scene/SceneObject.h"

namespace zb {

void InstallSavedData(const SavedDataSetup& setup)
{
    if (setup.builtInKey.empty())
        throw std::invalid_argument("the store's scrambling key is empty");
    RegisterDatastoreTypes();
    PermanentStorage::Configure(setup.settings, setup.picturesFolder.string());
    GamePrefs::SetFolder(setup.dataFolder.string());
    GamePrefs::SetBuiltInKey(setup.builtInKey);
    GamePrefs::SetAccountProvider(&DeviceID::PrimaryStoreAccount);
    GamePrefs::SetFailureListener([](const std::exception& e) { OutOfDiskSpace::ShowErrorIfFullDisk(e); });
    if (!OutOfDiskSpace::Inst())
        SceneObject::Create("OutOfDiskSpace")->AddComponent<OutOfDiskSpace>();
    StoreDeferral::Install();
}

void UninstallSavedData()
{
    GamePrefs::UrgentlyPerformAnyPendingFlushes();
    StoreDeferral::Uninstall();
    GamePrefs::SetFailureListener({});
    OutOfDiskSpace::StaticCleanup();
}

} // namespace zb
