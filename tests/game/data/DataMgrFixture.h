#pragma once
// The game data manager in a scene of its own against the real local server (in this process, on a
// fresh database, on the test's virtual clock), or against a scripted loopback server for replies the
// real one never sends. Requests run on the IO worker in real time; the helpers step frames on a
// still clock until what they wait for has happened.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "datastore/DeviceID.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkFixture.h"
#include "framework/modules/Modules.h"
#include "game/data/RemoteDataMgr.h"
#include "net/LoopbackServer.h"
#include "net/NetworkMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "scenes/services/ServiceScreens.h"
#include "server/GameServer.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb::test {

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
        _exceptionsAtStart = Log::ExceptionCount();
    }

    void TearDown() override
    {
        if (_engine) {
            _engine->Shutdown();
            _engine.reset();
        }
        framework::ResetModules();
        NetworkMgr::SetDefaultConfiguration({});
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
        _engine = std::make_unique<Engine>();
        auto table = buildTable;
        _engine->GetScene().Register(0, "data", [table] {
            BuildServiceScreens();
            table();
            SceneObject::Create("RemoteDataMgr")->AddComponent<RemoteDataMgr>();
        });
        framework::InstallModules(*_engine);
        _engine->Boot(0);
    }

    Ref<RemoteDataMgr> mgr() const { return RemoteDataMgr::_inst(); }

    void Step(double seconds = 0.01)
    {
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
    LogCapture log;

private:
    std::filesystem::path _folder;
    std::unique_ptr<server::GameServer> _server;
    std::unique_ptr<LoopbackServer> _scripted;
    std::unique_ptr<Engine> _engine;
    int _exceptionsAtStart = 0;
};

} // namespace zb::test
