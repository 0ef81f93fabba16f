#pragma once
/// GameDriver: plays the real game in a test. It boots the real scenes against the real local server
/// (in this process, on a free port, with its database in a fresh folder) on a virtual clock, taps and
/// drags by real hit tests on named objects, reads the texts on screen, and draws only when asked for a
/// picture. A test fails when anything logged an exception while the driver ran.
///
/// Game time stands still while a reply of the server is due: a step first runs frames at the same game
/// time until no request is on its way to or from the server and every reply has been handled, unless
/// the one under way waits on game time itself (a retry's wait, a slow server's hold). So the
/// requests' time-outs, which the game's clock measures, never run out because the machine is busy,
/// and each reply lands at the same game time on any machine.
///
/// The framework's managers are process-wide: use one driver a test (CTest runs each in its own process).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "localnet/LocalNetModules.h"
#include "platform/Clock.h"
#include "server/GameServer.h"

namespace zb {
class GameServices;
class KeyValueSettings;
} // namespace zb
namespace zb::sandbox {
class SandboxVideo;
class SandboxStore;
} // namespace zb::sandbox

namespace zb::test {

class ServerFaults;

class GameDriver {
public:
    struct Options {
        bool pictures = false; ///< opens an off-screen window so Picture() can draw
        uint64_t seed = 1;
        int firstScene = 0;
        /// Plays on in this folder (server database, device id, settings) and leaves it for the
        /// next driver; empty makes a fresh folder that is removed afterwards.
        std::filesystem::path dataDir{};
        /// The server's data ("server/" and "data/"); empty: the shipped files.
        std::filesystem::path serverAssets{};
        std::optional<LocalNetOptions> localNetwork{}; ///< starts the local network link as the app does
        /// Keeps the tutorial's guidance of the first scene; without it the table is the player's
        /// from the start, as after a finished first run (tests of other screens need no guide).
        bool guidance = false;
        server::BattleScript battles{}; ///< what the server's battle routes answer
        /// Puts the server in trouble when the test says so; null: a server that always serves.
        std::shared_ptr<ServerFaults> faults{};
        /// The device's language as a code of the command line ("en", "ar", "zh-Hans", ...); empty: English.
        std::string language{};
        /// The window's size in points: the off-screen window's with pictures, the screen's without.
        glm::ivec2 windowSize{720, 1280};
        bool overlay = false; ///< the play scene shows the performance overlay, as with --overlay
    };
    explicit GameDriver(Options options);
    GameDriver() : GameDriver(Options{}) {}
    ~GameDriver();

    Engine& engine() { return *_engine; }
    VirtualClock& clock() { return _clock; }
    /// Everything the game writes lands here: the device id, the analytics files, the server's database.
    const std::filesystem::path& dataDir() const { return _dataDir; }
    KeyValueSettings& settings() { return *_settings; }
    /// The rewarded videos' stand-in, to script readiness and outcomes.
    sandbox::SandboxVideo& video();
    /// The desktop store of this run, for scripting its answers.
    sandbox::SandboxStore& store();
    /// The run's services with their stand-ins (user pool, push pieces, the sandbox
    /// social network, the share sheet).
    GameServices& services() { return *_services; }
    std::string ServerUrl() const;
    /// Stops the local server: requests then fail as on a dead connection. Ends the faults' trouble.
    void StopServer();
    /// Starts it again on the same port with the same database.
    void RestartServer();
    bool ServerRunning() const { return _serverRunning; }

    void Step(double dt = 1.0 / 30.0);
    void RunFor(double seconds);
    /// Steps until `done` holds or `maxSeconds` of game time pass; says which.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30);
    /// Steps until `done` holds or `realSeconds` of the machine's time pass: for what waits on the
    /// server, whose replies take real time however fast the frames go.
    bool RunUntilReplied(const std::function<bool()>& done, double realSeconds = 60);
    /// As RunUntilReplied, with game time passing no faster than real time.
    bool RunUntilServed(const std::function<bool()>& done, double realSeconds = 60);
    /// Lets `count` more logged exceptions pass at the end: for a test that feeds the game replies
    /// it reports as broken.
    void ForgiveExceptions(int count) { _exceptionsAtStart += count; }
    /// Draws one frame (off screen, with Options::pictures), so that what drawing makes is made.
    void Draw();

    /// The active object of that name, or null.
    Ref<SceneObject> Find(const std::string& name) const;
    /// The screen point at the middle of a named widget, or of a named object's collider or position.
    std::optional<Vec2> ScreenPointOf(const std::string& name) const;
    /// Presses and releases on the named object. Fails (false) when it is not there or when something
    /// else lies on top of it at that point.
    bool Tap(const std::string& name);
    /// Presses on `from`, moves in steps to `to` and releases there.
    bool Drag(const std::string& from, const std::string& to);
    /// The object that a press at this screen point reaches, or null.
    Ref<SceneObject> ObjectAt(Vec2 point) const;
    /// Whether a press at this screen point reaches `target` (or an object below it).
    bool Reaches(Vec2 point, const SceneObject& target) const;
    /// Logged in and past the start-up screen: the table can be played.
    static bool Ready();
    /// Presses and releases at a screen point, whatever lies there.
    void TapAt(Vec2 point);
    /// Presses at `from`, moves in steps to `to` and releases there.
    void DragBetween(Vec2 from, Vec2 to);
    /// Moves the mouse to `point` and turns the wheel by `steps` (positive away from the player).
    void WheelAt(Vec2 point, float steps);
    /// The texts of every visible text widget, in scene order.
    std::vector<std::string> Texts() const;
    bool ShowsText(const std::string& part) const;
    /// Ends the tutorial's guidance and gives the table back, as a finished first run does: for
    /// tests of other screens that start from a new player.
    void EndGuidance();
    /// Draws the next frame into a PNG; needs Options::pictures.
    bool Picture(const std::filesystem::path& path);

private:
    void StartServer(int port);

    Options _options;
    VirtualClock _clock;
    std::filesystem::path _dataDir;
    std::unique_ptr<server::GameServer> _server;
    std::unique_ptr<KeyValueSettings> _settings;
    std::unique_ptr<GameServices> _services;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Engine> _engine;
    int _exceptionsAtStart = 0;
    int _serverPort = 0;
    bool _serverRunning = false;
};

} // namespace zb::test
