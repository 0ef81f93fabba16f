// The settings reader on any file: it loads what it can and sets the rest aside, never failing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/KeyValueSettings.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path path = [] {
        zb::Log::SetLevel(zb::LogLevel::Error);
        return std::filesystem::temp_directory_path() / ("zb-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    zb::KeyValueSettings settings(path);
    settings.GetString("name");
    settings.GetInt("BattleTimes");
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path.string() + ".damaged", ignored);
    return 0;
}
