#pragma once
/// DataFolders: where the game keeps what it writes: data that must last (settings, stores), a
/// cache that may be lost, and the pictures folder, which lies outside the data so that what is
/// kept there outlives it. By default the XDG folders of the user, each with a "zorbenna" folder,
/// and "zorbenna-pictures" beside the data; the app may put everything under one folder instead.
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
    std::filesystem::path pictures;

    /// $XDG_DATA_HOME/zorbenna and $XDG_CACHE_HOME/zorbenna; an unset or relative variable means
    /// ~/.local/share and ~/.cache. Throws DataFolderError when neither it nor HOME is set.
    static DataFolders FromEnvironment();
    /// Data in `root` itself, the cache in its "cache" folder, the pictures in "pictures".
    static DataFolders Under(const std::filesystem::path& root);

    /// Creates the folders as needed and checks that they can be written; throws DataFolderError.
    void Ensure() const;
};

} // namespace zb
