#pragma once
/// RunnerStatsModel: the stats row of one runner level. The login reply's rows replace the built-in
/// rows of the runner configuration, so after login a level's row is the server's.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/json/JsonValue.h"
#include "framework/reflection/Record.h"

namespace zb {

struct RunnerStatsModel {
    static constexpr const char* kTypeName = "RunnerStatsModel";
    enum class Type : int32_t { PAPER = 0, SCISSORS = 1, ROCK = 2 };

    int32_t level = 0; ///< 1 to 30
    int64_t sc_per_sec = 0;
    int64_t gem_price = 0;
    int64_t sc_price = 0; ///< base price in coins
    int64_t exp = 0;
    int32_t attack = 0;
    int32_t steal = 0;
    int32_t speed = 0;
    int32_t hp = 0;
    double loop_time = 0; ///< seconds per lap on the home track
    int64_t sc_per_loop = 0;
    int64_t unlock_fb_bonus = 0;
    Type attribute = Type::PAPER;
    int32_t store_free_runner_level = 0;
    int32_t ufo_free_runner_level = 0;
    int32_t free_drop_runner_level = 0;
    int32_t free_gift_runner_level = 0;

    /// Race stats from the row's embedded JSON, rounded to the nearest integer (ties to even). A
    /// missing or non-numeric value logs "Missing Field: " + key and gives -1.
    int32_t TopSpeed() const { return RaceStat("top_speed"); }
    int32_t Acceleration() const { return RaceStat("acceleration"); }
    int32_t Handling() const { return RaceStat("handling"); }

    /// The embedded race stats text; read from replies, never written back.
    const std::string& Json() const { return json; }
    void SetJson(std::string text)
    {
        json = std::move(text);
        _jsonDic.reset();
    }

    template <class V>
    static void Describe(V& v)
    {
        v("level", &RunnerStatsModel::level);
        v("sc_per_sec", &RunnerStatsModel::sc_per_sec);
        v("gem_price", &RunnerStatsModel::gem_price);
        v("sc_price", &RunnerStatsModel::sc_price);
        v("exp", &RunnerStatsModel::exp);
        v("attack", &RunnerStatsModel::attack);
        v("steal", &RunnerStatsModel::steal);
        v("speed", &RunnerStatsModel::speed);
        v("hp", &RunnerStatsModel::hp);
        v("loop_time", &RunnerStatsModel::loop_time);
        v("sc_per_loop", &RunnerStatsModel::sc_per_loop);
        v("unlock_fb_bonus", &RunnerStatsModel::unlock_fb_bonus);
        v("attribute", &RunnerStatsModel::attribute);
        v("json", &RunnerStatsModel::json, FieldMark::NotWritten);
        v("store_free_runner_level", &RunnerStatsModel::store_free_runner_level);
        v("ufo_free_runner_level", &RunnerStatsModel::ufo_free_runner_level);
        v("free_drop_runner_level", &RunnerStatsModel::free_drop_runner_level);
        v("free_gift_runner_level", &RunnerStatsModel::free_gift_runner_level);
    }

private:
    int32_t RaceStat(const char* key) const;

    std::string json;
    mutable std::optional<JsonObject> _jsonDic; ///< parse cache, not on the wire
};

} // namespace zb
