// The chest against the bank, played through the whole game: what the laps pay into the chest is
// what a claim banks, after hours of play and at any moment, with or without a speed boost.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "screens/inbox/Inbox.h"
#include "support/GameDriver.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

class Earnings : public ::testing::Test {
protected:
    Earnings()
        : _assets(_folder.path() / "assets"),
          _game({.dataDir = _folder.StoryTold().path(),
                 .serverAssets = _assets.Config({{"new_player_initial_balance", 100000}}).NoDailyRewards().path()})
    {}

    /// A full table: twelve level-1 runners (3 s a lap, 6 coins at 2.25 s), all out on the track.
    void FillTheTable()
    {
        ASSERT_TRUE(_game.RunUntil(test::GameDriver::Ready, 120));
        MainUICtrl::_inst()->_pauseFreeDrop = true;
        _rdm = RemoteDataMgr::_inst();
        while (_rdm->_runners.size() < 12) {
            auto bought = _rdm->BuyRunner("test", 1, 0, false, nullptr, -1);
            ASSERT_TRUE(_game.RunUntilReplied([&] { return bought.IsDone(); }));
            ASSERT_TRUE(bought.ResultOr(false));
        }
        _game.RunFor(1);
        for (int slot = 0; slot < 12; ++slot)
            ASSERT_TRUE(_game.Drag("Home " + std::to_string(slot), "TrackStart"));
        _game.RunFor(1);
        for (const auto& model : _rdm->_runners)
            ASSERT_TRUE(model->is_running);
    }

    /// Closes what the game opened by itself over the chest.
    void ClearTheTable()
    {
        auto inbox = Inbox::Inst();
        if (inbox && inbox->IsOpen()) {
            ASSERT_TRUE(_game.Tap("InboxClose"));
            _game.RunFor(1);
        }
    }

    struct Claimed {
        int64_t shown = 0, banked = 0;
    };
    /// Taps the chest within one moment of the clock: the pot as the chest shows it, and what the
    /// server banked for the tap once the coins have landed.
    Claimed Claim()
    {
        Claimed c;
        const auto point = _game.ScreenPointOf("CollectButton");
        EXPECT_TRUE(point && _game.Reaches(*point, *_game.Find("CollectButton")))
            << ::testing::PrintToString(_game.Texts());
        if (!point)
            return c;
        const int64_t bank = _rdm->_player->sc_bank;
        const int64_t claimedAt = _rdm->_player->last_claim_coin_time;
        InputEvent down, up;
        down.kind = InputEvent::Kind::PointerDown;
        up.kind = InputEvent::Kind::PointerUp;
        down.position = up.position = *point;
        Input::Push(down);
        _game.Step(0);
        c.shown = MainUICtrl::_inst()->Pot();
        Input::Push(up);
        _game.Step(0);
        EXPECT_TRUE(_game.RunUntilReplied([&] { return _rdm->_player->last_claim_coin_time != claimedAt; }));
        c.banked = _rdm->_player->sc_bank - bank;
        _game.RunFor(4); // the coins land and the pot takes the server's remainder
        return c;
    }

    test::TempFolder _folder;
    test::ServerAssets _assets;
    test::GameDriver _game;
    Ref<RemoteDataMgr> _rdm;
};

TEST_F(Earnings, FourHoursOfAFullTableBankEveryLapTheChestWasPaid)
{
    FillTheTable();
    ClearTheTable();
    Claim();
    // Four hours in quarter-second frames while the game polls its inbox: 4800 pay points a runner.
    for (int frame = 0; frame < 4 * 3600 * 4; ++frame)
        _game.Step(0.25);
    ClearTheTable();
    // With the first claim's 4 s of coin flight and at most a second to close the inbox, each
    // runner passed 4801 or 4802 pay points since the first claim.
    const Claimed c = Claim();
    std::printf("four hours: chest %lld, banked %lld\n", (long long)c.shown, (long long)c.banked);
    EXPECT_EQ(c.banked, c.shown);
    EXPECT_GE(c.banked, 12 * 4801 * 6);
    EXPECT_LE(c.banked, 12 * 4802 * 6);
}

