/*
 * Reads race stats by key from the row's JSON text, which is parsed on first use and kept until
 * SetJson drops it.
 */
#include "game/data/RunnerStatsModel.h"

#include <cmath>
#include <limits>

#include "framework/json/Json.h"
#include "platform/Log.h"

namespace zb {

int32_t RunnerStatsModel::RaceStat(const char* key) const
{
    if (!_jsonDic) {
        try {
            JsonValue parsed = json.empty() ? JsonValue(JsonObject()) : Json::Parse(json);
            _jsonDic = parsed.IsObject() ? parsed.AsObject() : JsonObject();
        } catch (const JsonError& e) {
            Log::Error("RunnerStatsModel", "level {}: unreadable race stats: {}", level, e.what());
            // Caching an empty object keeps a bad text from being parsed again on each read.
            _jsonDic = JsonObject();
        }
    }
    const JsonValue* value = _jsonDic->Find(key);
    if (!value || !value->IsNumber()) {
        Log::Error("RunnerStatsModel", "Missing Field: {}", key);
        return -1;
    }
    // 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value->AsDouble()); // ties to even in the default mode
    // Written as a negated range so that NaN fails too; casting such values would be undefined.
    if (!(rounded >= double(std::numeric_limits<int32_t>::min()) &&
          rounded <= double(std::numeric_limits<int32_t>::max()))) {
        Log::Error("RunnerStatsModel", "Missing Field: {} (out of range)", key);
        return -1;
    }
    return int32_t(rounded);
}

} // namespace zb
