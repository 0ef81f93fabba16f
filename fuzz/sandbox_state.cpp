// The desktop stand-ins' state files on any content: the social network's state and the store's
// unconfirmed purchases are read or set aside, never failing. The first byte picks the reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "sandbox/social/SandboxSocialNetwork.h"
#include "sandbox/store/SandboxStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path path = [] {
        zb::Log::SetLevel(zb::LogLevel::Error);
        return std::filesystem::temp_directory_path() / ("zb-fuzz-sandbox-" + std::to_string(::getpid()) + ".json");
    }();
    if (size == 0)
        return 0;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    if (data[0] & 1) {
        zb::sandbox::SandboxSocialNetwork::Options options;
        options.stateFile = path;
        options.friends.push_back({"friend_1", "Ada"});
        options.userId = "sandbox_1";
        zb::sandbox::SandboxSocialNetwork network(std::move(options));
    } else {
        zb::sandbox::SandboxStore::Options options;
        options.file = path;
        options.receiptKey = "key";
        zb::sandbox::SandboxStore store(std::move(options));
        store.Unconfirmed();
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path.string() + ".damaged", ignored);
    return 0;
}
