/*
 * Fills the rows of the event ranking and the revenue ranking. Each ScrollCellContent keeps the
 * shared object it is handed, then sets rank, name and score through ShowRank and LeaderboardName;
 * an event row also asks LeaderboardMgr for the reward band of its rank. A null object leaves the
 * row's former texts standing.
 */
#include "screens/leaderboard/LeaderboardEntry.h"

#include "engine/scene/SceneObject.h"
#include "game/common/GameState.h"
#include "game/common/PlayerNames.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr size_t kMaxNameLength = 20;

/// Shows `amount` in `label` with its icon when above 0, else hides the icon.
void ShowAmount(const Ref<SceneObject>& icon, const Ref<Text>& label, int64_t amount)
{
    SetActive(icon, amount > 0);
    if (amount > 0)
        SetText(label, LongStaticExtensions::ToFormatString(amount));
}

bool UsesPoints()
{
    auto data = RemoteDataMgr::_inst();
    auto config = data ? data->GameConfig() : nullptr;
    return config && config->use_points_for_leaderboard;
}

} // namespace

std::string LeaderboardName(const std::string& name)
{
    size_t characters = 0;
    // UTF-8 continuation bytes are not counted, so the cut falls only before the first byte of a
    // character. With 21 letters the return comes at i = 20, giving the first 20 and "..."; a name
    // of exactly 20 comes back whole.
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        if (characters == kMaxNameLength)
            return name.substr(0, i) + "...";
        ++characters;
    }
    return name;
}

void RankLabels::ShowRank(bool ranked, int64_t rank, const std::string& rankText) const
{
    // Medals and number are switched both on and off, so a reused row keeps nothing of its former
    // entry. Rank 2 shows the second medal and hides the number; rank 4 shows only the number.
    const bool medal = ranked && rank >= 1 && rank <= 3;
    SetActive(_firstPlaceImg, ranked && rank == 1);
    SetActive(_secondPlaceImg, ranked && rank == 2);
    SetActive(_thirdPlaceImg, ranked && rank == 3);
    if (_rankText)
        _rankText->Owner().SetActive(!medal);
    SetText(_rankText, ranked ? rankText : "-");
}

void LeaderboardEntry::ScrollCellContent(std::shared_ptr<LeaderboardEnrollment> enrollment)
{
    _data = std::move(enrollment);
    if (!_data)
        return;
    const LeaderboardEnrollment& e = *_data;
    ShowRank(e.points != 0 && e.rank != 0, e.rank, LongStaticExtensions::ToFormatString(e.rank));
    SetText(_playerNameText, LeaderboardName(ShownPlayerName(e.playerName)));
    const std::string score = Localizer::Get(UsesPoints() ? "LEADERBOARD_POINTS" : "LEADERBOARD_WINS");
    SetText(_scoreText, FormatArgs(score, {LongStaticExtensions::ToFormatString(e.points)}));
    auto manager = LeaderboardMgr::Inst();
    // An entry without points earns nothing, whatever its rank. A null band counts as zero
    // amounts, which hides the three icons.
    auto band = manager && e.points != 0 ? manager->GetReward(e.rank) : nullptr;
    ShowAmount(_gemGO, _gemText, band ? band->gems : 0);
    ShowAmount(_ticketGO, _ticketText, band ? band->tickets : 0);
    ShowAmount(_coinGO, _coinText, band ? band->coins : 0);
}

void LeaderboardRevenueEntry::ScrollCellContent(std::shared_ptr<PlayerModel> player)
{
    _data = std::move(player);
    if (!_data)
        return;
    const PlayerModel& p = *_data;
    const bool ranked = p.lifetime_revenue != 0 && p.lifetime_revenue_rank != 0;
    // The rank is the one SelfFillingRanks wrote, so that must run before the rows are filled.
    ShowRank(ranked, p.lifetime_revenue_rank, std::to_string(p.lifetime_revenue_rank));
    SetText(_playerNameText, LeaderboardName(ShownPlayerName(p.name)));
    SetText(_scoreText, LongStaticExtensions::ToFormatString(p.lifetime_revenue));
}

} // namespace zb
