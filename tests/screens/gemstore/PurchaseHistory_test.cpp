// Random purchase histories played against the real local server and the desktop store: buys of the
// same and of different packs, new buys while a check has no answer, a server that is down, slow,
// refusing or cutting its replies, a failing disk, scene reloads, kills at any step of a purchase,
// restarts on the same data folder, store redeliveries, error-dialog retries and inbox retries.
//
// The rules, checked after every step of every run:
//   - the store forgets (confirms) a paid transaction only after the server has granted it;
//   - no run shows the award of one transaction twice, and every award shown is of a paid one.
// And once the trouble stops and the game is still:
//   - the server's gems are the start plus each paid pack once, and it granted exactly the paid
//     transactions;
//   - the store holds nothing unconfirmed, and no purchase record is pending.
//
// A fixed set of seeds runs with the tests. ZB_PURCHASE_HISTORIES=first:count runs that many
// other histories instead, e.g. `ZB_PURCHASE_HISTORIES=1000:500 screens_tests
// --gtest_filter='*PurchaseHistory*'`.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "game/startup/ReloaderMain.h"
#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"
#include "sandbox/store/SandboxStore.h"
#include "screens/gemstore/GemStorePlay.h"
#include "support/ServerFaults.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

using namespace NewIAP;
using Script = sandbox::SandboxStore::Script;
using Mode = test::ServerFaults::Mode;

/// The packs of the shipped offers and the gems each grants (count and bonus).
const std::map<std::string, int64_t> kPacks = {{"gems_tier_1", 40},  {"gems_tier_2", 110},  {"gems_tier_3", 250},
                                               {"gems_tier_4", 700}, {"gems_tier_5", 1600}, {"gems_tier_6", 4500}};

/// What the runs of one history leave for the next ones and for the verdict, in its data folder.
struct Folder {
    std::filesystem::path data;
    std::filesystem::path Ledger() const { return data / "ledger.txt"; }
    std::filesystem::path Start() const { return data / "start_gems.txt"; }

