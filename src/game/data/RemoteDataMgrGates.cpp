// Feature gates, experiment enrollment, quest records, prices and earnings: synchronous reads of
// the player and the configuration.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ranges>

#include "framework/routines/CoroutineMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "screens/quests/QuestUI.h"

namespace zb {
namespace {

/// A single-precision amount as a 64-bit integer, truncated toward zero and saturated at the ends
/// (a grown price must not wrap into a negative one).
int64_t TruncateSaturated(float amount)
{
    // NaN compares false with both limits, so without this test it would reach the integer cast,
    // where the result is undefined.
    if (std::isnan(amount))
        return 0;
    // In single precision this literal rounds to 2^63 itself. With >= below, every float that gets
    // past the test fits in 64 bits.
    constexpr float limit = 9.2233720e18f; // just below 2^63
    if (amount >= limit)
        return std::numeric_limits<int64_t>::max();
    if (amount <= -limit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(amount);
}

} // namespace

bool RemoteDataMgr::IsEnrolled(std::string_view experimentName) const
{
    auto it = _enrollmentLookup.find(experimentName);
    // Being listed is not enough: a player in another cohort, or with an invalid enrollment,
    // counts as not enrolled.
    return it != _enrollmentLookup.end() && it->second.valid != 0 && it->second.cohort == "enabled";
}

bool RemoteDataMgr::IsBattleUnlocked() const
{
    // The order decides. One battle fought keeps battles open; inside the quest experiment only
    // the claimed unlock quest counts and the level is ignored; everyone else goes by level, which
    // needs the login configuration.
    if (_didBattleOnce)
        return true;
    if (IsEnrolled(QUEST_ENABLE_EXPERIMENT_ID))
        return IsQuestClaimed(BATTLE_UNLOCK_QUEST_ID);
    auto config = GameConfig();
    return config && GetHighestLevel() >= config->battle_unlock_level;
}

bool RemoteDataMgr::IsQuestSystemUnlocked() const
{
    auto config = GameConfig();
    return config && IsEnrolled(QUEST_ENABLE_EXPERIMENT_ID) && GetHighestLevel() >= config->quests_unlock_level;
}

std::string RemoteDataMgr::GetFeatureUnlockMessage() const
{
    auto config = GameConfig();
    if (!config || !_player)
        return {};
    // The comparisons use equality so that a message belongs to the one level that opens the
    // feature. If two features share a level, the first test wins, the shop before the rest.
    const int32_t h = GetHighestLevel();
    if (h == config->shop_unlock_level)
        return "GD_MSG_SHOP_UNLOCKED";
    // Inside the quest experiment battles open by claiming a quest, not by level, so this message
    // would be untrue there.
    if (!IsEnrolled(QUEST_ENABLE_EXPERIMENT_ID) && h == config->battle_unlock_level)
        return "GD_MSG_BATTLE_UNLOCKED";
    if (h == config->speed_boost_unlock_level)
        return "GD_MSG_SPEED_BOOST_UNLOCKED";
    if (IsQuestSystemUnlocked() && h == config->quests_unlock_level)
        return "GD_MSG_QUESTS_UNLOCKED";
    return {};
}

CoroutineHandle RemoteDataMgr::ShowFeatureUnlockDialog()
{
    return CoroutineMgr::StartCoroutine(DoShowFeatureUnlockDialog());
}

Routine RemoteDataMgr::DoShowFeatureUnlockDialog()
{
    const std::string message = GetFeatureUnlockMessage();
    if (message.empty())
        co_return;
    // Yielding the dialog's handle keeps this routine alive until the dialog is gone, so a caller
    // can wait on it.
    co_yield ShowOkDialog("GD_TITLE_CONGRATULATIONS", message);
}

int32_t RemoteDataMgr::GetHighestLevel() const
{
    return _player ? _player->max_unlocked_plane : 0;
}

bool RemoteDataMgr::HasEnoughCars() const
{
    auto config = GameConfig();
    // Before login the default of a fresh GameConfigModel stands in, so the check still has a
    // threshold.
    const int32_t needed = config ? config->min_battle_cars : GameConfigModel().min_battle_cars;
    return int64_t(_runners.size()) >= needed;
}

std::shared_ptr<QuestModel> RemoteDataMgr::GetQuestById(const std::string& key) const
{
    if (!_loginResult)
        return nullptr;
    for (const auto& quest : _loginResult->quests)
        if (quest && quest->id == key)
            return quest;
    return nullptr;
}

bool RemoteDataMgr::IsQuestClaimed(const std::string& key) const
{
    auto it = _questClaimRecords.find(key);
    return it != _questClaimRecords.end() && it->second > 0;
}

bool RemoteDataMgr::IsQuestClaimable(const std::string& key) const
{
    // Looks at progress only; IsQuestClaimed is the separate test for a quest already claimed.
    // Quests are known only after login, so the answer is false before it.
    auto quest = GetQuestById(key);
    return quest && quest->CompletionRatio() == 1.0f;
}

void RemoteDataMgr::IncrementQuestRecord(const std::string& key)
{
    if (!IsQuestSystemUnlocked())
        return;
    // A key seen for the first time is created at 0 and so becomes 1. The cap avoids signed
    // overflow.
    int64_t& count = _questRecords[key];
    if (count < std::numeric_limits<int64_t>::max())
        ++count;
    QuestUI::RefreshBadge();
}

void RemoteDataMgr::SetQuestClaimed(const std::string& key)
{
    _questClaimRecords[key] = 1;
    QuestUI::RefreshBadge();
}

DateTime RemoteDataMgr::LocalLastSession() const
{
    static const DateTime largest(std::numeric_limits<int64_t>::max());
    const std::string stored = KeyValueSettings::Current().GetString(LOCAL_LAST_SESSION_MARK);
    if (stored.empty())
        return largest;
    try {
        size_t used = 0;
        const long long seconds = std::stoll(stored, &used);
        // stoll stops at the first character it cannot use: "12ab" reads as 12 with 2 of 4
        // characters used. Throwing sends such text to the same handler as stoll's own failures.
        if (used != stored.size())
            throw std::invalid_argument("not a whole number");
        constexpr long long maxSeconds = 253'402'300'799LL - 62'135'596'800LL; // up to the year 9999
        if (seconds < 0 || seconds > maxSeconds)
            throw std::out_of_range("outside the dates");
        // The setting holds seconds. The range check above keeps the product with 1000 well inside
        // 64 bits.
        return DateTime::FromUnixMilliseconds(seconds * 1000);
    } catch (const std::exception& e) {
        Log::Error("RemoteDataMgr", "{} {}", stored, e.what());
        return largest;
    }
}

int64_t RemoteDataMgr::GetNomletCoinPrice(int32_t level) const
{
    auto row = StatsRow(level);
    if (!row)
        return 0;
    // A level may have several records (a login appends to what is there): the last one holds.
    for (const InventoryModel& record : std::views::reverse(_purchaseRecords)) {
        if (record.Level() != level)
            continue;
        auto config = GameConfig();
        const float ratio =
            config ? config->store_nomlet_coin_price_up_ratio : GameConfigModel().store_nomlet_coin_price_up_ratio;
        // The growth compounds per purchase: a price of 100 with a ratio of 1.5 and a quantity of
        // 2 costs 100 * 2.25 = 225.
        return TruncateSaturated(float(row->sc_price) * std::pow(ratio, float(record.quantity)));
    }
    // Never bought: the list price is returned as it is, without a trip through single precision.
    return row->sc_price;
}

void RemoteDataMgr::LocallyIncrementPurchaseRecord(int32_t level)
{
    if (!StatsRow(level))
        return;
    // Searches from the back like GetNomletCoinPrice, so the record raised is the one the price
    // reads. Without a record for the level nothing changes.
    for (InventoryModel& record : std::views::reverse(_purchaseRecords))
        if (record.Level() == level) {
            if (record.quantity < std::numeric_limits<int64_t>::max())
                ++record.quantity;
            return;
        }
}

int64_t RemoteDataMgr::GetSkipCost(int32_t skipCount) const
{
    auto config = GameConfig();
    if (!config)
        return 0;
    // The price is taken a few levels below the highest: level 10 with a depth of 4 uses level 6,
    // while level 3 would give -1 and uses level 1.
    int64_t level = int64_t(GetHighestLevel()) - config->nomlet_coins_purchase_depth;
    if (level <= 0)
        level = 1;
    const float price = float(GetNomletCoinPrice(int32_t(level)));
    // Both percent values multiply directly, so 0.5 means half. A price of 1000, two factors of
    // 0.5, an inflation of 2 and a skipCount of 3 give 1000 * 0.25 * 8 = 2000.
    const float cost = price * config->battle_reward_price_percent * config->battle_reward_skip_percent *
                       std::pow(config->battle_skip_inflation, float(skipCount));
    return TruncateSaturated(cost);
}

double RemoteDataMgr::GetLoopTime(const RunnerModel& runner) const
{
    if (!runner.stats)
        return 0;
    double seconds = runner.stats->loop_time;
    auto config = GameConfig();
    if (config && _player && _player->InSpeedBoostInEffect()) {
        if (config->speed_boost_multiplier == 0)
            return 0; // a multiplier of 0 would make the lap endless: the runner does not move
        seconds /= config->speed_boost_multiplier;
    }
    // Negative, NaN and infinite times also become 0, so callers need a single test before
    // dividing by the result.
    return seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}

int64_t RemoteDataMgr::GetLoopEarnings(const RunnerModel& runner) const
{
    if (!runner.stats)
        return 0;
    const int64_t perLoop = runner.stats->sc_per_loop;
    auto config = GameConfig();
    if (!config || !_player || !_player->IsUFOBonusInEffect())
        return perLoop;
    int64_t boosted = 0;
    // An overflowing product is held at the largest value instead of wrapping to a negative
    // earning.
    if (__builtin_mul_overflow(perLoop, int64_t(config->ufo_multiplier_boost), &boosted))
        return perLoop > 0 ? std::numeric_limits<int64_t>::max() : 0;
    return boosted;
}

double RemoteDataMgr::RunMillis(double seconds)
{
    // Rounds to 1/64 of a millisecond, a step that binary floating point holds exactly. 1.5
    // seconds becomes 96000 / 64 = 1500.
    return std::round(seconds * 64000.0) / 64.0;
}

namespace {

/// Pay points passed between two places, with the expression the server counts with, so that both
/// agree to the coin on a place that falls exactly on a pay point.
int64_t PayPoints(double beforeMs, double afterMs, double lapMs)
{
    // Adding 0.25 moves the step of floor to three quarters of a lap. On a lap of 1000 ms, 700
    // gives floor(0.95) = 0 and 800 gives floor(1.05) = 1, so that move passes one pay point. The
    // 1e-9 absorbs rounding just short of the point.
    auto passed = [lapMs](double ms) { return std::floor(ms / lapMs + 0.25 + 1e-9); };
    const double points = passed(afterMs) - passed(beforeMs);
    // A backward move, NaN or a count too large for the cast pays nothing.
    return points > 0 && points < 9.2e18 ? int64_t(points) : 0;
}

int64_t TimesSaturated(int64_t a, int64_t b)
{
    int64_t out = 0;
    if (a <= 0 || b <= 0)
        return 0;
    return __builtin_mul_overflow(a, b, &out) ? std::numeric_limits<int64_t>::max() : out;
}

} // namespace

int64_t RemoteDataMgr::PaidBetween(const RunnerModel& runner, double beforeMs, double afterMs, double lapMs) const
{
    // Written as a negated comparison so that a NaN lap time is refused along with 0 and
    // negatives.
    if (!runner.stats || !(lapMs > 0))
        return 0;
    auto config = GameConfig();
    const bool rich = config && _player && _player->IsUFOBonusInEffect();
    const int64_t pay =
        rich ? TimesSaturated(runner.stats->sc_per_loop, config->ufo_multiplier_boost) : runner.stats->sc_per_loop;
    return TimesSaturated(PayPoints(beforeMs, afterMs, lapMs), pay);
}

int64_t RemoteDataMgr::RunLaps(const RunnerModel& runner, double& runMs, int64_t from, int64_t to) const
{
    if (!runner.stats || !(runner.stats->loop_time > 0) || from >= to)
        return 0;
    const double lapMs = runner.stats->loop_time * 1000.0;
    auto config = GameConfig();
    // Without a configuration the player is ignored as well. Both boost flags below require p, so
    // config is only dereferenced when it exists.
    const PlayerModel* p = config ? _player.get() : nullptr;
    // Without a player the four unused cuts stay 0; the clamping in the loop turns the pieces they
    // create into empty ones.
    std::array<int64_t, 6> cuts{from, to};
    if (p)
        cuts = {from,
                to,
                p->speed_boost_start_time,
                p->speed_boost_end_time,
                p->ufo_boost_start_time,
                p->ufo_boost_end_time};
    // Once sorted, the boost edges split the time into pieces with one speed and one pay each.
    // From 0 to 10000 with a lap of 8000 and a double speed boost from 4000 to 20000, the pieces
    // add 4000 and 12000. The place reaches 16000 and two pay points are passed.
    std::sort(cuts.begin(), cuts.end());
    int64_t coins = 0;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // Boost windows may begin before `from` or end after `to`; clamping keeps time outside the
        // asked span from counting.
        const int64_t a = std::max(cuts[i], from), b = std::min(cuts[i + 1], to);
        if (a >= b)
            continue;
        // Testing only the start of the piece is enough, since no boost edge lies inside it. The
        // end of a window is exclusive, so touching windows do not overlap.
        const bool fast = p && a >= p->speed_boost_start_time && a < p->speed_boost_end_time;
        const bool rich = p && a >= p->ufo_boost_start_time && a < p->ufo_boost_end_time;
        const double before = runMs;
        // The place is written back to the caller's variable and keeps growing over the laps, so
        // the next call must be given the same value.
        runMs = before + double(b - a) * double(fast ? config->speed_boost_multiplier : 1.0f);
        const int64_t pay =
            rich ? TimesSaturated(runner.stats->sc_per_loop, config->ufo_multiplier_boost) : runner.stats->sc_per_loop;
        const int64_t earned = TimesSaturated(PayPoints(before, runMs, lapMs), pay);
        // The room left is compared before adding, because the addition itself could overflow.
        coins =
            earned > std::numeric_limits<int64_t>::max() - coins ? std::numeric_limits<int64_t>::max() : coins + earned;
    }
    return coins;
}

double RemoteDataMgr::GetRate() const
{
    double sum = 0;
    for (const RunnerModelPtr& runner : _runners) {
        if (!runner || !runner->is_running)
            continue;
        const double lap = GetLoopTime(*runner);
        if (lap > 0) // a lap time of 0 earns nothing
            sum += double(GetLoopEarnings(*runner)) / lap;
    }
    // Truncating after the sum keeps the fractions: two runners at 2.5 coins per second give 5,
    // where truncating each would give 4.
    return std::trunc(sum);
}

} // namespace zb
