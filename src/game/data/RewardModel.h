#pragma once
/// The daily reward and referral reward replies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/reflection/Record.h"
#include "game/data/PlayerModel.h"

namespace zb {

/// One daily reward item; `item` is the currency name.
struct RewardModel {
    static constexpr const char* kTypeName = "RewardModel";
    std::string id;
    std::string reward_id;
    std::string item;
    int64_t count = 0;

    template <class V>
    static void Describe(V& v)
    {
        v("id", &RewardModel::id);
        v("reward_id", &RewardModel::reward_id);
        v("item", &RewardModel::item);
        v("count", &RewardModel::count);
    }
};

/// Reply of GET "inventory/daily_rewards".
struct DailyRewarModel {
    static constexpr const char* kTypeName = "DailyRewarModel";
    bool rewarded = false; ///< this call granted the rewards
    std::shared_ptr<PlayerModel> player;
    std::vector<RewardModel> rewards;

    template <class V>
    static void Describe(V& v)
    {
        v("rewarded", &DailyRewarModel::rewarded);
        v("player", &DailyRewarModel::player);
        v("rewards", &DailyRewarModel::rewards);
    }
};

/// Reply of the referral reward check.
struct ReferalRewardModel {
    static constexpr const char* kTypeName = "ReferalRewardModel";
    int32_t rewardCount = 0;
    std::shared_ptr<PlayerModel> player;

    template <class V>
    static void Describe(V& v)
    {
        v("rewardCount", &ReferalRewardModel::rewardCount);
        v("player", &ReferalRewardModel::player);
    }
};

/// A reward of a player level; declared for a feature that nothing fills.
struct LvlRewardModel {
    static constexpr const char* kTypeName = "LvlRewardModel";
    int32_t lvl = 0;
    int64_t exp = 0;
    bool shouldReward = false;
    std::vector<RewardModel> rewards;

    template <class V>
    static void Describe(V& v)
    {
        v("lvl", &LvlRewardModel::lvl);
        v("exp", &LvlRewardModel::exp);
        v("shouldReward", &LvlRewardModel::shouldReward);
        v("rewards", &LvlRewardModel::rewards);
    }
};

} // namespace zb
