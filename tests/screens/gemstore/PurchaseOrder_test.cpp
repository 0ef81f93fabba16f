// Purchases that overlap, come again after a restart or end on an error path: each store transaction
// is confirmed only after its own receipt check has an answer, a purchase granted before is confirmed
// without an award, one transaction is thanked for once, and the store's opening lets go of the
// loading overlay as often as it took it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
constexpr const char* kPack = "gems_tier_2"; // 100 gems and a bonus of 10
constexpr int64_t kPackGems = 110;

void Boot(test::GameDriver& game)
{
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(test::StoreReady));
    ASSERT_TRUE(game.RunUntilReplied(test::StoreSettled));
}

PurchaseHandlePtr Handle(const std::string& transactionId)
{
    return PurchaseHandleRegistry::FindPurchaseHandle(transactionId);
}

void SaveNumber(const std::filesystem::path& file, int64_t value)
{
    std::ofstream(file) << value;
}

int64_t LoadNumber(const std::filesystem::path& file)
{
    int64_t value = -1;
    std::ifstream(file) >> value;
    return value;
}

/// Runs for a while, closing each award popup on show; gives the transactions whose award showed
/// meanwhile (one popup may show several awards one after another).
std::vector<std::string> AwardsShown(test::GameDriver& game, double seconds)
{
    const size_t before = PurchasingMgr::AwardsShownThisRun().size();
    for (double t = 0; t < seconds; t += 0.5) {
        game.RunFor(0.5);
        if (game.Find("GemAward"))
            EXPECT_TRUE(game.Tap("AwardOk"));
    }
    const auto& all = PurchasingMgr::AwardsShownThisRun();
    return {all.begin() + long(before), all.end()};
}

/// The game played in processes of its own on one data folder, one after another; each run's
/// failures show as it runs. A kill ends a run at once.
class Runs {
public:
    const std::filesystem::path& data() const { return _data; }
    void Play(const std::function<void()>& run)
    {
        ++_count;
        EXPECT_TRUE(test::InAProcessOfItsOwn(run)) << "run " << _count;
    }
    void SaveGems() const { SaveNumber(_data / "gems_before.txt", test::Gems()); }
    int64_t GemsBefore() const { return LoadNumber(_data / "gems_before.txt"); }

private:
    test::TempFolder _folder;
    std::filesystem::path _data = _folder.StoryTold().path();
    int _count = 0;
};

TEST(PurchaseOrder, AVerdictConfirmsOnlyTheTransactionItChecked)
{
    Runs runs;
    runs.Play([&] {
        auto faults = std::make_shared<test::ServerFaults>(1);
        test::GameDriver game({.dataDir = runs.data(), .faults = faults});
        Boot(game);
        runs.SaveGems();
        // The server holds each receipt check for 3.5 s; the second purchase of the same pack is
        // delivered while the first one's check is under way.
        faults->Set(test::ServerFaults::Mode::Slow, 3.5);
        game.store().ScriptNext({});
        game.store().ScriptNext({.delaySeconds = 1.5f});
        TrovixIAPManager::MakePurchase(kPack, "");
        TrovixIAPManager::MakePurchase(kPack, "");
        ASSERT_TRUE(game.RunUntil([&] { return game.store().Unconfirmed().size() == 2; }, 3));
        const std::vector<std::string> ids = game.store().Unconfirmed();
        ASSERT_TRUE(game.RunUntil([&] { return Handle(ids[0]) && Step(Handle(ids[0])->Status()) >= 3; }, 10));
        game.RunFor(0.2);
        ASSERT_TRUE(Handle(ids[1]));
        ASSERT_EQ(Step(Handle(ids[1])->Status()), 2) << "the second check has no answer yet";
        EXPECT_EQ(game.store().Unconfirmed(), std::vector<std::string>{ids[1]})
            << "the first verdict confirms the first transaction, and only that";
        test::DieHere(); // before the second check has an answer
    });
    runs.Play([&] {
        test::GameDriver game({.dataDir = runs.data()});
        Boot(game);
        ASSERT_TRUE(game.RunUntilReplied([&] { return game.store().Unconfirmed().empty() && test::StoreSettled(); }));
        AwardsShown(game, 6);
        EXPECT_EQ(test::ServerGems(game), runs.GemsBefore() + 2 * kPackGems) << "both packs";
        EXPECT_TRUE(TrovixIAPSyncNamespace::Inst()->GetPurchases(TransactionFilter::Pending).empty());
    });
}

TEST(PurchaseOrder, APurchaseGrantedBeforeIsConfirmedWithoutAnAward)
{
    Runs runs;
    runs.Play([&] {
        test::GameDriver game({.dataDir = runs.data()});
        Boot(game);
        runs.SaveGems();
        // The game dies the moment the pack is awarded: the store still holds the purchase and
        // delivers it again at the next start.
        TrovixIAPManager::RegisterPurchaseStatusHandler(Awarded, [&](const PurchaseHandlePtr&) {
            EXPECT_EQ(game.store().Unconfirmed().size(), 1u);
            test::DieHere();
        });
        game.store().ScriptNext({});
        TrovixIAPManager::MakePurchase(kPack, "");
        game.RunUntilReplied([] { return false; }, 20);
        ADD_FAILURE() << "the pack was never awarded";
    });
    for (int again = 0; again < 2; ++again)
        runs.Play([&] {
            test::GameDriver game({.dataDir = runs.data()});
            Boot(game);
            AwardsShown(game, 8);
            EXPECT_TRUE(PurchasingMgr::AwardsShownThisRun().empty()) << "nothing new was granted";
            EXPECT_TRUE(game.store().Unconfirmed().empty());
            EXPECT_EQ(test::ServerGems(game), runs.GemsBefore() + kPackGems);
        });
}

