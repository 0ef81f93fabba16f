/*
 * Serves the inbox, news, promo codes, social accounts, referral rewards and purchases. The
 * handlers change the caller's state in place through the reference from call.Me() and go to
 * call.store() for records outside it, such as messages and transactions. Checks come before the
 * first grant, so a call that fails one leaves the balances alone. A malformed body throws a
 * Refusal, while a promo or receipt problem comes back in the error field of an ordinary reply.
 */
#include "platform/Hmac.h"
#include "server/Refusal.h"
#include "server/api/Handlers.h"
#include "server/rules/Economy.h"
#include "server/rules/Leaderboard.h"

namespace zb::server::api {
namespace {

// Takes whole numbers and numeric strings and skips the rest: [5, "12", "x", 1.5] gives 5 and 12.
// A string counts up to its first non-digit, so "12abc" also gives 12.
std::vector<int64_t> MessageIds(const Call& call)
{
    Json list = ParseJson(call.Text("messageIDs"), 2);
    if (!list.is_array())
        throw Refusal("messageIDs must be a JSON array");
    std::vector<int64_t> ids;
    for (const Json& item : list) {
        if (item.is_number_integer())
            ids.push_back(item.get<int64_t>());
        else if (item.is_string())
            try {
                ids.push_back(std::stoll(item.get<std::string>()));
            } catch (const std::exception&) {
            } // unknown ids are ignored
    }
    return ids;
}

/// Why a promo code cannot be redeemed now, or empty when it can.
std::string PromoProblem(Call& call, const Promo* promo, PlayerState& me)
{
    // This test has to come first, because the ones below dereference the promo.
    if (!promo)
        return "unknown code";
    // The window includes its start and excludes its end: from 100 to 200, the times 100 to 199
    // pass.
    if (call.now() < promo->start_time || call.now() >= promo->end_time)
        return "expired code";
    // RedeemPromo writes this same key after the grant, so the two spellings must stay alike.
    if (me.Item(Category::Server, "promo:" + promo->id) != 0)
        return "code already used";
    // With a max_claim_count of 3, a count of 3 holders already turns the next player away.
    if (call.store().ItemHolders(Category::Server, "promo:" + promo->id) >= promo->max_claim_count)
        return "code used up";
    return "";
}

/// The transaction id of a receipt that arrives without one: its own, or one made from its text.
std::string ReceiptTransaction(const std::string& receipt)
{
    // A receipt that cannot be parsed is no failure here: the Refusal is swallowed and the id
    // comes from the hash below.
    try {
        Json j = ParseJson(receipt, 4);
        // The first key that holds non-empty text wins; a number under one of these keys is passed
        // over.
        for (const char* key : {"transactionId", "TransactionID", "orderId"})
            if (j.is_object() && j.contains(key) && j[key].is_string() && !j[key].get<std::string>().empty())
                return j[key].get<std::string>();
    } catch (const Refusal&) {
    }
    // The id depends on the receipt's bytes alone, so the same text gets the same id each time.
    // Unsigned overflow wraps and is part of the hash.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : receipt)
        hash = (hash ^ c) * 1099511628211ull;
    // Holds 16 zero-padded hex digits and the terminating null.
    char text[17];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("receipt-") + text;
}

Json FriendRecord(Call& call, const Player& p)
{
    LeaderboardEvent event = EventAt(call.world(), call.now());
    // Stays null for a player with no enrollment in the current event who is not a rival either.
    Json board = nullptr;
    if (auto e = call.store().FindEnrollment(p.id, event.id))
        board = ToJson(*e);
    // Runs after the store lookup, so for a rival the computed entry replaces a stored one.
    for (size_t i = 0; i < call.catalog().rivals.size(); ++i)
        if (call.catalog().rivals[i].id == p.id)
            board = ToJson(RivalEnrollment(call.world(), i, event, call.now()));
    return {{"player", ToJson(p)},
            {"fb_acct", {{"fb_id", p.fb_id}, {"player_id", p.id}, {"name", p.name}, {"json", ""}}},
            {"leaderboard", board}};
}

} // namespace

Json MarkMessagesRead(Call& call)
{
    auto ids = MessageIds(call);
    call.store().MarkRead(call.Me().player.id, ids);
    return Json::object();
}

Json DeleteMessages(Call& call)
{
    auto ids = MessageIds(call);
    call.store().DeleteMessages(call.Me().player.id, ids);
    return Json::object();
}

Json GetNews(Call& call)
{
    Json out = Json::array();
    for (NewsItem item : call.catalog().news) {
        // The loop takes each item by value, so the prefix does not pile up in the shared catalog.
        // No slash is added here: baseUrl() must end with one.
        item.image_url = call.baseUrl() + "images/" + item.image_url;
        out.push_back(ToJson(item));
    }
    return out;
}

Json RedeemPromo(Call& call)
{
    PlayerState& me = call.Me();
    const Promo* promo = call.catalog().FindPromo(call.Text("promo"));
    std::string problem = PromoProblem(call, promo, me);
    if (!problem.empty())
        return {{"error", problem}};
    Grant(me.player, Currency::Gems, promo->gems);
    Grant(me.player, Currency::Tickets, promo->tickets);
    Grant(me.player, Currency::Coins, promo->coins);
    // Marks the code as used by this player; without it PromoProblem would let the same code
    // through again.
    me.items[{Category::Server, "promo:" + promo->id}] = 1;
    return {{"code", ToJson(*promo)}, {"player", ToJson(me.player)}, {"error", ""}};
}

Json LinkSocialId(Call& call)
{
    PlayerState& me = call.Me();
    const Json& body = call.Body();
    if (!body.is_object())
        throw Refusal("body must be an account");
    std::string fbId = TextAt(body, "fb_id", "");
    // The limit of 64 matches the longest id that SocialPictureId accepts.
    if (fbId.empty() || fbId.size() > 64)
        throw Refusal("account needs an fb_id");
    // The id moves: its former holder loses it before the caller gets it, so that a lookup by
    // fb_id leads to one player. Linking one's own id again skips this.
    if (auto holder = call.store().PlayerByFbId(fbId); holder && holder->id != me.player.id)
        if (PlayerState* other = call.Other(holder->id))
            other->player.fb_id.clear();
    me.player.fb_id = fbId;
    return Json::object();
}

Json GetFriends(Call& call)
{
    PlayerState& me = call.Me();
    const Json& body = call.Body();
    if (!body.is_array() || body.size() > 1000)
        throw Refusal("body must be a list of at most 1000 social ids");
    Json out = Json::array();
    for (const Json& id : body) {
        if (!id.is_string())
            throw Refusal("social ids must be text");
        auto p = call.store().PlayerByFbId(id.get<std::string>());
        // Unknown ids and the caller's own are dropped silently, so the reply can be shorter than
        // the list sent.
        if (p && p->id != me.player.id)
            out.push_back(FriendRecord(call, *p));
    }
    return out;
}

Json ReferralReward(Call& call)
{
    PlayerState& me = call.Me();
    int64_t count = call.store().TakeReferralRewards(call.userId());
    // A count of 3 with a reward of 20 gems grants 60; a count of 0 grants nothing.
    Grant(me.player, Currency::Gems, SaturatingMul(count, call.catalog().tuning.inviterRewardGems));
    return {{"rewardCount", count}, {"player", ToJson(me.player)}};
}

Json GetOffers(Call& call)
{
    Json out = Json::array();
    for (const Offer& o : call.catalog().offers)
        out.push_back(ToJson(o));
    return out;
}

/// Why a receipt is not to be trusted, or "" for a good one. The client reads an error that names
/// an "ID" as a receipt that does not fit the purchase, anything else as a bad signature.
std::string CheckReceipt(const Catalog& catalog, const std::string& receipt, const std::string& productId,
                         const std::string& transaction)
{
    Json j;
    try {
        j = ParseJson(receipt, 4);
    } catch (const Refusal&) {
        return "receipt is not signed";
    }
    // Without a receiptKey there is nothing to check a signature against, so every receipt is
    // refused.
    if (!j.is_object() || catalog.receiptKey.empty())
        return "receipt is not signed";
    const std::string orderId = TextAt(j, "orderId", "");
    const std::string product = TextAt(j, "productId", "");
    const std::string signature = TextAt(j, "signature", "");
    // The type is tested before the number is read below. An empty product passes here and is left
    // to the comparison with productId.
    if (!j.contains("purchaseTime") || !j["purchaseTime"].is_number_integer() || orderId.empty())
        return "receipt is not signed";
    const int64_t time = j["purchaseTime"].get<int64_t>();
    // The signed text is order, product and time joined by line feeds, as in "A1", "gems", "1700".
    // The signer must use the same order and separators, or no receipt matches.
    const std::string expected =
        HmacSha256Hex(catalog.receiptKey, orderId + "\n" + product + "\n" + std::to_string(time));
    if (!ConstantTimeEquals(signature, expected))
        return "receipt signature does not match";
    // The signature is settled by now, so the two ID errors below speak of receipts that are
    // genuinely signed.
    if (product != productId)
        return "product ID does not match the receipt";
    // Ties the id that VerifyPurchase records to the signed order; otherwise one receipt could be
    // granted again under another transactionId.
    if (transaction != orderId)
        return "transaction ID does not match the receipt";
    return "";
}

Json VerifyPurchase(Call& call)
{
    const Json& body = call.Body();
    if (!body.is_object())
        throw Refusal("body must be a receipt");
    std::string productId = TextAt(body, "productId", "");
    std::string receipt = TextAt(body, "receiptData", "");
    if (productId.empty() || receipt.empty())
        throw Refusal("receipt needs productId and receiptData");
    std::string transaction = TextAt(body, "transactionId", "");
    if (transaction.empty())
        transaction = ReceiptTransaction(receipt);
    // Starts out as the success reply; each failing branch overwrites valid and error.
    Json reply = {{"productId", productId}, {"transactionId", transaction}, {"cancelled", false},
                  {"valid", true},          {"alreadyRewarded", false},     {"error", ""}};
    const Offer* offer = call.catalog().FindOffer(productId);
    if (!offer) {
        reply["valid"] = false;
        reply["error"] = "unknown product ID";
        return reply;
    }
    std::string fault = CheckReceipt(call.catalog(), receipt, productId, transaction);
    if (!fault.empty()) {
        reply["valid"] = false;
        reply["error"] = fault;
        return reply;
    }
    // A transaction is granted once, whoever presents its receipt again.
    if (call.store().HasTransaction(transaction)) {
        // valid stays true, which sets a repeated receipt apart from a bad one.
        reply["alreadyRewarded"] = true;
        return reply;
    }
    PlayerState& me = call.Me();
    // An offer with a count of 500 and a bonus of 50 grants 550 gems, and the same sum goes into
    // the transaction record.
    int64_t gems = SaturatingAdd(offer->count, offer->bonus);
    Grant(me.player, Currency::Gems, gems);
    // This record is what HasTransaction looks for when the receipt comes again.
    call.store().AddTransaction(transaction, me.player.id, productId, gems, call.now());
    return reply;
}

} // namespace zb::server::api
