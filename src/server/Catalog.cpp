/*
 * Loads the server's JSON files into one Catalog and answers lookups on it. LoadCatalog reads the
 * runner rows first and checks their order, then passes the other data files to small readers that
 * each fill a part of the catalog. An unreadable file, a missing required key or a value of the
 * wrong type ends the load with an exception, so no half-filled catalog is returned. The lookups
 * for rows, quests, offers, promos and bands give pointers into the catalog's own vectors, valid
 * while those stay unchanged, and null when nothing matches.
 */
#include "server/Catalog.h"

#include <algorithm>
#include <filesystem>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/Json.h"
#include "server/Refusal.h"

namespace zb::server {
namespace {

Json ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseJson(text.str(), 12);
    } catch (const Refusal& e) {
        // Rethrown as a runtime_error that starts with the path, so the message tells which file
        // failed to parse.
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Reads an optional key: absent and null both give the fallback, while a present value of the
// wrong type throws. T follows the fallback unless it is named, and a plain 0 would make it int,
// so 64-bit fields spell out int64_t.
template <class T>
T Get(const Json& object, const char* key, T fallback)
{
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<T>();
}

// Keys read with at are required and throw when missing; those read with Get may be left out and
// become 0.
Stats ReadStats(const Json& j)
{
    Stats s;
    s.level = j.at("level").get<int>();
    s.sc_per_sec = j.at("sc_per_sec").get<int64_t>();
    s.gem_price = j.at("gem_price").get<int64_t>();
    s.sc_price = j.at("sc_price").get<int64_t>();
    s.exp = Get<int64_t>(j, "exp", 0);
    s.attack = j.at("attack").get<int>();
    s.steal = j.at("steal").get<int>();
    s.speed = j.at("speed").get<int>();
    s.hp = j.at("hp").get<int>();
    s.loop_time = j.at("loop_time").get<double>();
    s.sc_per_loop = j.at("sc_per_loop").get<int64_t>();
    s.unlock_fb_bonus = Get<int64_t>(j, "unlock_fb_bonus", 0);
    s.attribute = j.at("attribute").get<int>();
    // The racing figures sit in a string that is itself JSON, so it is parsed a second time before
    // its keys can be read.
    Json race = ParseJson(j.at("json").get<std::string>());
    s.top_speed = race.at("top_speed").get<int>();
    s.acceleration = race.at("acceleration").get<int>();
    s.handling = race.at("handling").get<int>();
    s.store_free_runner_level = Get<int>(j, "store_free_runner_level", 0);
    s.ufo_free_runner_level = Get<int>(j, "ufo_free_runner_level", 0);
    s.free_drop_runner_level = Get<int>(j, "free_drop_runner_level", 0);
    s.free_gift_runner_level = Get<int>(j, "free_gift_runner_level", 0);
    return s;
}

// Each Get passes the field's current value as the fallback, so a key missing from the file leaves
// the default from Tuning in place, and the field's type decides how the value is read.
Tuning ReadTuning(const Json& c, const Json& server)
{
    Tuning t;
    t.priceUpRatio = Get(c, "store_nomlet_coin_price_up_ratio", t.priceUpRatio);
    t.coinsPurchaseDepth = Get(c, "nomlet_coins_purchase_depth", t.coinsPurchaseDepth);
    t.gemPurchaseDepth = Get(c, "nomlet_gem_purchase_depth", t.gemPurchaseDepth);
    t.upgradeDepth = Get(c, "free_ad_upgrade_depth", t.upgradeDepth);
    t.upgradeUpDepth = Get(c, "free_ad_upgrade_up_depth", t.upgradeUpDepth);
    t.freeAdInterval = Get(c, "free_ad_nomlet_interval", t.freeAdInterval);
    t.freeDropMinInterval = Get(c, "free_plane_drop_min_interval", t.freeDropMinInterval);
    t.freeDropDepth = Get(c, "free_plane_drop_depth", t.freeDropDepth);
    t.rewardPricePercent = Get(c, "battle_reward_price_percent", t.rewardPricePercent);
    t.rewardSkipPercent = Get(c, "battle_reward_skip_percent", t.rewardSkipPercent);
    t.skipInflation = Get(c, "battle_skip_inflation", t.skipInflation);
    t.offlineMinTime = Get(c, "offline_bonus_min_time", t.offlineMinTime);
    t.offlineMaxTime = Get(c, "offline_bonus_max_time", t.offlineMaxTime);
    t.offlineGemPrice = Get(c, "offline_bonus_gem_price", t.offlineGemPrice);
    t.offlineGemMultiplier = Get(c, "offline_bonus_gem_multiplier", t.offlineGemMultiplier);
    t.offlineAdsMultiplier = Get(c, "offline_bonus_ads_multiplier", t.offlineAdsMultiplier);
    t.speedMultiplier = Get(c, "speed_boost_multiplier", t.speedMultiplier);
    t.speedTime = Get(c, "speed_boost_time", t.speedTime);
    t.speedFbTime = Get(c, "speed_boost_fb_time", t.speedFbTime);
    t.speedGemPrice = Get(c, "speed_boost_gem_price", t.speedGemPrice);
    t.ufoTime = Get(c, "ufo_time_boost", t.ufoTime);
    t.ufoMultiplier = Get(c, "ufo_multiplier_boost", t.ufoMultiplier);
    t.ufoFbMultiplier = Get(c, "ufo_multiplier_fb_boost", t.ufoFbMultiplier);
    t.ufoGemPrice = Get(c, "ufo_boost_gem_price", t.ufoGemPrice);
    t.inviterRewardGems = Get(c, "inviter_reward_gems", t.inviterRewardGems);
    t.initialBalance = Get(c, "new_player_initial_balance", t.initialBalance);
    t.initialTickets = Get(c, "new_player_initial_tickets", t.initialTickets);
    t.tutorialBattleId = Get(c, "tutorial_battle_id", t.tutorialBattleId);
    t.questsUnlockLevel = Get(c, "quests_unlock_level", t.questsUnlockLevel);
    t.lossKillChance = Get(c, "battle_loss_kill_chance", t.lossKillChance);
    t.rewardChestPercent = Get(c, "battle_reward_chest_percent", t.rewardChestPercent);
    t.stealPercent = Get(c, "battle_steal_bonus_percent", t.stealPercent);
    t.defenderRewardPercent = Get(c, "battle_loss_defender_reward_percent", t.defenderRewardPercent);
    t.initialGems = Get(server, "new_player_initial_gems", t.initialGems);
    // The shop block has no defaults: a missing key here stops the load.
    const Json& shop = server.at("shop");
    t.ticketPrice = shop.at("ticket_price").get<int>();
    t.ticketPack = shop.at("ticket_pack").get<int>();
    t.ticketForAd = shop.at("ticket_for_ad").get<int>();
    return t;
}

std::map<std::string, std::string> ReadTexts(const Json& j)
{
    std::map<std::string, std::string> out;
    // Anything but an object, null included, gives an empty map; inside an object each value must
    // be a string.
    if (j.is_object())
        for (const auto& [key, value] : j.items())
            out[key] = value.get<std::string>();
    return out;
}

void ReadQuests(Catalog& c, const Json& list)
{
    for (const Json& j : list) {
        // The initialisers go by position and must follow the order of Quest's fields; neighbours
        // share types, so a swap could still compile. The last, empty one stands for the
        // localizations set below.
        Quest q{j.at("id").get<std::string>(),          j.at("goal_key").get<std::string>(),
                j.at("goal_quantity").get<int64_t>(),   j.at("reward_key").get<std::string>(),
                j.at("reward_quantity").get<int64_t>(), j.at("sort_order").get<int64_t>(),
                j.at("description").get<std::string>(), {}};
        // An absent key gives the empty object, but an explicit null comes through as null, which
        // ReadTexts turns into an empty map.
        q.localizations = ReadTexts(j.value("localizations", Json::object()));
        c.quests.push_back(std::move(q));
    }
}

void ReadShop(Catalog& c, const Json& offers, const Json& promos)
{
    for (const Json& j : offers)
        c.offers.push_back({j.at("product_id").get<std::string>(), j.at("item").get<std::string>(),
                            j.at("count").get<int64_t>(), j.at("cents").get<int64_t>(), j.at("bonus").get<int64_t>(),
                            j.at("name").get<std::string>(), j.at("description").get<std::string>(),
                            j.at("slot").get<int>()});
    // A promo may leave out its rewards, which then count as 0, but must state its claim limit and
    // its time span.
    for (const Json& j : promos)
        c.promos.push_back({j.at("id").get<std::string>(), Get<int64_t>(j, "gems", 0), Get<int64_t>(j, "tickets", 0),
                            Get<int64_t>(j, "coins", 0), Get<int>(j, "nomlet_level", 0), Get<int>(j, "nomlet_count", 0),
                            j.at("max_claim_count").get<int64_t>(), j.at("start_time").get<int64_t>(),
                            j.at("end_time").get<int64_t>(), j.at("description").get<std::string>()});
}

void ReadRewards(Catalog& c, const Json& daily, const Json& board)
{
    c.dailyInterval = daily.at("interval").get<int64_t>();
    for (const Json& day : daily.at("days")) {
        DailyRow row;
        // Ids are made of day and position, both counted from 1. The row joins c.daily after its
        // rewards are read, so size() + 1 is the current day: the second reward of the third day
        // gets 3_2. Moving the push_back ahead of the inner loop would shift the day numbers.
        int n = 0;
        for (const Json& r : day)
            row.rewards.push_back({std::to_string(c.daily.size() + 1) + "_" + std::to_string(++n),
                                   r.at("item").get<std::string>(), r.at("count").get<int64_t>()});
        c.daily.push_back(std::move(row));
    }
    // Days become seconds: 7 days give 604800.
    c.leaderboardLength = board.at("days").get<int64_t>() * 86400;
    for (const Json& b : board.at("bands"))
        c.bands.push_back({b.at("id").get<int64_t>(), b.at("lb_reward_id").get<std::string>(),
                           b.at("start_rank").get<int64_t>(), b.at("end_rank").get<int64_t>(),
                           Get<int64_t>(b, "gems", 0), Get<int64_t>(b, "tickets", 0), Get<int64_t>(b, "coins", 0)});
}

void ReadWorld(Catalog& c, const Json& news, const Json& rivals)
{
    for (const Json& j : news) {
        NewsItem n{j.at("news_id").get<std::string>(),
                   j.at("title").get<std::string>(),
                   j.at("image").get<std::string>(),
                   j.at("description").get<std::string>(),
                   {}};
        // Held in a named variable because items() refers to the object it walks, which must live
        // as long as the loop.
        Json localizations = j.value("localizations", Json::object());
        for (const auto& [language, texts] : localizations.items())
            n.localizations[language] = {texts.at("title").get<std::string>(),
                                         texts.at("description").get<std::string>()};
        c.news.push_back(std::move(n));
    }
    for (const Json& j : rivals)
        c.rivals.push_back({j.at("id").get<std::string>(), j.at("name").get<std::string>(),
                            Get<std::string>(j, "fb_id", ""), j.at("runners").get<std::vector<int>>(),
                            j.at("bank").get<int64_t>(), Get<bool>(j, "tutorial", false)});
}

} // namespace

// Levels count from 1 and the vector from 0, so level 5 is stats[4]; this holds because
// LoadCatalog rejects rows out of sequence. Zero, negative levels and levels above MaxLevel give
// null.
const Stats* Catalog::Row(int level) const
{
    return level >= 1 && level <= MaxLevel() ? &stats[size_t(level - 1)] : nullptr;
}

bool Catalog::Enrolls(const std::string& experiment) const
{
    return std::find(experiments.begin(), experiments.end(), experiment) != experiments.end();
}

// Searches in file order, so of two quests with the same id the first is returned.
const Quest* Catalog::FindQuest(const std::string& id) const
{
    for (const Quest& q : quests)
        if (q.id == id)
            return &q;
    return nullptr;
}

const Offer* Catalog::FindOffer(const std::string& productId) const
{
    for (const Offer& o : offers)
        if (o.product_id == productId)
            return &o;
    return nullptr;
}

const Promo* Catalog::FindPromo(const std::string& code) const
{
    for (const Promo& p : promos)
        if (p.id == code)
            return &p;
    return nullptr;
}

// Both ends belong to the band: with start_rank 4 and end_rank 10, ranks 4 and 10 match and 11
// does not. Where bands overlap, the earlier one wins.
const Band* Catalog::BandForRank(int64_t rank) const
{
    for (const Band& b : bands)
        if (rank >= b.start_rank && rank <= b.end_rank)
            return &b;
    return nullptr;
}

Catalog LoadCatalog(const std::string& serverDir, const std::string& statsFile)
{
    Catalog c;
    std::string at = serverDir + "/";
    // Json::exception can come from the at and get calls in the readers, so they all run inside
    // this block. The runtime_errors thrown within are not of that type and pass through with
    // their own text.
    try {
        for (const Json& row : ReadFile(statsFile))
            c.stats.push_back(ReadStats(row));
        // Row relies on this check: levels 1, 2, 4 fail at i = 2, where 3 is expected. Duplicates
        // and a start at 0 are caught the same way.
        for (size_t i = 0; i < c.stats.size(); ++i)
            if (c.stats[i].level != int(i + 1))
                throw std::runtime_error(statsFile + ": rows must run from level 1 in order");
        Json config = ReadFile(at + "game_config.json");
        Json server = ReadFile(at + "server.json");
        // Keeps the whole config as text, including keys that ReadTuning does not read.
        c.gameConfigText = config.dump();
        c.tuning = ReadTuning(config, server);
        c.experiments = server.at("experiments").get<std::vector<std::string>>();
        ReadQuests(c, ReadFile(at + "quests.json"));
        ReadShop(c, ReadFile(at + "offers.json"), ReadFile(at + "promos.json"));
        ReadRewards(c, ReadFile(at + "daily_rewards.json"), ReadFile(at + "leaderboard.json"));
        ReadWorld(c, ReadFile(at + "news.json"), ReadFile(at + "rivals.json"));
        const std::string deployment = at + "../settings/deployment.json";
        // This file may be absent, and receiptKey then keeps its initial value; ReadFile would
        // throw, hence the test first.
        if (std::filesystem::exists(deployment))
            c.receiptKey = TextAt(ReadFile(deployment), "sandboxStoreKey", "");
    } catch (const Json::exception& e) {
        throw std::runtime_error("malformed server data in " + serverDir + ": " + e.what());
    }
    // An empty stats list passes the level check above, so it is rejected here. Quests, promos,
    // news and daily rewards may be empty.
    if (c.stats.empty() || c.offers.empty() || c.rivals.empty())
        throw std::runtime_error("server data in " + serverDir + " lacks runner rows, offers or rivals");
    return c;
}

} // namespace zb::server