TEST(PurchaseOrder, APurchaseCheckedAfterARestartIsThankedForOnce)
{
    Runs runs;
    runs.Play([&] {
        test::GameDriver game({.dataDir = runs.data()});
        Boot(game);
        runs.SaveGems();
        game.StopServer();
        game.store().ScriptNext({});
        TrovixIAPManager::MakePurchase(kPack, "");
        ASSERT_TRUE(game.RunUntilReplied([&] {
            auto& all = PurchaseHandleRegistry::allPurchaseHandles();
            return !all.empty() && all.back()->Status() == VerificationStuck;
        }));
        ASSERT_EQ(game.store().Unconfirmed().size(), 1u);
        std::ofstream(runs.data() / "transaction.txt") << game.store().Unconfirmed()[0];
    });
    runs.Play([&] {
        test::GameDriver game({.dataDir = runs.data()});
        Boot(game);
        AwardsShown(game, 10);
        std::string id;
        std::ifstream(runs.data() / "transaction.txt") >> id;
        EXPECT_EQ(PurchasingMgr::AwardsShownThisRun(), std::vector<std::string>{id}) << "thanked for once";
        EXPECT_TRUE(game.store().Unconfirmed().empty());
        EXPECT_EQ(test::ServerGems(game), runs.GemsBefore() + kPackGems);
    });
}

TEST(PurchaseOrder, ALateAnswerToASecondCheckLeavesTheVerdictAlone)
{
    // A reload starts the checks under way again, so one purchase may be checked twice; here the
    // second answer comes cut short after the first one was granted.
    auto faults = std::make_shared<test::ServerFaults>(1);
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .faults = faults});
    Boot(game);
    game.store().ScriptNext({});
    PurchaseHandlePtr purchase = TrovixIAPManager::MakePurchase(kPack, "");
    ASSERT_TRUE(game.RunUntilReplied([&] { return purchase->Status() == Awarded && test::StoreSettled(); }));
    faults->Set(test::ServerFaults::Mode::Cutting);
    TrovixIAPManager::iap().VerifyPurchase(purchase);
    game.RunFor(2);
    faults->Set(test::ServerFaults::Mode::None);
    EXPECT_EQ(purchase->Status(), Awarded);
    EXPECT_FALSE(TrovixIAPSyncNamespace::Inst()->IsPurchasePending(purchase->TransactionId()));
}

TEST(PurchaseOrder, TheStoreOpeningLetsGoOfTheOverlayAsOftenAsItTookIt)
{
    enum class Trouble { NoOffers, NoStore };
    for (Trouble trouble : {Trouble::NoOffers, Trouble::NoStore}) {
        SCOPED_TRACE(int(trouble));
        Runs runs;
        runs.Play([&] {
            test::GameDriver game({.dataDir = runs.data()});
            if (trouble == Trouble::NoStore)
                game.store().SetInitFailure(StoreInitFailure::PurchasingUnavailable);
            game.Step();
            ASSERT_TRUE(game.RunUntilReplied([] {
                auto store = PurchasingMgr::_inst();
                return test::GameDriver::Ready() && store &&
                       store->SystemStatus() != PurchasingMgr::IAPStatus::Intializing && store->IsProductListReady();
            }));
            ASSERT_TRUE(game.RunUntilReplied(test::StoreSettled));
            if (trouble == Trouble::NoOffers) {
                game.StopServer();
                PurchasingMgr::_inst()->UpdateProductList();
                ASSERT_TRUE(game.RunUntilReplied([] { return !PurchasingMgr::_inst()->IsProductListReady(); }));
            }
            LoadingUI::ShowLoadingUI(); // somebody else's wait
            PurchasingMgr::_inst()->ShowStore();
            ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
            GenericDialog::Inst()->OnButtonClicked(0); // the overlay lies over it
            game.RunFor(1);
            EXPECT_EQ(LoadingUI::RefCount(), 1) << "the other wait still holds the overlay";
            LoadingUI::HideLoadingUI();
        });
    }
}

TEST(PurchaseOrder, AFailureNamesItsExceptionByItsPlainClassName)
{
    const test::TempFolder folder;
    const std::filesystem::path data = folder.StoryTold().path();
    {
        test::GameDriver game({.dataDir = data});
        Boot(game);
        auto handle = PurchaseHandle::Create(kPack);
        ASSERT_TRUE(handle->AdvanceTransaction(Purchasing));
        ASSERT_TRUE(handle->ReportError(PurchasingStuck, std::make_exception_ptr(std::out_of_range("no such slot"))));
        game.RunFor(1);
    }
    std::stringstream all;
    for (const char* file : {"analytics.jsonl", "cloud_analytics.jsonl"})
        all << std::ifstream(data / file).rdbuf();
    EXPECT_NE(all.str().find("out_of_range: no such slot"), std::string::npos);
    EXPECT_EQ(all.str().find("St12out_of_range"), std::string::npos);
}

} // namespace
} // namespace zb
