#pragma once
/// What the game and its whole-game tests set up alike: the framework's modules, the engine's
/// systems, and the scenes. Only the app and the tests choose implementations.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/AudioDevice.h"

namespace zb {

class Engine;
class Window;
class KeyValueSettings;
class HttpClient;

namespace sandbox {
class FileEngineAnalytics;
class FileCloudAnalytics;
class SandboxStore;
class SandboxUserPool;
class SandboxPushMessaging;
class SandboxPushEndpoints;
class SandboxLaunchData;
class SandboxLocalNotifications;
} // namespace sandbox

/// The scenes by index. Scene 1 only loads scene 0 again: the account reset passes through it.
inline constexpr int kPlayScene = 0;
inline constexpr int kReloadScene = 1;
inline constexpr int kFieldScene = 2;
inline constexpr int kSignInScene = 3;

/// The services of one run that stand on the data folder: the device id, the deployment settings
/// with the game server's base URL, and the analytics stand-ins, whose files are "analytics.jsonl"
/// (the engine's service) and "cloud_analytics.jsonl"; the analytics namespace joins the namespace
/// list; the sandbox store (its unconfirmed purchases in "store_purchases.json") serves the purchase
/// layer, whose namespace joins the list too. Undone when destroyed, the purchase layer's memory of
/// the run included. The stand-ins of the user pool and of the push pieces serve the run.
class GameServices {
public:
    /// `serverUrl` becomes the production base URL; `settings` (not owned) are the engine's.
    GameServices(const std::filesystem::path& dataFolder, KeyValueSettings* settings, const std::string& serverUrl);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    sandbox::SandboxUserPool& UserPool() { return *_userPool; }
    sandbox::SandboxPushMessaging& PushMessaging() { return *_pushMessaging; }
    sandbox::SandboxPushEndpoints& PushEndpoints() { return *_pushEndpoints; }
    sandbox::SandboxLaunchData& LaunchData() { return *_launchData; }
    sandbox::SandboxLocalNotifications& LocalNotifications() { return *_localNotifications; }

private:
    std::unique_ptr<sandbox::FileEngineAnalytics> _engineAnalytics;
    std::unique_ptr<sandbox::FileCloudAnalytics> _cloudAnalytics;
    std::shared_ptr<HttpClient> _http; ///< the game's requests go through it
    std::unique_ptr<sandbox::SandboxStore> _store;

    std::unique_ptr<sandbox::SandboxUserPool> _userPool;
    std::unique_ptr<sandbox::SandboxPushMessaging> _pushMessaging;
    std::unique_ptr<sandbox::SandboxPushEndpoints> _pushEndpoints;
    std::unique_ptr<sandbox::SandboxLaunchData> _launchData;
    std::unique_ptr<sandbox::SandboxLocalNotifications> _localNotifications;

public:
    sandbox::SandboxStore& store() { return *_store; }
};

/// The saved data of a run over its folders (the pictures folder holds the permanent storage's
/// hidden file), with the scrambling key of the deployment settings; after the engine has booted.
/// The purchase layer's namespace joins the namespace list. UninstallSavedData()
/// (datastore/SavedData.h) undoes it.
void InstallSavedGameData(const std::filesystem::path& dataFolder, const std::filesystem::path& picturesFolder,
                          KeyValueSettings* settings);
/// Every font must be there before the first text is drawn; a missing one throws FontError naming it.
void CheckFonts();
/// Installs the modules and systems; a null window draws nothing, a null device opens the default.
void InstallGame(Engine& engine, Window* window, std::unique_ptr<AudioDevice> audio);
/// Registers every scene builder by index (kPlayScene ...); scene 0 is the first.
/// With `overlay` every scene also shows the performance overlay.
void RegisterScenes(Engine& engine, bool overlay = false);

} // namespace zb
