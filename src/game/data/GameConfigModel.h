/*
 * Holds the tuning values in one plain record whose member initialisers are the client's defaults,
 * together with the field list that ties each value to its key. LoginResultModel carries the
 * record by shared pointer. GameCoreSupply copies two of its fields for the services below the
 * game, and PlayerModel builds a default instance when it finds no current configuration. A new
 * value needs two edits, a member with a default and an entry in Describe.
 */
#pragma once
/// GameConfigModel: the tuning values of the login reply. Every field starts at the client default,
/// so a key the server leaves out keeps it. Durations are seconds unless a comment says otherwise;
/// "highest" is PlayerModel::max_unlocked_plane. Some values are carried for the server only.
#include <cstdint>
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

// A default-constructed instance is a complete configuration, and PlayerModel::CanPostOnFacebook
// relies on that for its fallback. Construction fills several strings and builds the notification
// text, so keep an instance rather than making one in a loop.
struct GameConfigModel {
    static constexpr const char* kTypeName = "GameConfigModel";

    int32_t free_ad_nomlet_depth = 6;
    // 900 seconds is 15 minutes. The times stored in PlayerModel are milliseconds, so a comparison
    // with them needs this value times 1000, here 900,000.
    int64_t free_ad_nomlet_interval = 900;
    int32_t free_ad_upgrade_depth = 5;
    int64_t free_ad_upgrade_interval = 900;
    // The default is below zero, so copies must stay signed; in an unsigned 32-bit variable -1
    // would read as 4294967295.
    int32_t free_ad_upgrade_start = -1;
    int32_t free_ad_upgrade_end = 8;
    int32_t free_ad_upgrade_min_level_requirement = 9;
    int32_t free_ad_upgrade_up_depth = 4;
    int64_t free_ad_upgrade_up_interval = 300;
    int32_t free_ad_upgrade_up_start = 7;
    int32_t free_ad_upgrade_up_end = 6;
    // Inclusive, while the maximum below is exclusive: the defaults span the whole seconds 15 to
    // 29. The range is empty unless the minimum is smaller than the maximum.
    int32_t free_plane_drop_min_interval = 15;
    int32_t free_plane_drop_max_interval = 30; ///< exclusive
    int32_t free_plane_drop_depth = 12;
    int32_t ufo_bonus_first_show_wait_time = 10;
    int32_t ufo_bonus_interval = 30;
    int32_t ufo_nomlet_depth = 10;
    int32_t ufo_nomlet_amount = 4;
    int32_t ufo_nomlet_fb_amount = 12;
    int32_t ufo_time_boost = 60;
    int32_t ufo_multiplier_boost = 5;
    int32_t ufo_multiplier_fb_boost = 10;
    int32_t ufo_boost_gem_price = 3;
    // Percentages here are on a scale where one half is 50. The battle_..._percent fields further
    // down default to fractions such as 0.05, so the two kinds can't share a formula.
    int32_t ufo_golden_box_percentage = 50;
    int32_t ufo_facebook_percentage = 50;
    int32_t ufo_facebook_level_requirement = 8;
    int32_t ufo_min_nomlet_level = 2;
    // A float although most durations here are integers, so it can hold part of a second.
    float ufo_stay_time = 30;
    int32_t gems_for_ad_video_skip = 6;
    int32_t inviter_reward_gems = 50;
    int32_t invitee_reward_gems = 0;
    int64_t inviter_reward_coins = 0;
    int64_t invitee_reward_coins = 0;
    int32_t nomlet_gem_purchase_depth = 2;
    int32_t nomlet_coins_purchase_depth = 4;
    // One hour, against three hours for offline_bonus_max_time below.
    int64_t offline_bonus_min_time = 3600;
    int32_t offline_bonus_gem_price = 8;
    int32_t offline_bonus_gem_multiplier = 5;
    int32_t offline_bonus_ads_multiplier = 2;
    // Three hours, the same span as the "10800.0" delay of the default notification saying that
    // the offline bonus is full. The two are separate literals, so a change to one has to be
    // repeated in the other to keep them in step.
    int64_t offline_bonus_max_time = 10800;
    float speed_boost_multiplier = 2;
    // 150 seconds is two and a half minutes; speed_boost_fb_time below gives 15 minutes.
    int64_t speed_boost_time = 150;
    int32_t speed_boost_gem_price = 3;
    int64_t speed_boost_fb_time = 900;
    int32_t reboot_time = 300;
    int32_t battle_loss_kill_levels = 1;
    // A fraction of one, not a percentage: 0.5 is one chance in two.
    float battle_loss_kill_chance = 0.5f;
    float battle_loss_defender_reward_percent = 0.05f;
    float battle_reward_price_percent = 0.5f;
    float battle_reward_chest_percent = 0.15f;
    float battle_reward_skip_percent = 0.05f;
    float battle_steal_bonus_percent = 0.01f;
    // This factor and the next two are neutral at 1, not at 0: multiplying by 1.2 adds a fifth,
    // while 0 would wipe out the result.
    float battle_skip_inflation = 1.2f;
    float rps_bonus_factor = 1.3f;
    float store_nomlet_coin_price_up_ratio = 1.15f;
    int64_t new_player_initial_balance = 10000;
    int64_t new_player_initial_tickets = 20;
    // PlayerModel::CanPostOnFacebook converts elapsed milliseconds to hours and asks for strictly
    // more than this. At exactly 24 hours a post is still refused, and one millisecond later it is
    // allowed. Being a float it can also express 0.5, half an hour.
    float facebook_post_min_interval = 24; ///< hours
    int32_t shop_unlock_level = 3;
    int32_t speed_boost_unlock_level = 5;
    int32_t battle_unlock_level = 6;
    int32_t ufo_unlock_level = 7;
    int32_t speed_ad_unlock = 10;
    int32_t quests_unlock_level = 5;
    // GameCoreSupply::GameConfig copies this field and localization_enabled by name, so a rename
    // or type change has to be carried over there.
    int32_t analytics_verbose_level = 2;
    std::string cs_email = "support@example.com";
    std::string cs_title = "[Zorbenna Customer Support]";
    // "{0}" is a positional placeholder for the user id, so a replacement text needs it too if the
    // id is to appear. Lines end in CR LF, as in mail bodies.
    std::string cs_body = "UserID: {0}\r\n\r\nPlease enter your feedback here.\r\n";
    std::string terms_of_service_url = "https://example.com/zorbenna/terms";
    // Minutes, not seconds: 240 is four hours, or 14,400 seconds.
    int32_t invite_friend_reminder_in_mins = 240;
    bool force_update_enabled = false;
    // Kept as text, so an ordinary string comparison would put "1.10.0" before "1.9.0"; versions
    // have to be compared number by number.
    std::string force_update_min_version = "1.0.0";
    std::string ios_app_store_url = "https://example.com/zorbenna/store";
    std::string google_play_app_store_url = "https://example.com/zorbenna/store";
    std::string amazon_app_store_url = "https://example.com/zorbenna/store";
    // JSON kept as text inside a string field, not a nested array. The initialiser runs on each
    // default construction, even if a reply then replaces the value.
    std::string local_notif_config = DefaultLocalNotifConfig();
    bool localization_enabled = true;
    std::string tutorial_battle_id = "taisho";
    bool use_points_for_leaderboard = false;
    int32_t quest_ui_max_quests = 10;
    int32_t gift_nomlet_depth = 8;
    int32_t nomlet_max_attack = 32;
    int32_t nomlet_max_speed = 270;
    int32_t nomlet_max_steal = 23;
    int32_t min_battle_cars = 3;

