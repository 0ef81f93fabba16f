// The gem store played with taps against the sandbox store and the local server: a purchase and a
// cancel, the dialogs of each store failure, an award that arrives outside a purchase, the inbox's
// retries, and a purchase interrupted at each step, after which a restart leaves the gems granted
// exactly once and nothing pending.
#include <gtest/gtest.h>

#include <fstream>

#include "game/data/RemoteDataMgr.h"
#include "game/startup/ReloaderMain.h"
#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"
#include "sandbox/store/SandboxStore.h"
#include "screens/gemstore/GemStorePlay.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

using Script = sandbox::SandboxStore::Script;
using namespace NewIAP;
constexpr int64_t kPackGems = 110; // "Buy1" sells gems_tier_2: 100 and a bonus of 10
using test::FailingDisk;
using test::Gems;
using test::InAProcessOfItsOwn;
using test::OpenStore;
using test::ServerGems;
bool (*const Ready)() = test::StoreReady;
bool (*const Settled)() = test::StoreSettled;

TEST(GemStore, BuyAPackAndCancelAnother)
{
    const test::TempFolder folder;
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    const int64_t start = Gems();
    OpenStore(game);
    EXPECT_TRUE(game.ShowsText("$1.99"));
    EXPECT_TRUE(game.ShowsText("x 110"));
    EXPECT_TRUE(game.Picture("gemstore.png"));

    ASSERT_TRUE(game.Tap("Buy1"));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("StoreSheet")); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Pouch of Gems"));
    EXPECT_TRUE(game.ShowsText("This is a test store: no money is charged."));
    EXPECT_TRUE(game.Picture("storesheet.png"));
    ASSERT_TRUE(game.Tap("SheetBuy"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return game.Find("GemAward") && !LoadingUI::IsShowing(); }));
    game.RunFor(1);
    EXPECT_TRUE(game.Picture("gemaward.png"));
    ASSERT_TRUE(game.Tap("AwardOk"));
    ASSERT_TRUE(game.RunUntilReplied(Settled));
    EXPECT_EQ(Gems(), start + kPackGems);
    EXPECT_TRUE(game.store().Unconfirmed().empty());

    ASSERT_TRUE(game.Tap("Buy0"));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("StoreSheet")); }));
    ASSERT_TRUE(game.Tap("SheetCancel"));
    ASSERT_TRUE(game.RunUntilReplied(Settled));
    game.RunFor(1);
    EXPECT_FALSE(GenericDialog::IsShowing()) << "a cancel shows no dialog";
    EXPECT_FALSE(game.Find("GemAward"));
    EXPECT_EQ(ServerGems(game), start + kPackGems);
}

TEST(GemStore, EachStoreFailureHasItsDialog)
{
    struct Row {
        int reason;        ///< -1: no network
        const char* title; ///< null: no dialog
        const char* message;
        bool retry;
    };
    const Row rows[] = {
        {0, "Purchases Unavailable", "Purchases are turned off on this device.", false},
        {1, "Purchases Unavailable", "Purchases are not available right now.", true},
        {2, "Purchase Cancelled", "Handful of Gems cannot be bought right now.", false},
        {3, "Purchase Problem", "could not confirm your purchase of Handful of Gems", false},
        {4, nullptr, nullptr, false},
        {5, "Purchase Cancelled", "The payment for Handful of Gems was declined.", true},
        {6, "Purchase Problem", "You have already received Handful of Gems.", false},
        {7, "Purchase Cancelled", "Please check your Google account", true},
        {9, "Purchase Cancelled", "Something went wrong buying Handful of Gems.", true},
        {-1, "Purchases Unavailable", "You need an internet connection to buy gems.", true},
    };
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    const int64_t start = Gems();
    OpenStore(game);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        game.store().SetNetworkReachable(row.reason >= 0);
        if (row.reason >= 0)
            game.store().ScriptNext({.answer = Script::Answer::Fail, .failureReason = row.reason});
        ASSERT_TRUE(game.Tap("Buy0"));
        game.RunFor(1);
        if (!row.title) {
            EXPECT_FALSE(GenericDialog::IsShowing());
            continue;
        }
        ASSERT_TRUE(GenericDialog::IsShowing());
        EXPECT_TRUE(game.ShowsText(row.title));
        EXPECT_TRUE(game.ShowsText(row.message));
        EXPECT_EQ(bool(game.Find("DialogButtonConfirm")), row.retry);
        ASSERT_TRUE(game.Tap(row.retry ? "DialogButtonCancel" : "DialogButton"));
        ASSERT_TRUE(game.RunUntilReplied(Settled));
        EXPECT_EQ(TrovixIAPManager::showingErrorDialog(), 0);
    }
    game.store().SetNetworkReachable(true);
    EXPECT_EQ(ServerGems(game), start);
}

