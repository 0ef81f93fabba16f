#pragma once
// The game data manager in a scene of its own against the real local server (in this process, on a
// fresh database, on the test's virtual clock), or against a scripted loopback server for replies the
// real one never sends. Requests run on the IO worker in real time; the helpers step frames on a
// still clock until what they wait for has happened, and game time stands still while a reply is due.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "datastore/DeviceID.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkFixture.h"
#include "framework/modules/Modules.h"
#include "framework/update/UpdateMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "net/LoopbackServer.h"
#include "net/NetworkMgr.h"
#include "net/RequestProcessor.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"
#include "scenes/services/ServiceScreens.h"
#include "server/GameServer.h"
#include "support/Replies.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb::test {

/// Keeps every cloud analytics event, as "category/event arg0 arg1 ... int0 int1 ...".
class RecordingCloud final : public CloudAnalytics,
                             public CloudAnalyticsClient,
                             public std::enable_shared_from_this<RecordingCloud> {
public:
    std::shared_ptr<CloudAnalyticsClient> GetOrCreateClient(const std::string&, const CloudCredentials&,
                                                            const std::string&) override
    {
        return std::shared_ptr<CloudAnalyticsClient>(shared_from_this(), this);
    }
    void RecordEvent(const CloudEvent& event) override
    {
        const std::string* name = event.Attribute("event_name");
        std::string line = event.eventType + "/" + (name ? *name : std::string());
        for (const char* key : {"arg0", "arg1", "arg2", "int0", "int1", "int2"})
            if (const std::string* value = event.Attribute(key))
                line += " " + *value;
        events.push_back(line);
    }
    bool Has(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }

    std::vector<std::string> events;
};

class DataMgrTest : public ::testing::Test {
protected:
    /// What the scene holds besides the services and the manager (the play field, when a test needs it).
    std::function<void()> buildTable = [] {};

    void SetUp() override
    {
        _folder =
            std::filesystem::temp_directory_path() / ("zb-data-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Clock::Install(&clock);
        KeyValueSettings::Install(&settings);
        DeviceID::Configure(_folder);
        AnalyticsServices services;
        services.cloud = analytics.get();
        AnalyticsMgr::Configure(std::move(services));
        _exceptionsAtStart = Log::ExceptionCount();
    }

    void TearDown() override
    {
        if (_engine) {
            Settle();
            UpdateMgr::StopAllCoroutines(); // as the game does when it quits
            _engine->Shutdown();
            _engine.reset();
        }
        framework::ResetModules();
        AnalyticsMgr::StaticCleanup();
        NetworkMgr::SetDefaultConfiguration({});
        NetworkMgr::UseHttpClient(nullptr);
        _http->Shutdown(); // closes the kept-alive connection, so the server stops at once
        _server.reset();
        _scripted.reset();
        DeviceID::Configure({});
        KeyValueSettings::Install(nullptr);
        Clock::Install(nullptr);
        std::filesystem::remove_all(_folder);
        EXPECT_EQ(Log::ExceptionCount(), _exceptionsAtStart) << "something logged an exception";
    }

    /// Starts the real local server and boots the scene; the manager logs in by itself.
    void Boot()
    {
        server::Options options;
        options.dbPath = (_folder / "server.db").string();
        options.clock = &clock;
        options.seed = 5;
        _server = server::GameServer::Start(options);
        BootAgainst(_server->BaseUrl());
    }

    /// Boots against a scripted server whose GET "login" replies `loginBody`.
    void BootScripted(std::string loginBody)
    {
        _scripted = std::make_unique<LoopbackServer>();
        _scripted->server().Get("/zipquell/login", [loginBody](const httplib::Request&, httplib::Response& res) {
            res.set_content(loginBody, "application/json");
        });
        _scripted->Start();
        BootAgainst(_scripted->Origin() + "/zipquell/");
    }

    void BootAgainst(const std::string& baseUrl)
    {
        NetworkConfig config;
        config._prodBaseUrl = baseUrl;
        NetworkMgr::SetDefaultConfiguration(config);
        NetworkMgr::UseHttpClient(_http);
        _engine = std::make_unique<Engine>();
        auto table = buildTable;
        _engine->GetScene().Register(0, "data", [table] {
            BuildServiceScreens();
            table();
            SceneObject::Create("RemoteDataMgr")->AddComponent<RemoteDataMgr>();
        });
        InstallGame(*_engine, nullptr, AudioDevice::Silent());
        _engine->Boot(0);
    }

    Ref<RemoteDataMgr> mgr() const { return RemoteDataMgr::_inst(); }

    /// One frame after `seconds` of game time, which stands still while a reply is due.
    void Step(double seconds = 0.01)
    {
        if (seconds > 0)
            FramesWhileReplyDue([this] { _engine->Step(); });
        clock.Advance(seconds);
        _engine->Step();
    }
    /// Steps frames without moving the clock until `done` holds, for at most 20 s of real time, so
    /// that no request times out on the virtual clock while the server works in real time.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Step(0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    /// Steps until no request has been under way for a few frames: none queued for the IO worker, in
    /// an exchange, or on its way back.
    void Settle()
    {
        int quiet = 0;
        RunUntil([&] { return (quiet = HttpWebRequestProcessor::UnderWay() == 0 ? quiet + 1 : 0) > 20; });
    }
    bool Wait(const CoroutineHandle& handle)
    {
        return RunUntil([&] { return handle.IsDone(); });
    }
    bool LogIn()
    {
        return RunUntil([this] { return mgr() && (mgr()->IsLoginDone() || mgr()->_isLoginFailed); }) &&
               mgr()->IsLoginDone();
    }

    /// The dialog's message as shown, or "" while no dialog shows.
    std::string DialogText() const
    {
        auto* dialog = GenericDialog::Inst();
        if (!GenericDialog::IsShowing() || !dialog || !dialog->_descriptionText)
            return {};
        return dialog->_descriptionText->GetText();
    }
    /// Steps until the dialog shows `text` (localised: its label changes a frame after it opens).
    bool ShowsDialog(const std::string& text)
    {
        return RunUntil([&] { return DialogText() == text; });
    }
    /// Presses the dialog's one button.
    void PressDialogButton() { GenericDialog::Inst()->OnButtonClicked(0); }

    VirtualClock clock;
    KeyValueSettings settings;
    std::shared_ptr<RecordingCloud> analytics = std::make_shared<RecordingCloud>();
    LogCapture log;

private:
    std::filesystem::path _folder;
    std::unique_ptr<server::GameServer> _server;
    std::unique_ptr<LoopbackServer> _scripted;
    std::unique_ptr<Engine> _engine;
    std::shared_ptr<HttpClient> _http = MakeCurlHttpClient();
    int _exceptionsAtStart = 0;
};

} // namespace zb::test
