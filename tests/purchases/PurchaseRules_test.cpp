// The purchase layer's rules that need no store: the order of statuses, the failure rules, the
// predicates, the receipt verdicts and the catalogue's names and prices.
#include <gtest/gtest.h>

#include "purchases/StoreIAPEngine.h"
#include "purchases/TrovixIAPManager.h"
#include "screens/gemstore/PurchasingMgr.h"

namespace zb::NewIAP {
namespace {

// The manager is reached through static calls, so what a test registers would outlive it. Shutdown
// after each test keeps a handler that captured a test's locals by reference from being called
// once they are gone.
class PurchaseRules : public ::testing::Test {
protected:
    void TearDown() override { TrovixIAPManager::Shutdown(); }
};

TEST_F(PurchaseRules, MovesThatAreNotFailuresFollowThePipeline)
{
    struct Row {
        TransactionStatus from, to;
        bool ok;
    };
    // Repeating a status is not a move, so Purchasing to Purchasing is refused. Steps cannot be
    // skipped: Purchasing does not lead straight to ReadyToAward, nor Verified to Awarded.
    // AlreadyAwarded is reached from the two verifying steps but not from Verified, and
    // LoadingFromSyncData can be entered even from UserCancelled.
    const Row rows[] = {
        {UnknownStatus, Purchasing, true},
        {Purchasing, Purchasing, false},
        {Purchasing, Verifying, true},
        {Purchasing, ReadyToAward, false},
        {Verifying, Verified, true},
        {VerifyingRecovered, Verified, true},
        {Verified, AlreadyAwarded, false},
        {Verifying, AlreadyAwarded, true},
        {VerifyingRecovered, AlreadyAwarded, true},
        {Recovering, Authorizing, true},
        {Verifying, Authorizing, false},
        {UnknownStatus, StillInitializingIAP, true},
        {Purchasing, StillInitializingIAP, false},
        {StillInitializingIAP, Purchasing, true},
        {UserCancelled, LoadingFromSyncData, true},
        {LoadingFromSyncData, VerifyingRecovered, true},
        {LoadingFromSyncData, VerifiedFromSyncData, true},
        {LoadingFromSyncData, LoadingFromSyncData, false},
        {Verified, SimulatingError, true},
        {VerifiedFromSyncData, ReadyToAward, true},
        {ReadyToAward, Awarded, true},
        {Verified, Awarded, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PurchaseHandle::IsNonErrorTransitionOK(r.from, r.to), r.ok)
            << ToString(r.from) << " -> " << ToString(r.to);
}

TEST_F(PurchaseRules, FailuresAreFinalExceptAnUnknownError)
{
    auto handle = PurchaseHandle::Create("pack");
    EXPECT_FALSE(handle->AdvanceTransaction(UserCancelled)) << "a failure is reported, not advanced to";
    EXPECT_FALSE(handle->ReportError(Purchasing)) << "and a success is not reported";
    // The two refused calls left the handle as it was, so it can still take its first step.
    ASSERT_TRUE(handle->AdvanceTransaction(Purchasing));
    EXPECT_FALSE(handle->AdvanceTransaction(Purchasing));

    ASSERT_TRUE(handle->ReportError(UnknownError));
    EXPECT_TRUE(handle->ReportError(PaymentDeclined)) << "an unknown error may become a precise one";
    // The failure is now a precise one, so a further report is refused and the status stays
    // PaymentDeclined.
    EXPECT_FALSE(handle->ReportError(VerificationStuck));
    EXPECT_EQ(handle->Status(), PaymentDeclined);
    EXPECT_FALSE(handle->AdvanceTransaction(Verifying)) << "no way out of a failure";
    EXPECT_TRUE(handle->Failed());
    EXPECT_TRUE(handle->IsTransactionFinishedAndShouldNeverRetry());
    EXPECT_FALSE(handle->IsWaitable());
}

TEST_F(PurchaseRules, PendingAndFinalByStep)
{
    struct Row {
        TransactionStatus s;
        bool pending, final;
    };
    // In each row exactly one of the two flags is set. A stuck step is not final by itself:
    // PurchasingStuck ends the purchase, while VerificationStuck stays pending, as do Interrupted
    // and FailedToAward.
    const Row rows[] = {
        {UnknownStatus, true, false},    {Purchasing, true, false},         {UserCancelled, false, true},
        {PurchasingStuck, false, true},  {Verifying, true, false},          {VerificationStuck, true, false},
        {SignatureInvalid, false, true}, {VerifyingRecovered, true, false}, {Interrupted, true, false},
        {FailedToAward, true, false},    {ReadyToAward, true, false},       {Awarded, false, true},
        {AlreadyAwarded, false, true},   {PurchaseRevoked, false, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsPending(r.s), r.pending) << ToString(r.s);
        EXPECT_EQ(IsFinalStatus(r.s), r.final) << ToString(r.s);
    }
}

TEST_F(PurchaseRules, StatusTextsReadBackAndUnknownValuesAreNumbers)
{
    TransactionStatus parsed = UnknownStatus;
    // UnknownStatus comes last because `parsed` starts with that value; by then it holds
    // FailedToAward, so a parser that left its output untouched would be caught.
    for (TransactionStatus s : {VerificationStuck, AlreadyAwarded, FailedToAward, UnknownStatus}) {
        ASSERT_TRUE(TryParseStatus(ToString(s), parsed));
        EXPECT_EQ(parsed, s);
    }
    // A value without a name is written in decimal: 0x1801 is 4096 + 2048 + 1 = 6145.
    EXPECT_EQ(ToString(TransactionStatus(0x1801)), "6145");
    // The number of a named status reads back as that status. `parsed` holds UnknownStatus from
    // the loop, so the check below proves it was set.
    ASSERT_TRUE(TryParseStatus("12290", parsed));
    EXPECT_EQ(parsed, VerificationStuck);
    EXPECT_FALSE(TryParseStatus("", parsed));
    // A misspelt name is refused, not matched to the nearest status.
    EXPECT_FALSE(TryParseStatus("Verifed", parsed));
    // A cancelled purchase has an analytics name of its own, while Verified is sent under its
    // status name.
    EXPECT_EQ(PurchaseHandle::StatusToAnalyticsString(UserCancelled), "purchase_cancelled");
    EXPECT_EQ(PurchaseHandle::StatusToAnalyticsString(Verified), "Verified");
}

TEST_F(PurchaseRules, ReceiptVerdicts)
{
    struct Row {
        const char* name;
        StoreIAPEngine::ReceiptInfo info;
        const char* purchaseId; ///< null: the purchase has none yet
        TransactionStatus verdict;
        const char* idAfter;
    };
    using R = StoreIAPEngine::ReceiptInfo;
    // "Granted before" and "cancelled" both set the first of the three flags, so that flag alone
    // does not settle the verdict. For an invalid receipt the error text decides, and case
    // matters: "ID" makes it SuspiciousValidation, "id" leaves it SignatureInvalid. A valid
    // receipt must still name the same product and transaction, and an empty id does not count as
    // a match.
    const Row rows[] = {
        {"good", R{"pack", "t-1", false, true, false, ""}, "t-1", Verified, "t-1"},
        {"granted before", R{"pack", "t-1", true, false, true, ""}, "t-1", AlreadyAwarded, "t-1"},
        {"cancelled", R{"pack", "t-1", true, true, false, ""}, "t-1", PurchaseRevoked, "t-1"},
        {"invalid, an ID at fault", R{"pack", "t-1", false, false, false, "product ID does not match"}, "t-1",
         SuspiciousValidation, "t-1"},
        {"invalid, lower-case id", R{"pack", "t-1", false, false, false, "bad id"}, "t-1", SignatureInvalid, "t-1"},
        {"invalid, no text", R{"pack", "t-1", false, false, false, ""}, "t-1", SignatureInvalid, "t-1"},
        {"other product", R{"other", "t-1", false, true, false, ""}, "t-1", SuspiciousValidation, "t-1"},
        {"empty id in reply", R{"pack", "", false, true, false, ""}, "t-1", SuspiciousValidation, "t-1"},
        {"other transaction", R{"pack", "t-2", false, true, false, ""}, "t-1", SuspiciousValidation, "t-1"},
        {"purchase takes the reply's id", R{"pack", "t-9", false, true, false, ""}, nullptr, Verified, "t-9"},
    };
    StoreIAPEngine engine;
    for (const Row& r : rows) {
        auto purchase = PurchaseHandle::Create("pack");
        // Without an id the purchase has nothing to compare, so it takes the one in the reply, t-9
        // in the last row.
        if (r.purchaseId)
            purchase->SetTransactionId(r.purchaseId);
        EXPECT_EQ(engine.ProcessReceipt(&r.info, *purchase), r.verdict) << r.name;
        // A mismatch must not overwrite the purchase's own id: the "other transaction" row brings
        // t-2 and the purchase keeps t-1.
        EXPECT_EQ(purchase->TransactionId(), r.idAfter) << r.name;
    }
    auto purchase = PurchaseHandle::Create("pack");
    // No receipt at all gives VerificationStuck, which counts as pending, so the purchase is not
    // given up.
    EXPECT_EQ(engine.ProcessReceipt(nullptr, *purchase), VerificationStuck);
    TransactionStatus combined = Verified;
    R bad{"other", "t-1", false, true, false, ""};
    // This overload merges the verdict into `combined`. The receipt names another product and
    // would fail by itself, yet the earlier Verified stands.
    engine.ProcessReceipt(&bad, *purchase, combined);
    EXPECT_EQ(combined, Verified) << "a failure does not replace a success";
}

TEST_F(PurchaseRules, ADeliveryTakesOnlyItsOwnHandleOrOneStillStartingItsPurchase)
{
    struct Row {
        const char* name;
        std::vector<TransactionStatus> steps; ///< the handle's way before the delivery; a failure is reported
        const char* id;                       ///< the handle's transaction id, null: none
        bool taken;
    };
    // The delivery below carries t-7. A handle with that id is taken even after a cancel, and one
    // with another id is left alone. A handle without an id is taken only if it has not failed.
    const Row rows[] = {
        {"new", {}, nullptr, true},
        {"purchasing", {Purchasing}, nullptr, true},
        {"cancelled", {Purchasing, UserCancelled}, nullptr, false},
        {"another transaction", {Purchasing}, "t-3", false},
        {"this transaction, cancelled", {Purchasing, UserCancelled}, "t-7", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The registry is shared by all rows, and each row uses the same product id; a handle left
        // from the row before could be found instead of this row's.
        PurchaseHandleRegistry::allPurchaseHandles().clear();
        auto product = std::make_shared<StoreProduct>();
        product->definition = {"pack", "pack", StoreProductType::Consumable};
        auto handle = PurchaseHandle::Create(product);
        // Each kind of status needs its own call, since AdvanceTransaction refuses failures and
        // ReportError refuses the others.
        for (TransactionStatus s : r.steps)
            ASSERT_TRUE(HasFailureBit(s) ? handle->ReportError(s) : handle->AdvanceTransaction(s)) << ToString(s);
        if (r.id)
            handle->SetTransactionId(r.id);
        // The product gets its id only after the handle was made, so the handle's id comes from
        // the row alone until the delivery is matched.
        product->transactionID = "t-7";
        auto delivered = PurchaseHandleRegistry::FindOrCreatePurchaseHandle(product, true);
        EXPECT_EQ(delivered == handle, r.taken);
        if (r.taken)
            EXPECT_EQ(delivered->TransactionId(), "t-7");
        else
            EXPECT_EQ(delivered->Status(), UnknownStatus) << "a fresh handle";
    }
}

TEST_F(PurchaseRules, StoreFailureReasons)
{
    struct Row {
        int reason;
        TransactionStatus status;
    };
    // Reasons 7 and 9 both give UnknownError, so a reason without a status of its own still ends
    // as a failure.
    const Row rows[] = {
        {0, PurchasingUnavailable}, {1, ExistingPurchasePending}, {2, ProductUnavailable},   {3, SignatureInvalid},
        {4, UserCancelled},         {5, PaymentDeclined},         {6, DuplicateTransaction}, {7, UnknownError},
        {9, UnknownError}};
    for (const Row& r : rows)
        EXPECT_EQ(StoreIAPEngine::StatusOfPurchaseFailure(r.reason), r.status) << r.reason;
    EXPECT_EQ(StoreIAPEngine::GetInitErrorAsStatus(-2), FailedToInitialize);
    EXPECT_EQ(StoreIAPEngine::GetInitErrorAsInitializeResult(2), StoreIAPEngine::StoreDeniedApp);
}

TEST_F(PurchaseRules, NamesAndPricesOfAProduct)
{
    auto withStore = std::make_shared<StoreProduct>();
    withStore->definition = {"pack", "pack", StoreProductType::Consumable};
    // The app name in brackets at the end of the title must not reach the player, and 4.99, which
    // has no exact binary form, must come out as exactly 499 cents.
    withStore->metadata =
        std::make_shared<StoreProductMetadata>(StoreProductMetadata{"100 Gems (Some App)", "$4.99", 4.99, "usd"});
    auto handle = PurchaseHandle::Create(withStore);
    EXPECT_EQ(handle->DisplayName(), "100 Gems");
    EXPECT_EQ(handle->PriceInCents(), 499);
    // With no product definition attached, the handler name is the product id.
    EXPECT_EQ(handle->HandlerName(), "pack");

    auto def = std::make_shared<IAPProductDefinition>();
    def->productId = "pack";
    // An empty handler counts as none, so the analytics action "gempack" is used in its place.
    def->SetHandler("");
    def->SetAnalyticsAction("gempack");
    def->titleFallback = "Pouch";
    handle->customProductInfo = def;
    EXPECT_EQ(handle->HandlerName(), "gempack");
    EXPECT_EQ(handle->PriceInCents(), 0) << "a definition's 0 stands even when the store knows a price";

    // This handle has no store product, so its title and price can only come from the definition.
    auto bare = PurchaseHandle::Create("pack");
    bare->customProductInfo = def;
    // Both handles share `def`, so this changes the first one's price as well; the check for 0 has
    // to come before it.
    def->priceInCents = 499;
    EXPECT_EQ(bare->DisplayName(), "Pouch");
    EXPECT_EQ(bare->DisplayPrice(), "$4.99");
    // Cents are padded to two digits: 5 gives $0.05, not $0.5.
    EXPECT_EQ(PurchasingMgr::PriceText(5), "$0.05");
    EXPECT_EQ(PurchasingMgr::PriceText(1000), "$10.00");
    EXPECT_EQ(PurchasingMgr().GetIAPOffer("pack"), nullptr) << "before any offer list, no product has an offer";
}

TEST_F(PurchaseRules, HandlersMayComeAndGoDuringADispatch)
{
    std::vector<std::string> calls;
    TrovixIAPManager::Registration self;
    int key = 0;
    // The handler removes itself and adds another while the dispatch that called it is still
    // running, so the dispatch has to survive changes to its list. `self` is captured by reference
    // because it gets its value only after the registration returns.
    self = TrovixIAPManager::RegisterPurchaseStatusHandler(TransactionStatus(1), [&](const PurchaseHandlePtr&) {
        calls.push_back("first");
        TrovixIAPManager::UnregisterHandler(self);
        TrovixIAPManager::RegisterPurchaseStatusHandler(
            TransactionStatus(1), [&](const PurchaseHandlePtr&) { calls.push_back("late"); }, &key);
    });
    TrovixIAPManager::RegisterPurchaseStatusHandler(TransactionStatus(1),
                                                    [&](const PurchaseHandlePtr&) { calls.push_back("second"); });
    // Created after both registrations: a replay during the first one would run the handler before
    // `self` is set.
    auto handle = PurchaseHandle::Create("pack");
    // "first" runs and registers the new handler, whose replay adds "late" at once; the dispatch
    // then goes on to "second" and finally to the new handler, which adds "late" again.
    ASSERT_TRUE(handle->AdvanceTransaction(Purchasing));
    // The new handler is replayed over the purchase at once and then dispatched to as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late", "second", "late"}));
    calls.clear();
    ASSERT_TRUE(handle->ReportError(UserCancelled));
    EXPECT_TRUE(calls.empty()) << "a step handler hears no failure";
}

TEST_F(PurchaseRules, CountUpAndAbbreviations)
{
    int64_t at = 0;
    std::vector<int64_t> steps;
    // Ends only if each step is above zero, and at exactly 250000 only if none overshoots. The
    // first two steps leave 137653 and then 25306, and the third is cut down to 13124.
    while (at < 250000) {
        steps.push_back(PurchasingMgr::CountUpStep(250000 - at));
        at += steps.back();
    }
    EXPECT_EQ(at, 250000);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 112347);
    EXPECT_EQ(steps[1], 112347);
    EXPECT_EQ(steps[2], 13124);
    // Up to here the number is written in full. 12500 is rounded up to 13K, and the largest int64
    // must also round up to 9,223,372,037B without overflowing on the way.
    EXPECT_EQ(PriceHelper::AbbreviatePrice(9999), "9,999");
    EXPECT_EQ(PriceHelper::AbbreviatePrice(12500), "13K");
    EXPECT_EQ(PriceHelper::AbbreviatePrice(INT64_MAX), "9,223,372,037B");
}

} // namespace
} // namespace zb::NewIAP