/// The purchase of that store product checked once more, as a recovery does: its receipt was granted
/// before, so the server answers that it was.
PurchaseHandlePtr CheckAgain(const StoreProductPtr& product)
{
    auto again = PurchaseHandle::Create(product);
    again->SetTransactionId(product->transactionID);
    EXPECT_TRUE(again->AdvanceTransaction(LoadingFromSyncData));
    EXPECT_TRUE(again->AdvanceTransaction(VerifyingRecovered));
    return again;
}

TEST(GemStore, AnAwardFromOutsideTheStoreWaitsForThePurchaseAndEachShowsOnce)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    OpenStore(game);
    ASSERT_TRUE(game.Tap("Buy1"));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("StoreSheet")); }));
    ASSERT_TRUE(game.Tap("SheetBuy"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return game.Find("GemAward") && !LoadingUI::IsShowing(); }));
    // The store product as the store delivered it, with this purchase's receipt.
    auto delivered = std::make_shared<StoreProduct>(*PurchaseHandleRegistry::allPurchaseHandles().back()->storeProduct);
    ASSERT_TRUE(game.Tap("AwardOk"));
    ASSERT_TRUE(game.RunUntilReplied(Settled));
    const int64_t gems = Gems();

    // An award that arrives while the player is in the store's sheet (a purchase started elsewhere)
    // waits, and shows once that purchase ends, here by a cancel.
    ASSERT_TRUE(game.Tap("Buy0"));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("StoreSheet")); }));
    game.store().ScriptNext({});
    PurchaseHandlePtr outside = TrovixIAPManager::MakePurchase("gems_tier_2", "");
    ASSERT_TRUE(game.RunUntilReplied([&] { return outside->Status() == Awarded; }));
    game.RunFor(1);
    EXPECT_FALSE(game.Find("GemAward")) << "one purchase at a time";
    ASSERT_TRUE(game.Tap("SheetCancel"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return bool(game.Find("GemAward")); }));
    ASSERT_TRUE(game.Tap("AwardOk"));
    ASSERT_TRUE(game.RunUntilReplied(Settled));
    EXPECT_EQ(ServerGems(game), gems + kPackGems);

    // The first purchase checked once more, as a recovery does: the server granted it before, and
    // the player was thanked for it, so nothing shows.
    PurchaseHandlePtr again = CheckAgain(delivered);
    ASSERT_TRUE(game.RunUntilReplied([&] { return again->Status() == AlreadyAwarded; }));
    game.RunFor(2);
    EXPECT_FALSE(game.Find("GemAward")) << "an award that granted nothing shows nothing";
    EXPECT_EQ(ServerGems(game), gems + kPackGems);

    // A reload starts a new store, which hears of every purchase of the run again.
    const size_t handlers = TrovixIAPManager::HandlerCount();
    ReloaderMain::Reload();
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    game.RunFor(5);
    EXPECT_FALSE(game.Find("GemAward")) << "an award granted before shows once a run";
    EXPECT_EQ(TrovixIAPManager::HandlerCount(), handlers) << "the old store left no handler behind";
}

TEST(GemStore, ARetryFromTheInboxEndsItsOverlay)
{
    enum class Given { Nothing, RecordOfAnotherReceipt, PurchaseThatNeverEnds };
    struct Row {
        const char* id;
        Given given;
        double overlaySeconds; ///< how long the loading overlay stays up
        bool pendingAfter;     ///< the record still waits for a retry
    };
    const Row rows[] = {
        {"t-none", Given::Nothing, 0, false},
        // The store holds no receipt of that transaction: a check would post another's.
        {"t-other", Given::RecordOfAnotherReceipt, 0, true},
        {"t-wait", Given::PurchaseThatNeverEnds, 30, false},
    };
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    ASSERT_TRUE(game.RunUntilReplied([] { return !LoadingUI::IsShowing(); }));
    auto ns = TrovixIAPSyncNamespace::Inst();
    ASSERT_FALSE(TrovixIAPManager::GetProducts().empty());
    const ProductHandlePtr product = TrovixIAPManager::GetProducts().front();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        if (row.given == Given::RecordOfAnotherReceipt) {
            auto record = std::make_shared<IAPPendingTransactionSyncData>();
            record->productId->SetData(product->ShortProductId());
            record->SetStatusData(Verifying);
            ns->transactions2->Add(row.id, record);
        }
        PurchaseHandlePtr live;
        if (row.given == Given::PurchaseThatNeverEnds) {
            live = PurchaseHandle::Create(product->ShortProductId());
            live->SetTransactionId(row.id);
        }
        PurchasingMgr::_inst()->RetryPurchase(row.id, nullptr);
        if (row.overlaySeconds > 0) {
            EXPECT_TRUE(LoadingUI::IsShowing());
            game.RunFor(row.overlaySeconds - 1);
            EXPECT_TRUE(LoadingUI::IsShowing()) << "the purchase may still end";
            game.RunFor(2);
        }
        EXPECT_FALSE(LoadingUI::IsShowing());
        game.RunFor(3);
        EXPECT_FALSE(LoadingUI::IsShowing());
        EXPECT_EQ(ns->IsPurchasePending(row.id), row.pendingAfter);
        if (row.given != Given::PurchaseThatNeverEnds)
            EXPECT_FALSE(PurchaseHandleRegistry::FindPurchaseHandle(row.id)) << "nothing was checked";
    }
}

