/*
 * Replaces a file by writing a temporary one, syncing it and renaming it over the target. The
 * steps are chained with &&, so the first one that uses up its tries ends the write and describes
 * itself in the result.
 */
#include "platform/files/DurableWrite.h"

#include "platform/files/FileSystem.h"

namespace zb {

DurableWriteResult WriteDurably(const std::string& temp, const std::string& target, std::span<const uint8_t> bytes,
                                int tries, const std::function<void(const std::exception&)>& onFailure)
{
    auto& fs = FileSystem::Current();
    std::string folder = FolderOf(target);
    DurableWriteResult result;
    auto step = [&](const char* what, std::string where, const std::function<void()>& op) {
        // Retries follow at once, without a pause. Only std::exception is caught; anything else
        // thrown by `op` leaves WriteDurably.
        for (int i = 0; i < tries; ++i) {
            try {
                op();
                return true;
            } catch (const std::exception& e) {
                result.error = e.what();
                try {
                    if (onFailure)
                        onFailure(e);
                } catch (...) { // a listener never fails the write
                }
            }
        }
        result = {false, what, std::move(where), result.error};
        return false;
    };
    // The order matters: the bytes are synced before the target's name moves onto them, and the
    // folder is synced last, to cover the rename itself.
    step("failed to create the folder! ", folder,
         [&] {
             if (!folder.empty() && !fs.FolderExists(folder))
                 fs.CreateFolders(folder);
         }) &&
        step("failed to write! ", temp, [&] { fs.WriteAll(temp, bytes); }) &&
        step("failed to sync! ", temp, [&] { fs.Sync(temp); }) &&
        step("failed to move! ", temp + " => " + target, [&] { fs.Rename(temp, target); }) &&
        step("failed to sync the folder! ", folder, [&] { fs.SyncFolder(folder); });
    return result;
}

} // namespace zb
