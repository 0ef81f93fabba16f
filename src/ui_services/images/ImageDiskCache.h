#pragma once
/// ImageDiskCache: the disk half of the remote image cache, one PNG file a URL in the cache folder,
/// named "UrlToUIImage_" + the MD5 of the URL + ".png". Every check, read, write and deletion of a
/// file holds the lock of its path, so a file is never read while it is written. Reads and writes
/// run on threads of their own and report through a ThreadData that the main thread polls.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class ImageDiskCache {
public:
    struct ThreadData {
        std::string path;
        std::vector<uint8_t> textureData; ///< the bytes read, or the bytes to write
        std::string error;                ///< empty unless the read or write failed
        std::atomic<bool> isDone{false};  ///< set last, with release order
    };

    /// A larger file is no picture of ours: its read fails unread (and the caller deletes it).
    static constexpr uintmax_t kMaxFileBytes = 16 << 20;

    /// `folder` is the app's cache folder.
    static std::string PathFor(const std::filesystem::path& folder, const std::string& url);
    /// The file exists and, unless `expirationInDays` is 0, is younger than that many days on the
    /// installed clock.
    static bool IsUsable(const std::string& path, int expirationInDays);
    static std::shared_ptr<ThreadData> StartRead(const std::string& path);
    /// Writes the bytes; a failed write leaves no file behind.
    static std::shared_ptr<ThreadData> StartWrite(const std::string& path, std::vector<uint8_t> bytes);
    /// Deletes the file, ignoring failures.
    static void Delete(const std::string& path);
};

} // namespace zb