enum class Interruption { Kill, Reload, DropReply, FailDisk, KillUnrecorded, DeliverTwice };

/// Runs until the store has delivered the purchase, which it keeps until the game confirms it.
void BuyUntilDelivered(test::GameDriver& game, Script script)
{
    game.store().ScriptNext(script);
    ASSERT_TRUE(game.Tap("Buy1"));
    ASSERT_TRUE(game.RunUntil([&] { return !game.store().Unconfirmed().empty(); }, 5));
}

void Interrupt(Interruption step, const std::filesystem::path& data)
{
    FailingDisk disk;
    test::GameDriver game({.dataDir = data});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    std::ofstream(data / "gems_before.txt") << Gems();
    OpenStore(game);
    switch (step) {
    case Interruption::Kill:
        BuyUntilDelivered(game, {});
        // The receipt check is under way: the process dies without a word to anyone.
        test::DieHere();
    case Interruption::Reload:
        BuyUntilDelivered(game, {});
        ReloaderMain::Reload();
        game.Step();
        ASSERT_TRUE(game.RunUntilReplied(Ready));
        game.RunFor(6); // the award wait goes on after the reload
        break;
    case Interruption::DropReply:
        game.StopServer();
        BuyUntilDelivered(game, {});
        ASSERT_TRUE(game.RunUntilReplied([] {
            auto& all = PurchaseHandleRegistry::allPurchaseHandles();
            return !all.empty() && all.back()->Status() == VerificationStuck;
        }));
        EXPECT_EQ(game.store().Unconfirmed().size(), 1u) << "an unchecked purchase stays with the store";
        game.RestartServer();
        break;
    case Interruption::FailDisk:
        FileSystem::Install(&disk);
        disk.failing = true;
        BuyUntilDelivered(game, {});
        game.RunFor(8);
        disk.failing = false;
        FileSystem::Install(nullptr);
        break;
    case Interruption::KillUnrecorded:
        // No record of the purchase can be written, so the store is never told it was granted; then
        // the process dies. The store delivers the purchase again at the next start.
        FileSystem::Install(&disk);
        disk.failing = true;
        BuyUntilDelivered(game, {});
        game.RunFor(8);
        EXPECT_EQ(game.store().Unconfirmed().size(), 1u) << "nothing is confirmed before its record is saved";
        test::DieHere();
    case Interruption::DeliverTwice:
        BuyUntilDelivered(game, {.deliverTwice = true});
        ASSERT_TRUE(game.RunUntilReplied([&] { return game.store().Unconfirmed().empty(); }));
        break;
    }
}

void CheckAfterRestart(const std::filesystem::path& data)
{
    int64_t before = -1;
    std::ifstream(data / "gems_before.txt") >> before;
    ASSERT_GE(before, 0);
    test::GameDriver game({.dataDir = data});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    ASSERT_TRUE(game.RunUntilReplied([&] { return game.store().Unconfirmed().empty() && Settled(); }));
    game.RunFor(6);
    EXPECT_EQ(ServerGems(game), before + kPackGems) << "granted exactly once";
    EXPECT_TRUE(game.store().Unconfirmed().empty());
    EXPECT_TRUE(TrovixIAPSyncNamespace::Inst()->GetPurchases(TransactionFilter::Pending).empty());
    PurchasingMgr::_inst()->RefreshLocalMessages();
    EXPECT_TRUE(PurchasingMgr::_inst()->LocalMessages().empty()) << "no retry message is left";
}

TEST(GemStore, AnInterruptedPurchaseIsGrantedExactlyOnce)
{
    const std::pair<Interruption, const char*> steps[] = {{Interruption::Kill, "kill"},
                                                          {Interruption::Reload, "reload"},
                                                          {Interruption::DropReply, "drop the reply"},
                                                          {Interruption::FailDisk, "fail the disk"},
                                                          {Interruption::KillUnrecorded, "kill before the record"},
                                                          {Interruption::DeliverTwice, "deliver twice"}};
    for (const auto& [step, name] : steps) {
        SCOPED_TRACE(name);
        const test::TempFolder folder;
        const std::filesystem::path data = folder.StoryTold().path();
        ASSERT_TRUE(InAProcessOfItsOwn([&] { Interrupt(step, data); }));
        EXPECT_TRUE(InAProcessOfItsOwn([&] { CheckAfterRestart(data); }));
    }
}

} // namespace
} // namespace zb
