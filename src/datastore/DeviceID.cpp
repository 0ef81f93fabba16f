#include "datastore/DeviceID.h"

#include <sys/utsname.h>

#include <fstream>
#include <mutex>
#include <stdexcept>

#include "framework/util/Guid.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kFileName = "device_id";

struct State {
    std::mutex mutex;
    std::filesystem::path folder;
    std::string id;
};

State& Kept()
{
    static State state;
    return state;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// A GUID of 36 characters as written by an earlier run.
bool LooksLikeId(const std::string& text)
{
    return text.size() == 36 && text.find_first_not_of("0123456789abcdef-") == std::string::npos;
}

} // namespace

void DeviceID::Configure(std::filesystem::path dataFolder)
{
    std::lock_guard lock(Kept().mutex);
    Kept().folder = std::move(dataFolder);
    Kept().id.clear();
}

std::string DeviceID::Get()
{
    std::lock_guard lock(Kept().mutex);
    if (!Kept().id.empty())
        return Kept().id;
    try {
        Kept().id = ReadOrMake();
    } catch (const std::exception& e) {
        Log::Error("datastore", "tamsel android device id failure: {}", e.what());
        Kept().id = "missing";
    }
    return Kept().id;
}

std::string DeviceID::ReadOrMake()
{
    const std::filesystem::path folder = Kept().folder;
    if (folder.empty())
        throw std::runtime_error("no data folder is set");
    const std::filesystem::path file = folder / kFileName;
    std::string id;
    if (std::ifstream in(file); in && std::getline(in, id) && LooksLikeId(id))
        return id;
    id = NewGuid();
    std::filesystem::create_directories(folder);
    const std::filesystem::path temp = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out.flush())
            throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, file); // a crash leaves the old file or the new one, never half
    return id;
}

std::string DeviceID::PrimaryStoreAccount()
{
    return "none";
}

std::string DeviceID::OsName()
{
    return OsNameOf(OsDescription());
}

std::string DeviceID::OsVersion()
{
    return OsVersionOf(OsDescription());
}

std::string DeviceID::OsNameOf(std::string_view description)
{
    const std::string text = Lower(description);
    if (text.find("android") != std::string::npos)
        return "android";
    if (text.find("iphone") != std::string::npos || text.find("ios") != std::string::npos)
        return "ios";
    if (text.find("fireos") != std::string::npos)
        return "fireos";
    return "others";
}

std::string DeviceID::OsVersionOf(std::string_view description)
{
    const std::string text = Lower(description);
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size())
        return "unknown";
    size_t first = point;
    while (first > 0 && IsDigit(text[first - 1]))
        --first;
    size_t last = point;
    while (last + 1 < text.size() && IsDigit(text[last + 1]))
        ++last;
    return text.substr(first, last - first + 1);
}

std::string DeviceID::OsDescription()
{
    utsname name{};
    if (uname(&name) != 0)
        return "unknown";
    return std::string(name.sysname) + " " + name.release;
}

} // namespace zb
