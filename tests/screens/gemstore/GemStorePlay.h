#pragma once
/// What the gem store's play tests share: readiness, the player's gems, opening the store, a disk
/// that fails on command and a run of the game in a process of its own (the framework's managers
/// are process-wide, and a kill ends the process).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/files/FileSystem.h"
#include "platform/files/LocalFileSystem.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "support/GameDriver.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb::test {

/// Logged in, and the gem store knows the store's products and the server's offers.
inline bool StoreReady()
{
    auto store = PurchasingMgr::_inst();
    return GameDriver::Ready() && store && store->SystemStatus() == PurchasingMgr::IAPStatus::Ready &&
           store->IsProductListReady();
}

/// The gems of the player model, -1 without one.
inline int64_t Gems()
{
    auto data = RemoteDataMgr::_inst();
    return data && data->_player ? data->_player->gems : -1;
}

/// No purchase sequence runs and no overlay is up.
inline bool StoreSettled()
{
    auto store = PurchasingMgr::_inst();
    return store && !store->IsPurchaseRunning() && !LoadingUI::IsShowing();
}

inline void OpenStore(GameDriver& game)
{
    ASSERT_TRUE(game.Tap("GemPlus"));
    ASSERT_TRUE(game.RunUntilReplied([] { return PurchasingMgr::_inst()->IsShowing() && !LoadingUI::IsShowing(); }));
}

/// The gems that the server holds for this player now.
inline int64_t ServerGems(GameDriver& game)
{
    auto refresh = RemoteDataMgr::_inst()->RefreshPlayer();
    EXPECT_TRUE(game.RunUntilReplied([&] { return refresh.IsOver(); }));
    return Gems();
}

/// A disk that fails every write while it is failing.
class FailingDisk final : public FileSystem {
public:
    bool failing = false;
    bool Exists(const std::string& p) override { return _disk.Exists(p); }
    std::vector<uint8_t> ReadAll(const std::string& p) override { return _disk.ReadAll(p); }
    void WriteAll(const std::string& p, std::span<const uint8_t> bytes) override
    {
        if (failing)
            throw FileError("No space left on device");
        _disk.WriteAll(p, bytes);
    }
    void Sync(const std::string& p) override { _disk.Sync(p); }
    void Rename(const std::string& from, const std::string& to) override
    {
        if (failing)
            throw FileError("No space left on device");
        _disk.Rename(from, to);
    }
    void Remove(const std::string& p) override { _disk.Remove(p); }
    void SyncFolder(const std::string& f) override { _disk.SyncFolder(f); }
    void CreateFolders(const std::string& f) override { _disk.CreateFolders(f); }
    bool FolderExists(const std::string& f) override { return _disk.FolderExists(f); }

private:
    LocalFileSystem _disk;
};

/// Ends this process at once, as a kill would, with the test's verdict as its exit status.
[[noreturn]] inline void DieHere()
{
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

/// Runs `run` in a child process; its failures show as it runs and its exit status says whether
/// there were any.
inline bool InAProcessOfItsOwn(const std::function<void()>& run)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        run();
        DieHere();
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zb::test
