// The object store's reader on a file's bytes as they lie on the disk (scrambled, maybe cut or
// foreign), through the same load as a start of the game: new file, main file, backup.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "datastore/DatastoreTypes.h"
#include "datastore/StoreFiles.h"
#include "datastore/sync/SyncDataNamespace.h"
#include "framework/reflection/Registration.h"
#include "platform/Log.h"
#include "platform/files/MemoryFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zb::MemoryFileSystem* fs = [] {
        zb::Log::SetLevel(zb::LogLevel::Error);
        zb::RegisterDatastoreTypes();
        auto* memory = new zb::MemoryFileSystem;
        zb::FileSystem::Install(memory);
        return memory;
    }();
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string base = std::string("/data/") + zb::StoreFiles::GAME_NAME + "Player";
    fs->CreateFolders("/data");
    fs->WriteAll(base + ".bin", bytes);
    fs->Sync(base + ".bin");
    zb::StoreFiles files;
    files.SetFolder("/data");
    files.SetKeys("Key", "Built-in key");
    std::optional<zb::Version> version;
    files.LoadKey("Player", zb::RegisteredType<zb::SyncDataPlayerNamespace>(), version);
    files.DeleteFiles("Player");
    return 0;
}
