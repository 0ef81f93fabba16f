#pragma once
/// The server's data: the runner rows, the tuning it shares with the game, quests, offers, rewards,
/// news, the promo code and the computer rivals. Read once from files at start and never changed.
#include <string>
#include <vector>

#include "server/Models.h"

namespace zb::server {

/// The tuning values the server's own rules read; the same file goes to the game as its config.
struct Tuning {
    float priceUpRatio = 1.15f;
    int coinsPurchaseDepth = 4;
    int gemPurchaseDepth = 2;
    int upgradeDepth = 5;             ///< first kind of upgrade: levels added to the bought level
    int upgradeUpDepth = 4;           ///< second kind: highest minus this
    int64_t freeAdInterval = 900;     ///< seconds from one video's free runner to the next
    int64_t freeDropMinInterval = 15; ///< seconds the table waits at least from one free drop to the next
    int freeDropDepth = 12;           ///< a free drop is this many levels below the highest (at least 1)
    float rewardPricePercent = 0.5f, rewardSkipPercent = 0.05f, skipInflation = 1.2f;
    int64_t offlineMinTime = 3600, offlineMaxTime = 10800;
    int offlineGemPrice = 8, offlineGemMultiplier = 5, offlineAdsMultiplier = 2;
    float speedMultiplier = 2;
    int64_t speedTime = 150, speedFbTime = 900;
    int speedGemPrice = 3;
    int ufoTime = 60, ufoMultiplier = 5, ufoFbMultiplier = 10, ufoGemPrice = 3;
    int inviterRewardGems = 50;
    int64_t initialBalance = 10000, initialTickets = 20, initialGems = 30;
    std::string tutorialBattleId = "taisho";
    int questsUnlockLevel = 5;
    float lossKillChance = 0.5f, rewardChestPercent = 0.15f, stealPercent = 0.01f;
    float defenderRewardPercent = 0.05f;
    int ticketPrice = 2, ticketPack = 5, ticketForAd = 1;
};

/// One window of a daily reward: what a claim on the n-th day in a row grants.
struct DailyRow {
    std::vector<DailyReward> rewards;
};

struct Catalog {
    Tuning tuning;
    std::string gameConfigText; ///< the config object as sent to the game
    std::vector<Stats> stats;   ///< level 1 first, 30 rows
    std::vector<Quest> quests;
    std::vector<Offer> offers;
    std::vector<DailyRow> daily; ///< by day of a streak
    int64_t dailyInterval = 86400;
    std::vector<Band> bands;
    int64_t leaderboardLength = 7 * 86400; ///< seconds an event runs
    std::vector<NewsItem> news;
    std::vector<Promo> promos;
    std::vector<Rival> rivals;
    std::vector<std::string> experiments; ///< enrolled for every new player
    /// The key that the sandbox store signs its receipts with (the deployment settings'
    /// "sandboxStoreKey"); empty: no receipt is trusted.
    std::string receiptKey;

    const Stats* Row(int level) const;
    const Quest* FindQuest(const std::string& id) const;
    const Offer* FindOffer(const std::string& productId) const;
    const Promo* FindPromo(const std::string& code) const;
    const Band* BandForRank(int64_t rank) const;
    int MaxLevel() const { return int(stats.size()); }
    /// Every player is in the cohort "enabled" of each experiment listed.
    bool Enrolls(const std::string& experiment) const;
};

/// Reads the catalogue from `serverDir` (the server's files) and `statsFile` (the shared rows).
/// Throws std::runtime_error naming the file that is missing or malformed.
Catalog LoadCatalog(const std::string& serverDir, const std::string& statsFile);

} // namespace zb::server
