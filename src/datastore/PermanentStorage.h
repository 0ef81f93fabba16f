#pragma once
/// A few text values kept in two places at once: the engine's key-value settings and a hidden
/// JSON file (".VuqPrefs") in a folder of ours beside the data, so that a value can outlive the
/// app's own data. The file is read once per run; every change rewrites it through a temp file,
/// synced and renamed over the "_new" file, which the next run's first use promotes by a rename.
#include <map>
#include <string>

#include "framework/reflection/Value.h"

namespace zb {

class KeyValueSettings;

class PermanentStorage {
public:
    static constexpr const char* ANDROID_PREF_KEY = "VuqPrefs";
    static constexpr const char* NEW_FILE = "_new";

    /// The settings (not owned) and the folder of the hidden file; the app sets both.
    static void Configure(KeyValueSettings* settings, std::string folder);
    static void Store(const std::string& key, const std::string& val);
    /// The value, or the empty text; a value found only in the settings is copied into the file.
    static std::string Get(const std::string& key);
    static void Delete(const std::string& key);
    /// Forgets the file's content read in this run (a new run).
    static void StaticCleanup();

private:
    static std::string GetStorageFilename();
    static ValueMap& GetJsonContent();
    static std::optional<ValueMap> _GetJsonContent(const std::string& filename);
    static void WriteJsonContent();
};

} // namespace zb
