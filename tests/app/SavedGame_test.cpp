// The saved data in the running game: the store writes into the data folder after a reload of the
// first scene, and a full disk shows one alert on the game's own dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "datastore/OutOfDiskSpace.h"
#include "datastore/StoreFiles.h"
#include "datastore/sync/FlagInventory.h"
#include "framework/update/UpdateMgr.h"
#include "platform/files/MemoryFileSystem.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

std::string Unscrambled(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StoreFiles::XOR(bytes, "Zb7qLm2vR9xKt4W"); // the shipped built-in key
    return std::string(bytes.begin(), bytes.end());
}

/// What the game does when it comes back from a long pause.
void ReloadFirstScene(test::GameDriver& game)
{
    UpdateMgr::StopAllCoroutines();
    game.engine().GetScene().Load(0);
    game.RunFor(0.3);
}

TEST(SavedGame, ASaveMadeAfterASceneReloadReachesTheDisk)
{
    test::GameDriver game;
    game.RunFor(0.3);
    ReloadFirstScene(game);
    FlagInventory::Inst()->SetWorld2Unlock(true);
    const auto file = game.dataDir() / "Trovix_encFlagInventory_new.bin";
    EXPECT_FALSE(std::filesystem::exists(file)) << "never inside the change";
    game.Step();
    ASSERT_TRUE(std::filesystem::exists(file));
    // A turned-on flag is dirty until a server confirms it; both are written, in this order.
    EXPECT_EQ(Unscrambled(file),
              std::string(R"({"world2Unlock":{"isDirty":true,"enabled":true},"<>ver":")") + ZB_VERSION + "\"}");
}

TEST(SavedGame, AFullDiskShowsOneAlertOnTheGamesDialog)
{
    test::GameDriver game({.pictures = true});
    game.RunFor(0.3);
    MemoryFileSystem disk;
    disk.SetDiskFull(true);
    FileSystem::Install(&disk);
    FlagInventory::Inst()->SetWorld2Unlock(true);
    game.Step();
    EXPECT_TRUE(game.ShowsText("Out of Storage Space!"));
    EXPECT_TRUE(game.ShowsText("Try Again"));
    if (!game.Picture("saved_disk_full.png"))
        ADD_FAILURE() << "no picture";

    ReloadFirstScene(game); // the alert stays with the player
    EXPECT_TRUE(game.ShowsText("Out of Storage Space!"));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(0.3);
    EXPECT_FALSE(game.ShowsText("Out of Storage Space!"));
    EXPECT_FALSE(OutOfDiskSpace::InProgress());

    FlagInventory::Inst()->SetWorld3Unlock(true);
    game.Step();
    EXPECT_TRUE(game.ShowsText("Out of Storage Space!")) << "again at the next failing write";
    FileSystem::Install(nullptr);
}

} // namespace
} // namespace zb
