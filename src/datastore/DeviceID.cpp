#include "datastore/DeviceID.h"

#include <sys/utsname.h>

#include <mutex>
#include <stdexcept>

#include "framework/util/Guid.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kFileName = "device_id";
constexpr uintmax_t kMaxFileBytes = 4096; ///< an id and a line end, with room for stray white space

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

/// The id that a kept file holds, read tolerantly: white space around it and upper case are a
/// copy's or an editor's doing, not damage. Empty when it holds no id.
std::string IdIn(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const std::string id = Lower(text.substr(first, text.find_last_not_of(space) - first + 1));
    return LooksLikeId(id) ? id : std::string();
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
    if (const auto text = Files::ReadKept(file, kMaxFileBytes, "datastore")) {
        if (std::string id = IdIn(*text); !id.empty())
            return id;
        Files::SetAside(file, "datastore", "holds no device id");
    }
    // The id names the player's account on the server: it is on the disk before anybody is told it.
    std::string id = NewGuid();
    std::filesystem::create_directories(folder);
    if (const auto error = Files::WriteAtomically(file, id + "\n"))
        throw std::runtime_error(*error);
    Log::Info("datastore", "a new device id is kept in {}", file.string());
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
