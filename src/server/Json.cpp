/*
 * Turns the server's records into the JSON the game reads and checks the JSON the game sends. The
 * ToJson overloads build objects field by field, and several tuck extra data into a "json" field
 * as serialised text, which the reader must parse a second time. In the other direction ParseJson
 * limits nesting, and RunnerFromJson uses IntAt and TextAt to check each field. Bad input throws a
 * Refusal, which the server turns into a reply.
 */
#include "server/Json.h"

#include <charconv>

#include "server/Refusal.h"

namespace zb::server {

// The parser reports each value with its depth, so text nested too deeply is refused while it is
// being read. With a limit of 1, [1] passes, since its number lies at depth 1, and [[1]] is
// refused.
Json ParseJson(std::string_view text, int maxDepth)
{
    auto bound = [maxDepth](int depth, Json::parse_event_t, Json&) {
        if (depth > maxDepth)
            throw Refusal("JSON nested too deeply");
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), bound);
    } catch (const Json::exception& e) {
        // Parser errors become refusals, so broken input from a client is not treated as an
        // internal fault.
        throw Refusal(std::string("malformed JSON: ") + e.what());
    }
}

Json ToJson(const Stats& s)
{
    // Serialised below into the "json" field, so these three values reach the game as a string
    // holding an object.
    Json race = {{"top_speed", s.top_speed}, {"acceleration", s.acceleration}, {"handling", s.handling}};
    return {{"level", s.level},
            {"sc_per_sec", s.sc_per_sec},
            {"gem_price", s.gem_price},
            {"sc_price", s.sc_price},
            {"exp", s.exp},
            {"attack", s.attack},
            {"steal", s.steal},
            {"speed", s.speed},
            {"hp", s.hp},
            {"loop_time", s.loop_time},
            {"sc_per_loop", s.sc_per_loop},
            {"unlock_fb_bonus", s.unlock_fb_bonus},
            {"attribute", s.attribute},
            {"json", race.dump()},
            {"store_free_runner_level", s.store_free_runner_level},
            {"ufo_free_runner_level", s.ufo_free_runner_level},
            {"free_drop_runner_level", s.free_drop_runner_level},
            {"free_gift_runner_level", s.free_gift_runner_level}};
}

// "lvl" and "max_unlocked_plane" both carry the highest unlocked level. "exp", "lvl_rewarded" and
// "json" are constants and say nothing about the player.
Json ToJson(const Player& p)
{
    return {{"id", p.id},
            {"name", p.name},
            {"sc_bank", p.sc_bank},
            {"sc_unclaimed", p.sc_unclaimed},
            {"gems", p.gems},
            {"tickets", p.tickets},
            {"json", ""},
            {"lvl", p.max_unlocked_plane},
            {"exp", 0},
            {"lvl_rewarded", false},
            {"lifetime_revenue", p.lifetime_revenue},
            {"lifetime_revenue_rank", p.lifetime_revenue_rank},
            {"max_unlocked_plane", p.max_unlocked_plane},
            {"fb_id", p.fb_id},
            {"last_free_nomlet_ad_watch", p.last_free_nomlet_ad_watch},
            {"last_claim_coin_time", p.last_claim_coin_time},
            {"speed_boost_start_time", p.speed_boost_start_time},
            {"speed_boost_end_time", p.speed_boost_end_time},
            {"ufo_boost_start_time", p.ufo_boost_start_time},
            {"ufo_boost_end_time", p.ufo_boost_end_time},
            {"ufo_boost_reason", p.ufo_boost_reason},
            {"speed_boost_free_try", p.speed_boost_free_try},
            {"last_facebook_post_time", p.last_facebook_post_time}};
}

Json ToJson(const Runner& r, const Catalog& catalog)
{
    // The runner stores just its level; the rest of "stats" is looked up here. A level without a
    // row in the catalogue gives null.
    const Stats* row = catalog.Row(r.level);
    return {{"owner_id", r.owner_id},
            {"runner_id", r.runner_id},
            {"stats", row ? ToJson(*row) : Json(nullptr)},
            {"is_running", r.is_running},
            {"slot", r.slot},
            {"running_seconds", r.running_seconds},
            {"started_running_at", r.started_running_at},
            {"last_updated_at", r.last_updated_at},
            {"json", ""}};
}

Json ToJson(const Quest& q)
{
    // Made an object explicitly, because a default Json value is null: a quest without
    // translations then still sends {"localizations":{}}.
    Json texts = Json::object();
    for (const auto& [language, text] : q.localizations)
        texts[language] = text;
    return {{"id", q.id},
            {"goal_key", q.goal_key},
            {"goal_quantity", q.goal_quantity},
            {"reward_key", q.reward_key},
            {"reward_quantity", q.reward_quantity},
            {"sort_order", q.sort_order},
            {"description", q.description},
            {"json", Json{{"localizations", texts}}.dump()}};
}

// The id goes out as text, 42 as "42", and the time and result travel inside the "json" string.
Json ToJson(const Message& m)
{
    return {{"id", std::to_string(m.id)},
            {"to_id", m.to_id},
            {"from_id", m.from_id},
            {"already_read", m.already_read},
            {"from_name", m.from_name},
            {"subject", m.subject},
            {"content", m.content},
            {"action", m.action},
            {"json", Json{{"time", m.time}, {"result", m.result}}.dump()}};
}

namespace {
/// The bucket goes out as the whole number the game reads; the store keeps it as text.
int64_t BucketNumber(const std::string& bucket)
{
    int64_t number = 0;
    auto [end, error] = std::from_chars(bucket.data(), bucket.data() + bucket.size(), number);
    // The whole text has to be a number that fits: "17" gives 17, while "", "17a" and a value too
    // large for 64 bits give 0.
    return error == std::errc() && end == bucket.data() + bucket.size() ? number : 0;
}
} // namespace

