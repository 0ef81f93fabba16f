/*
 * Puts friends in display order and works out the level of the runner that a claimed gift brings.
 * `SortFriends` moves the shared pointers by asking `FriendBefore` about neighbours;
 * `GiftRunnerLevel` takes its number from the stats table or from `GiftLevelByDepth`.
 */
#include "screens/social/FriendsOrder.h"

#include <algorithm>
#include <locale>

#include "game/common/GameState.h"
#include "game/data/GameConfigModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/RunnerConfig.h"

namespace zb {
namespace {

const std::string& NameOf(const FacebookDataResultModel& f)
{
    static const std::string none;
    return f.fb_acct ? f.fb_acct->name : none;
}

/// Names compare by the user's collation where the C++ library has one, else by code points.
bool NameBefore(const std::string& a, const std::string& b)
{
    // Built once, on first use. `std::locale("")` throws when the environment names a locale the
    // system lacks.
    static const std::locale collation = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& collate = std::use_facet<std::collate<char>>(collation);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
}

} // namespace

bool FriendBefore(const FacebookDataResultModel& a, const FacebookDataResultModel& b)
{
    if (a.leaderboard && b.leaderboard)
        return a.leaderboard->rank < b.leaderboard->rank;
    if (a.player && b.player)
        return a.player->max_unlocked_plane > b.player->max_unlocked_plane;
    return NameBefore(NameOf(a), NameOf(b));
}

void SortFriends(FriendList& friends)
{
    // Entries must not be null. Ranks 3, 1, 2 become 1, 3, 2 and then 1, 2, 3.
    for (size_t i = 1; i < friends.size(); ++i)
        for (size_t j = i; j > 0 && FriendBefore(*friends[j], *friends[j - 1]); --j)
            std::swap(friends[j], friends[j - 1]);
}

int GiftRunnerLevel(int highest)
{
    auto data = RemoteDataMgr::_inst();
    if (data && data->IsEnrolled(RemoteDataMgr::TUNED_FREE_DROPS_EXPERIMENT_ID)) {
        auto config = RunnerConfigDB::_inst();
        auto row = config ? config->GetStatsForLevel(highest) : nullptr;
        // Without a table, or a row for this level, the result is 0.
        return row ? row->free_gift_runner_level : 0;
    }
    return GiftLevelByDepth(highest, CurrentConfig().gift_nomlet_depth);
}

int GiftLevelByDepth(int highest, int depth)
{
    // With depth 5, highest 15 gives 10, highest 4 gives -1 and so 2, and highest 30 gives 25 and
    // so 20.
    return std::min(std::max(highest - depth, 2), 20);
}

} // namespace zb