    /// The five local notifications the game schedules when the server names none.
    static std::string DefaultLocalNotifConfig();

    // V is any visitor that can be called with a key and a member pointer. No instance is
    // involved, so one list can serve reading as well as writing. A field left out here is never
    // visited and keeps its default whatever the reply holds. The strings are the wire names: a
    // member can be renamed freely, but its key must go on matching the server.
    template <class V>
    static void Describe(V& v)
    {
        using M = GameConfigModel;
        v("free_ad_nomlet_depth", &M::free_ad_nomlet_depth);
        v("free_ad_nomlet_interval", &M::free_ad_nomlet_interval);
        v("free_ad_upgrade_depth", &M::free_ad_upgrade_depth);
        v("free_ad_upgrade_interval", &M::free_ad_upgrade_interval);
        v("free_ad_upgrade_start", &M::free_ad_upgrade_start);
        v("free_ad_upgrade_end", &M::free_ad_upgrade_end);
        v("free_ad_upgrade_min_level_requirement", &M::free_ad_upgrade_min_level_requirement);
        v("free_ad_upgrade_up_depth", &M::free_ad_upgrade_up_depth);
        v("free_ad_upgrade_up_interval", &M::free_ad_upgrade_up_interval);
        v("free_ad_upgrade_up_start", &M::free_ad_upgrade_up_start);
        v("free_ad_upgrade_up_end", &M::free_ad_upgrade_up_end);
        // The two ends of the interval are separate keys, so a reply may change just one. A
        // minimum of 40 sent alone would meet the default maximum of 30 and leave an empty range.
        v("free_plane_drop_min_interval", &M::free_plane_drop_min_interval);
        v("free_plane_drop_max_interval", &M::free_plane_drop_max_interval);
        v("free_plane_drop_depth", &M::free_plane_drop_depth);
        v("ufo_bonus_first_show_wait_time", &M::ufo_bonus_first_show_wait_time);
        v("ufo_bonus_interval", &M::ufo_bonus_interval);
        v("ufo_nomlet_depth", &M::ufo_nomlet_depth);
        v("ufo_nomlet_amount", &M::ufo_nomlet_amount);
        v("ufo_nomlet_fb_amount", &M::ufo_nomlet_fb_amount);
        v("ufo_time_boost", &M::ufo_time_boost);
        v("ufo_multiplier_boost", &M::ufo_multiplier_boost);
        v("ufo_multiplier_fb_boost", &M::ufo_multiplier_fb_boost);
        v("ufo_boost_gem_price", &M::ufo_boost_gem_price);
        v("ufo_golden_box_percentage", &M::ufo_golden_box_percentage);
        v("ufo_facebook_percentage", &M::ufo_facebook_percentage);
        v("ufo_facebook_level_requirement", &M::ufo_facebook_level_requirement);
        v("ufo_min_nomlet_level", &M::ufo_min_nomlet_level);
        v("ufo_stay_time", &M::ufo_stay_time);
        v("gems_for_ad_video_skip", &M::gems_for_ad_video_skip);
        v("inviter_reward_gems", &M::inviter_reward_gems);
        v("invitee_reward_gems", &M::invitee_reward_gems);
        v("inviter_reward_coins", &M::inviter_reward_coins);
        v("invitee_reward_coins", &M::invitee_reward_coins);
        v("nomlet_gem_purchase_depth", &M::nomlet_gem_purchase_depth);
        v("nomlet_coins_purchase_depth", &M::nomlet_coins_purchase_depth);
        // Also sent apart from its maximum, so a server that raises this above 10800 has to send
        // offline_bonus_max_time as well.
        v("offline_bonus_min_time", &M::offline_bonus_min_time);
        v("offline_bonus_gem_price", &M::offline_bonus_gem_price);
        v("offline_bonus_gem_multiplier", &M::offline_bonus_gem_multiplier);
        v("offline_bonus_ads_multiplier", &M::offline_bonus_ads_multiplier);
        v("offline_bonus_max_time", &M::offline_bonus_max_time);
        v("speed_boost_multiplier", &M::speed_boost_multiplier);
        v("speed_boost_time", &M::speed_boost_time);
        v("speed_boost_gem_price", &M::speed_boost_gem_price);
        v("speed_boost_fb_time", &M::speed_boost_fb_time);
        v("reboot_time", &M::reboot_time);
        v("battle_loss_kill_levels", &M::battle_loss_kill_levels);
        v("battle_loss_kill_chance", &M::battle_loss_kill_chance);
        v("battle_loss_defender_reward_percent", &M::battle_loss_defender_reward_percent);
        v("battle_reward_price_percent", &M::battle_reward_price_percent);
        v("battle_reward_chest_percent", &M::battle_reward_chest_percent);
        v("battle_reward_skip_percent", &M::battle_reward_skip_percent);
        v("battle_steal_bonus_percent", &M::battle_steal_bonus_percent);
        v("battle_skip_inflation", &M::battle_skip_inflation);
        v("rps_bonus_factor", &M::rps_bonus_factor);
        v("store_nomlet_coin_price_up_ratio", &M::store_nomlet_coin_price_up_ratio);
        v("new_player_initial_balance", &M::new_player_initial_balance);
        v("new_player_initial_tickets", &M::new_player_initial_tickets);
        v("facebook_post_min_interval", &M::facebook_post_min_interval);
        v("shop_unlock_level", &M::shop_unlock_level);
        v("speed_boost_unlock_level", &M::speed_boost_unlock_level);
        v("battle_unlock_level", &M::battle_unlock_level);
        v("ufo_unlock_level", &M::ufo_unlock_level);
        v("speed_ad_unlock", &M::speed_ad_unlock);
        v("quests_unlock_level", &M::quests_unlock_level);
        v("analytics_verbose_level", &M::analytics_verbose_level);
        v("cs_email", &M::cs_email);
        v("cs_title", &M::cs_title);
        v("cs_body", &M::cs_body);
        v("terms_of_service_url", &M::terms_of_service_url);
        v("invite_friend_reminder_in_mins", &M::invite_friend_reminder_in_mins);
        v("force_update_enabled", &M::force_update_enabled);
        v("force_update_min_version", &M::force_update_min_version);
        v("ios_app_store_url", &M::ios_app_store_url);
        v("google_play_app_store_url", &M::google_play_app_store_url);
        v("amazon_app_store_url", &M::amazon_app_store_url);
        // A text from the server replaces the default as a whole; the built-in notifications are
        // not merged into it.
        v("local_notif_config", &M::local_notif_config);
        v("localization_enabled", &M::localization_enabled);
        v("tutorial_battle_id", &M::tutorial_battle_id);
        v("use_points_for_leaderboard", &M::use_points_for_leaderboard);
        v("quest_ui_max_quests", &M::quest_ui_max_quests);
        v("gift_nomlet_depth", &M::gift_nomlet_depth);
        v("nomlet_max_attack", &M::nomlet_max_attack);
        v("nomlet_max_speed", &M::nomlet_max_speed);
        v("nomlet_max_steal", &M::nomlet_max_steal);
        v("min_battle_cars", &M::min_battle_cars);
    }
};

} // namespace zb