TEST_F(Earnings, AtAnyMomentAClaimBanksWhatTheChestShows)
{
    FillTheTable();
    // One seed in the normal run; ZB_EARNINGS_SEED tries others by hand.
    const char* seed = std::getenv("ZB_EARNINGS_SEED");
    std::mt19937 chance(seed ? uint32_t(std::strtoul(seed, nullptr, 10)) : 1u);
    for (int moment = 0; moment < 20; ++moment) {
        SCOPED_TRACE("moment " + std::to_string(moment));
        if (chance() % 2 == 0 && !_rdm->_player->InSpeedBoostInEffect()) {
            auto boost = _rdm->AddSpeedBoost(moment == 0 ? "free" : "gems");
            ASSERT_TRUE(_game.RunUntilReplied([&] { return boost.IsDone(); }));
        }
        // From three seconds (every runner passes a pay point) to forty, in frames of varied length.
        const int frames = 90 + int(chance() % 1100);
        for (int f = 0; f < frames; ++f)
            _game.Step(chance() % 4 == 0 ? 1.0 / 20 : 1.0 / 30);
        ClearTheTable();
        const bool boosted = _rdm->_player->InSpeedBoostInEffect();
        const Claimed c = Claim();
        EXPECT_GT(c.shown, 0);
        EXPECT_EQ(c.banked, c.shown) << (boosted ? "boosted" : "plain");
    }
}

/// Home slot by runner id, from the table itself.
std::map<std::string, int> Homes()
{
    std::map<std::string, int> out;
    for (const auto& model : RemoteDataMgr::_inst()->_runners)
        if (model && model->instance && model->instance->_home)
            out[model->runner_id] = model->instance->_home->_slot;
    return out;
}

/// The first run: a bought runner, a golden box of four and a promo's two runners, then the homes
/// of all seven written to "homes.txt". A quit ends the process, so this run has one of its own.
bool GrantInAProcessOfItsOwn(const std::filesystem::path& folder, const std::filesystem::path& assets)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        [&] {
            test::GameDriver game({.dataDir = folder, .serverAssets = assets});
            ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
            MainUICtrl::_inst()->_pauseFreeDrop = true;
            auto rdm = RemoteDataMgr::_inst();
            auto bought = rdm->BuyRunner("test", 1, 0, false, nullptr, -1);
            ASSERT_TRUE(game.RunUntilReplied([&] { return bought.IsDone(); }));
            auto box = rdm->UFONomletBoost("gems", 4);
            ASSERT_TRUE(game.RunUntilReplied([&] { return box.IsDone(); }));
            auto promo = rdm->GetPromoReward("NOMNOM");
            ASSERT_TRUE(game.RunUntilReplied([&] { return promo.IsDone(); }));
            auto grant = rdm->ClaimNomletReward("promo_NOMNOM", 3, 2);
            ASSERT_TRUE(game.RunUntilReplied([&] { return grant.IsDone(); }));
            ASSERT_TRUE(game.RunUntilReplied([&] { return Homes().size() == 7; }));
            game.RunFor(2);
            std::ofstream out(folder / "homes.txt");
            for (const auto& [id, slot] : Homes())
                out << id << " " << slot << "\n";
        }();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TableAfterARestart, GrantedRunnersKeepTheirHomes)
{
    const test::TempFolder folder;
    test::ServerAssets assets(folder.path() / "assets");
    assets.NoDailyRewards();
    ASSERT_TRUE(GrantInAProcessOfItsOwn(folder.StoryTold().path(), assets.path()));
    std::map<std::string, int> before;
    std::ifstream in(folder.path() / "homes.txt");
    std::string id;
    int slot = 0;
    while (in >> id >> slot)
        before[id] = slot;
    ASSERT_EQ(before.size(), 7u);

    test::GameDriver game({.dataDir = folder.path(), .serverAssets = assets.path()});
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    game.RunFor(1);
    EXPECT_EQ(Homes(), before);
    std::set<int> slots;
    for (const auto& [runner, home] : before)
        slots.insert(home);
    EXPECT_EQ(slots.size(), 7u) << "one runner a home";
}

} // namespace
} // namespace zb
