#pragma once
/// Sets up the saved data for a run of the game: the types registered, the object store and the
/// permanent storage pointed at their folders, the built-in scrambling key from
/// the settings, the disk-full alert listening to the store's file operations, and the deferred
/// saving routine running. The app calls InstallSavedData once, after the engine has booted.
#include <filesystem>
#include <string>

namespace zb {

class KeyValueSettings;

struct SavedDataSetup {
    std::filesystem::path dataFolder;
    /// Where the permanent storage keeps its hidden file, outside the data folder.
    std::filesystem::path picturesFolder;
    KeyValueSettings* settings = nullptr; ///< not owned; outlives the run
    /// The built-in scrambling key; one fixed value for every installation.
    std::string builtInKey;
};

/// Throws std::invalid_argument for an empty scrambling key.
void InstallSavedData(const SavedDataSetup& setup);
/// Writes what is pending and lets go of the routine and the alert.
void UninstallSavedData();

} // namespace zb
