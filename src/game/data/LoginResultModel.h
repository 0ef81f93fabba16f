/*
 * Gathers what one reply can carry into a single record: the player, the runner, quest and message
 * lists, and the shop and tuning values. Describe names the top-level keys, and ShopConfig has a
 * type name and field list of its own, so a visitor can go down from the reply into its parts. Two
 * requests share this shape, so a reader has to expect members that its reply left at null, empty,
 * zero or false.
 */
#pragma once
/// LoginResultModel: reply of GET "login" (the player's whole state) and of GET "racingcombat" (the
/// opponent). Absent lists read as empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/reflection/Record.h"
#include "game/data/ExperimentEnrollmentModel.h"
#include "game/data/GameConfigModel.h"
#include "game/data/InventoryModel.h"
#include "game/data/MessageModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/QuestModel.h"
#include "game/data/RunnerModel.h"

namespace zb {

struct LoginResultModel {
    static constexpr const char* kTypeName = "LoginResultModel";

    /// The ticket shop's values.
    struct ShopConfig {
        static constexpr const char* kTypeName = "LoginResultModel+ShopConfig";
        int32_t ticket_price = 0; ///< gems per ticket
        int32_t ticket_pack = 0;  ///< tickets in one pack
        int32_t ticket_for_ad = 0;

        template <class V>
        static void Describe(V& v)
        {
            v("ticket_price", &ShopConfig::ticket_price);
            v("ticket_pack", &ShopConfig::ticket_pack);
            v("ticket_for_ad", &ShopConfig::ticket_for_ad);
        }
    };

    /// Declared for a player-level feature that nothing reads or fills.
    struct PlayerLvlStats {
        static constexpr const char* kTypeName = "LoginResultModel+PlayerLvlStats";
        int32_t lvl = 0;
        int64_t next_lvl_exp = 0;
        std::string lvl_reward;
        bool is_highest_lvl = false;

        template <class V>
        static void Describe(V& v)
        {
            v("lvl", &PlayerLvlStats::lvl);
            v("next_lvl_exp", &PlayerLvlStats::next_lvl_exp);
            v("lvl_reward", &PlayerLvlStats::lvl_reward);
            v("is_highest_lvl", &PlayerLvlStats::is_highest_lvl);
        }
    };

    std::shared_ptr<PlayerModel> player; ///< for "racingcombat": the opponent
    // The elements are pointers, so copying the result shares the runners instead of duplicating
    // them.
    std::vector<RunnerModelPtr> runners;
    std::vector<std::shared_ptr<RunnerStatsModel>> stats;
    std::vector<std::shared_ptr<QuestModel>> quests;
    bool firstTimeReferalInstall = false;
    bool hasOfflineBonus = false;
    std::vector<std::shared_ptr<MessageModel>> messages;
    // Null when nothing filled it, which is not the same as a record full of defaults; test it
    // before reading a value.
    std::shared_ptr<GameConfigModel> gameConfig;
    // Null means no shop values at all, while a present record with ticket_price 0 may just lack
    // that key.
    std::shared_ptr<ShopConfig> shopConfig;
    // Held by value, unlike the shared lists above: copying the result copies these records, and a
    // pointer to an element is invalid once the vector reallocates.
    std::vector<InventoryModel> items;
    std::vector<ExperimentEnrollmentModel> experiments;
    int64_t battleReward = 0;

    template <class V>
    static void Describe(V& v)
    {
        v("player", &LoginResultModel::player);
        v("runners", &LoginResultModel::runners);
        v("stats", &LoginResultModel::stats);
        v("quests", &LoginResultModel::quests);
        // The spelling "Referal" is part of the key and has to match the reply letter for letter.
        v("firstTimeReferalInstall", &LoginResultModel::firstTimeReferalInstall);
        v("hasOfflineBonus", &LoginResultModel::hasOfflineBonus);
        v("messages", &LoginResultModel::messages);
        v("gameConfig", &LoginResultModel::gameConfig);
        v("shopConfig", &LoginResultModel::shopConfig);
        v("items", &LoginResultModel::items);
        v("experiments", &LoginResultModel::experiments);
        v("battleReward", &LoginResultModel::battleReward);
    }
};

} // namespace zb