    /// The transactions the store charged for, with their products.
    std::map<std::string, std::string> Paid() const
    {
        std::map<std::string, std::string> paid;
        std::ifstream in(Ledger());
        std::string product, id;
        while (in >> product >> id)
            paid[id] = product;
        return paid;
    }
    /// The transactions the server granted.
    std::set<std::string> Granted() const
    {
        std::set<std::string> granted;
        SQLite::Database db((data / "server.db").string(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT transaction_id FROM purchases");
        while (query.executeStep())
            granted.insert(query.getColumn(0).getString());
        return granted;
    }
};

/// Checks the rules that hold at every step of a run.
void CheckStep(test::GameDriver& game, const Folder& folder)
{
    const auto paid = folder.Paid();
    const auto granted = folder.Granted();
    const auto held = game.store().Unconfirmed();
    for (const auto& [id, product] : paid)
        if (std::find(held.begin(), held.end(), id) == held.end())
            ASSERT_TRUE(granted.contains(id)) << id << " was confirmed at the store before the server granted it";
    std::set<std::string> shown;
    for (const std::string& id : PurchasingMgr::AwardsShownThisRun()) {
        ASSERT_TRUE(shown.insert(id).second) << "the award of " << id << " showed twice in a run";
        ASSERT_TRUE(paid.contains(id)) << "an award of " << id << ", which nobody paid for";
    }
}

/// One run of a history: random play, which ends in a kill or a quit.
class RandomRun {
public:
    RandomRun(const Folder& folder, uint64_t seed, bool first) : _folder(folder), _random(seed), _first(first) {}

    void Play()
    {
        auto faults = std::make_shared<test::ServerFaults>(_random());
        test::GameDriver game({.seed = _random(), .dataDir = _folder.data, .faults = faults});
        _game = &game;
        _faults = faults.get();
        game.store().SetChargeListener([this](const std::string& product, const std::string& id) {
            std::ofstream(_folder.Ledger(), std::ios::app) << product << ' ' << id << '\n';
        });
        game.Step();
        ASSERT_TRUE(game.RunUntilReplied(test::StoreReady)) << "the game starts";
        if (_first)
            std::ofstream(_folder.Start()) << test::ServerGems(game);
        // A kill may come at any change of a purchase's status.
        const double killChance = Chance(0.5) ? 0.08 : 0;
        TrovixIAPManager::RegisterPurchaseStatusHandler(AnythingMask, [this, killChance](const PurchaseHandlePtr&) {
            if (Chance(killChance))
                test::DieHere();
        });
        const int steps = Between(4, 24);
        for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i) {
            Act();
            CheckStep(game, _folder);
        }
        if (Chance(0.4))
            test::DieHere();
        FileSystem::Install(nullptr);
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    std::string AnyPack()
    {
        auto it = kPacks.begin();
        std::advance(it, Between(0, int(kPacks.size()) - 1));
        return it->first;
    }
    Script AnyScript()
    {
        Script script;
        const int pick = Between(0, 9);
        script.answer = pick < 7 ? Script::Answer::Buy : pick < 8 ? Script::Answer::Cancel : Script::Answer::Fail;
        script.failureReason = Between(0, 8);
        script.delaySeconds = Chance(0.3) ? float(Between(1, 40)) / 10.0f : 0.0f;
        script.deliverTwice = Chance(0.15);
        return script;
    }

    void Act()
    {
        test::GameDriver& game = *_game;
        switch (Between(0, 13)) {
        case 0:
        case 1: // a buy on the store's screen, answered by script or on the sheet
            if (auto store = PurchasingMgr::_inst(); store && !store->IsShowing())
                store->ShowStore();
            game.RunFor(0.5);
            if (Chance(0.7))
                game.store().ScriptNext(AnyScript());
            if (game.Tap("Buy" + std::to_string(Between(0, 5)))) {
                game.RunFor(0.3);
                if (game.Find("StoreSheet"))
                    game.Tap(Chance(0.8) ? "SheetBuy" : "SheetCancel");
            }
            break;
        case 2: // a purchase started elsewhere, whatever runs meanwhile
            game.store().ScriptNext(AnyScript());
            TrovixIAPManager::MakePurchase(AnyPack(), "");
            break;
        case 3: { // the server's trouble
            const Mode modes[] = {Mode::None, Mode::None, Mode::Slow, Mode::Refusing, Mode::Cutting};
            _faults->Set(modes[Between(0, 4)], double(Between(5, 60)) / 10.0);
            break;
        }
        case 4:
            if (game.ServerRunning())
                game.StopServer();
            else
                game.RestartServer();
            break;
        case 5:
            _disk.failing = !_disk.failing;
            FileSystem::Install(_disk.failing ? &_disk : nullptr);
            break;
        case 6:
            ReloaderMain::Reload();
            game.Step();
            break;
        case 7: // the inbox's retries of what is still pending
            if (auto store = PurchasingMgr::_inst()) {
                store->RefreshLocalMessages();
                for (const auto& message : std::vector(store->LocalMessages()))
                    store->RetryPurchase(message.transactionId, nullptr);
            }
            break;
        case 8: // a dialog answered: OK, or its retry
            if (GenericDialog::IsShowing())
                GenericDialog::Inst()->OnButtonClicked(Chance(0.5) ? 0 : 1);
            break;
        case 9:
            if (game.Find("GemAward"))
                game.Tap("AwardOk");
            break;
        default:
            game.RunFor(double(Between(1, 80)) / 10.0);
            break;
        }
    }

    const Folder& _folder;
    std::mt19937_64 _random;
    bool _first;
    test::GameDriver* _game = nullptr;
    test::ServerFaults* _faults = nullptr;
    test::FailingDisk _disk;
};

/// The last run: no trouble, every dialog and award answered, until the game is still.
void SettleRun(const Folder& folder)
{
    test::GameDriver game({.dataDir = folder.data});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(test::StoreReady)) << "the game starts";
    auto still = [&] {
        auto ns = TrovixIAPSyncNamespace::Inst();
        return game.store().Unconfirmed().empty() && test::StoreSettled() && !GenericDialog::IsShowing() &&
               !game.Find("GemAward") && ns && ns->GetPurchases(TransactionFilter::Pending).empty();
    };
    for (int i = 0; i < 120 && !still(); ++i) {
        game.RunFor(0.5);
        if (GenericDialog::IsShowing())
            GenericDialog::Inst()->OnButtonClicked(0);
        if (game.Find("GemAward"))
            game.Tap("AwardOk");
        if (i % 20 == 19)
            TrovixIAPSyncNamespace::RetryPurchases(nullptr);
        CheckStep(game, folder);
    }
    game.RunFor(2);
    CheckStep(game, folder);
    EXPECT_TRUE(still()) << "the game came to rest";

    int64_t start = -1;
    std::ifstream(folder.Start()) >> start;
    int64_t expected = start;
    const auto paid = folder.Paid();
    for (const auto& [id, product] : paid)
        expected += kPacks.at(product);
    EXPECT_EQ(test::ServerGems(game), expected) << "each paid pack once";
    std::set<std::string> paidIds;
    for (const auto& [id, product] : paid)
        paidIds.insert(id);
    EXPECT_EQ(folder.Granted(), paidIds) << "the server granted exactly the paid transactions";
    EXPECT_TRUE(game.store().Unconfirmed().empty()) << "the store holds nothing unconfirmed";
    for (const auto& [id, record] : TrovixIAPSyncNamespace::Inst()->GetPurchases(TransactionFilter::Pending)) {
        const PurchaseHandlePtr live = PurchaseHandleRegistry::FindPurchaseHandle(id);
        ADD_FAILURE() << "the record of " << id << " is pending at " << ToString(record->StatusData())
                      << (live ? ", its purchase at " + ToString(live->Status()) : ", with no purchase of this run");
    }
    std::printf("history: %zu paid, %zu records, %lld gems\n", paid.size(),
                TrovixIAPSyncNamespace::Inst()->transactions2->Keys().size(), (long long)(expected - start));
}

void PlayHistory(uint64_t seed)
{
    std::mt19937_64 random(seed);
    const test::TempFolder temp;
    const Folder folder{temp.StoryTold().path()};
    const int runs = 1 + int(random() % 4);
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        const uint64_t runSeed = random();
        ASSERT_TRUE(test::InAProcessOfItsOwn([&] { RandomRun(folder, runSeed, run == 0).Play(); }));
    }
    SCOPED_TRACE("the last run");
    // The store delivers what it holds again at a start, so the game may need one more to be still.
    ASSERT_TRUE(test::InAProcessOfItsOwn([&] { SettleRun(folder); }));
}

class PurchaseHistory : public ::testing::TestWithParam<uint64_t> {};

TEST_P(PurchaseHistory, EveryPaidPackIsGrantedOnceAndShownAtMostOnce)
{
    const char* many = std::getenv("ZB_PURCHASE_HISTORIES");
    if (!many) {
        PlayHistory(GetParam());
        return;
    }
    if (GetParam() != 1)
        GTEST_SKIP() << "the other histories run from the first seed's test";
    uint64_t first = 0, count = 0;
    char colon = 0;
    std::istringstream(many) >> first >> colon >> count;
    for (uint64_t seed = first; seed < first + count && !HasFatalFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayHistory(seed);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PurchaseHistory, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

} // namespace
} // namespace zb
