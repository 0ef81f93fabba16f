/*
 * Derives the data, cache and pictures folders from the environment or from one root, without
 * touching the disk. Ensure then creates and tests them, so it belongs before the first write.
 */
#include "platform/DataFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <unistd.h>

namespace zb {
namespace {

constexpr const char* kAppFolder = "zorbenna";

std::filesystem::path XdgFolder(const char* variable, const char* underHome, const char* name = kAppFolder)
{
    // XDG_DATA_HOME=/d gives /d/zorbenna. A relative value is ignored, as it would depend on the
    // working directory.
    if (const char* value = std::getenv(variable); value && *value && value[0] == '/')
        return std::filesystem::path(value) / name;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw DataFolderError(std::string("neither ") + variable + " nor HOME is set, so there is no data folder");
    return std::filesystem::path(home) / underHome / name;
}

void EnsureWritable(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw DataFolderError("cannot create the folder " + folder.string() + ": " +
                              (ec ? ec.message() : std::string("not a folder")));
    // Creating a file also catches what permission bits do not show, such as a read-only mount.
    // mkstemp fills in the X's in place, so `probe` then holds the name to unlink.
    std::string probe = (folder / ".write-test-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        throw DataFolderError("cannot write to the folder " + folder.string() + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
}

} // namespace

DataFolders DataFolders::FromEnvironment()
{
    return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CACHE_HOME", ".cache"),
            XdgFolder("XDG_DATA_HOME", ".local/share", "zorbenna-pictures")};
}

DataFolders DataFolders::Under(const std::filesystem::path& root)
{
    return {root, root / "cache", root / "pictures"};
}

void DataFolders::Ensure() const
{
    // The first failure throws; folders created before it remain.
    EnsureWritable(data);
    EnsureWritable(cache);
    EnsureWritable(pictures);
}

} // namespace zb