// The two ids change type in opposite directions: the event's number goes out as text, and the
// bucket's text goes out as a number.
Json ToJson(const Enrollment& e)
{
    return {{"id", e.id},
            {"player_id", e.player_id},
            {"lb_event_id", std::to_string(e.lb_event_id)},
            {"lb_bucket_id", BucketNumber(e.lb_bucket_id)},
            {"rewarded", e.rewarded},
            {"points", e.points},
            {"start_date", e.start_date},
            {"end_date", e.end_date},
            {"rank", e.rank},
            {"reward_id", e.reward_id},
            {"playerName", e.playerName}};
}

Json ToJson(const Band& b)
{
    return {{"id", b.id},
            {"lb_reward_id", b.lb_reward_id},
            {"start_rank", b.start_rank},
            {"end_rank", b.end_rank},
            {"gems", b.gems},
            {"tickets", b.tickets},
            {"coins", b.coins}};
}

Json ToJson(const Offer& o)
{
    return {{"product_id", o.product_id},
            {"item", o.item},
            {"count", o.count},
            {"cents", o.cents},
            {"bonus", o.bonus},
            {"name", o.name},
            {"description", o.description},
            {"slot", o.slot}};
}

// The claim limit and the start and end times are sent as plain data; nothing is checked against
// them here.
Json ToJson(const Promo& p)
{
    return {{"id", p.id},
            {"gems", p.gems},
            {"tickets", p.tickets},
            {"coins", p.coins},
            {"nomlet_level", p.nomlet_level},
            {"nomlet_count", p.nomlet_count},
            {"max_claim_count", p.max_claim_count},
            {"start_time", p.start_time},
            {"end_time", p.end_time},
            {"json", ""},
            {"description", p.description}};
}

Json ToJson(const NewsItem& n)
{
    // Maps each language to an object with its own title and description, unlike a quest, whose
    // languages map straight to a text. An empty list still gives {}.
    Json texts = Json::object();
    for (const auto& [language, pair] : n.localizations)
        texts[language] = {{"title", pair.first}, {"description", pair.second}};
    return {{"news_id", n.news_id},
            {"title", n.title},
            {"image_url", n.image_url},
            {"description", n.description},
            {"json", Json{{"localizations", texts}}.dump()}};
}

Json ToJson(const Experiment& e)
{
    return {{"id", e.id},         {"player_id", e.player_id}, {"experiment", e.experiment},
            {"cohort", e.cohort}, {"random", e.random},       {"allocation", e.allocation},
            {"valid", e.valid}};
}

// An ItemKey holds the category first and the item id second, so swapping the two would file the
// quantity under the wrong names.
Json ItemJson(const std::string& playerId, const ItemKey& key, int64_t quantity)
{
    return {{"player_id", playerId}, {"item_id", key.second}, {"category", key.first}, {"quantity", quantity}};
}

// Absent and null both give the fallback, so a caller that must have the field passes a fallback
// its own range check rejects. Text such as "3" is refused, not converted.
int64_t IntAt(const Json& object, const char* key, int64_t fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
        // A number written with a fraction part is accepted when it is whole: 3.0 gives 3, while
        // 3.5 is refused.
        if (it->is_number_float() && double(int64_t(it->get<double>())) == it->get<double>())
            return int64_t(it->get<double>());
        throw Refusal(std::string("field ") + key + " must be a whole number");
    }
    // The parser keeps non-negative integers as unsigned, so 9223372036854775808, one above the
    // largest int64_t, gets this far and would turn negative if converted.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX))
        throw Refusal(std::string("field ") + key + " is out of range");
    return it->get<int64_t>();
}

// As with IntAt, absent and null give the fallback, but an empty string that is present is
// returned as it is.
std::string TextAt(const Json& object, const char* key, const std::string& fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        throw Refusal(std::string("field ") + key + " must be text");
    return it->get<std::string>();
}

// Reads just the id, level, slot and running flag. Anything else the client sends, such as an
// owner, running times or other stats, is ignored and keeps the default of a new Runner.
Runner RunnerFromJson(const Json& body)
{
    if (!body.is_object())
        throw Refusal("runner must be an object");
    Runner r;
    r.runner_id = TextAt(body, "runner_id", "");
    // Absent, null and empty ids are all refused here, as are ids over 64 bytes.
    if (r.runner_id.empty() || r.runner_id.size() > 64)
        throw Refusal("runner needs a runner_id");
    auto stats = body.find("stats");
    if (stats == body.end() || !stats->is_object())
        throw Refusal("runner needs stats with a level");
    int64_t level = IntAt(*stats, "level", 0);
    // A missing level falls back to 0 and so is refused too. The check is made on the 64-bit
    // value, before the narrowing to int. It does not ask whether the catalogue has a row for the
    // level.
    if (level < 1 || level > 1000)
        throw Refusal("runner level out of range");
    r.level = int(level);
    // Unlike the level, a missing slot is accepted and means slot 0.
    int64_t slot = IntAt(body, "slot", 0);
    if (slot < 0 || slot > 1000)
        throw Refusal("runner slot out of range");
    r.slot = int(slot);
    auto running = body.find("is_running");
    // Only a JSON true counts as running; an absent flag or one of another type, such as 1, reads
    // as false and is not refused.
    r.is_running = running != body.end() && running->is_boolean() && running->get<bool>();
    return r;
}

} // namespace zb::server
