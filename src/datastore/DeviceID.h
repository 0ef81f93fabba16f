#pragma once
/// DeviceID: what the game knows of the installation it runs in. The device id names the
/// installation towards the game server ("userId" of every request) and owns the player's saved
/// namespaces. On a desktop it is a random GUID made on the first run and kept in the data folder;
/// it is read once a run and then kept. It is read tolerantly (white space, upper case); a file that
/// holds no id is set aside as "device_id.damaged" with a warning before a new id is made, and a new
/// id is on the disk (synced) before it is given out. Only a folder where no file can be written
/// gives "missing", for the rest of the run.
#include <filesystem>
#include <string>
#include <string_view>

namespace zb {

class DeviceID {
public:
    /// Where the id file lives; the app calls this before the first Get. Forgets a kept id.
    static void Configure(std::filesystem::path dataFolder);
    static std::string Get();
    /// The first store account's name; a desktop has none, so always "none".
    static std::string PrimaryStoreAccount();
    /// "android", "ios", "fireos" or "others", from the system's description.
    static std::string OsName();
    /// The version digits around the first point of the system's description, or "unknown".
    static std::string OsVersion();

    /// The rules of OsName and OsVersion over a given description (case is ignored).
    static std::string OsNameOf(std::string_view description);
    static std::string OsVersionOf(std::string_view description);
    /// The system's description, e.g. "Linux 6.1.0-18-amd64".
    static std::string OsDescription();

private:
    static std::string ReadOrMake();
};

} // namespace zb
