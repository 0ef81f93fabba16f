#pragma once
/// DataFolders: where the game keeps what it writes: data that must last (settings, stores) and a
/// cache that may be lost. By default the XDG folders of the user, each with a "zorbenna" folder;
/// the app may put everything under one folder instead.
#include <filesystem>
#include <stdexcept>

namespace zb {

/// A folder that cannot be used; the message names it and says why.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DataFolders {
    std::filesystem::path data;
    std::filesystem::path cache;

    /// $XDG_DATA_HOME/zorbenna and $XDG_CACHE_HOME/zorbenna; an unset or relative variable means
    /// ~/.local/share and ~/.cache. Throws DataFolderError when neither it nor HOME is set.
    static DataFolders FromEnvironment();
    /// Data in `root` itself, the cache in its "cache" folder.
    static DataFolders Under(const std::filesystem::path& root);

    /// Creates both folders as needed and checks that they can be written; throws DataFolderError.
    void Ensure() const;
};

} // namespace zb
