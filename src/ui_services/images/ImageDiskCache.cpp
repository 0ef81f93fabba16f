/*
 * Checks and deletions run on the caller's thread, while each read or write gets a detached
 * thread. A start call fills a ThreadData, shares it with its thread and returns it at once; the
 * thread stores the outcome there and then sets isDone. Until the caller sees isDone with an
 * acquire load, it must leave the other fields alone. The path locks keep operations on one file
 * apart but set no order, so a read that depends on a write must wait for that write's isDone.
 */
#include "ui_services/images/ImageDiskCache.h"

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "platform/Md5.h"

namespace zb {
namespace {

/// The lock of a path; entries are never removed, so a reference stays valid.
std::mutex& LockOf(const std::string& path)
{
    // Never destroyed: a disk thread may still ask for a lock while the process exits.
    static auto* dictLock = new std::mutex;
    static auto* lockDict = new std::map<std::string, std::unique_ptr<std::mutex>>;
    std::lock_guard lock(*dictLock);
    // The dictionary lock covers just this lookup. The caller locks the returned mutex afterwards,
    // so slow work on one file does not hold up another. Paths are compared as text.
    auto& entry = (*lockDict)[path];
    if (!entry)
        entry = std::make_unique<std::mutex>();
    return *entry;
}

int64_t WriteTimeMillis(const std::filesystem::path& path)
{
    using namespace std::chrono;
    const auto system = file_clock::to_sys(std::filesystem::last_write_time(path));
    return duration_cast<milliseconds>(system.time_since_epoch()).count();
}

void Read(const std::shared_ptr<ImageDiskCache::ThreadData>& data)
{
    {
        std::lock_guard lock(LockOf(data->path));
        std::error_code error;
        // When the size cannot be read, as for a missing file, control falls through to the open
        // below, which reports the error. Exactly 16 MiB still passes.
        if (const uintmax_t size = std::filesystem::file_size(data->path, error);
            !error && size > ImageDiskCache::kMaxFileBytes) {
            data->error = "Failed to load data: " + data->path + " error: " + std::to_string(size) +
                          " bytes is more than a cached picture may hold";
            data->isDone.store(true, std::memory_order_release);
            return;
        }
        std::ifstream in(data->path, std::ios::binary);
        if (in)
            data->textureData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof())
            data->error = "Failed to load data: " + data->path + " error: cannot read the file";
    }
    data->isDone.store(true, std::memory_order_release);
}

void Write(const std::shared_ptr<ImageDiskCache::ThreadData>& data)
{
    {
        std::lock_guard lock(LockOf(data->path));
        std::ofstream out(data->path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data->textureData.data()), std::streamsize(data->textureData.size()));
        // The flush brings out write errors that buffering could hide until the close. The file is
        // closed first because Windows can refuse to delete an open one.
        if (!out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(data->path, ignored);
            data->error = "cannot write " + data->path;
        }
    }
    data->isDone.store(true, std::memory_order_release);
}

} // namespace

std::string ImageDiskCache::PathFor(const std::filesystem::path& folder, const std::string& url)
{
    return (folder / ("UrlToUIImage_" + Md5Hex(url) + ".png")).string();
}

bool ImageDiskCache::IsUsable(const std::string& path, int expirationInDays)
{
    if (path.empty())
        return false;
    std::lock_guard lock(LockOf(path));
    std::error_code error;
    // This must come before the age check, since the write time lookup throws for a missing file.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    if (expirationInDays == 0)
        return true;
    // With a limit of 7, a file aged 6.5 days passes and one aged exactly 7 does not.
    const double ageDays = double(Clock::Current().UnixMillis() - WriteTimeMillis(path)) / 86'400'000.0;
    return ageDays < double(expirationInDays);
}

std::shared_ptr<ImageDiskCache::ThreadData> ImageDiskCache::StartRead(const std::string& path)
{
    auto data = std::make_shared<ThreadData>();
    data->path = path;
    std::thread([data] { Read(data); }).detach();
    return data;
}

std::shared_ptr<ImageDiskCache::ThreadData> ImageDiskCache::StartWrite(const std::string& path,
                                                                       std::vector<uint8_t> bytes)
{
    auto data = std::make_shared<ThreadData>();
    data->path = path;
    data->textureData = std::move(bytes);
    // The thread's own copy of the pointer keeps the data alive if the caller drops its copy.
    std::thread([data] { Write(data); }).detach();
    return data;
}

void ImageDiskCache::Delete(const std::string& path)
{
    std::lock_guard lock(LockOf(path));
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace zb
