#pragma once
/// The rows of the leaderboard screen. A ranking row shows the rank (a medal for the first three,
/// "-" without points or rank), the name cut to 20 characters, the score as wins or points, and
/// the reward its rank earns; a revenue row shows the lifetime revenue ranking the same way.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/data/LeaderboardEnrollment.h"
#include "game/data/PlayerModel.h"

namespace zb {

/// Names longer than 20 characters show their first 20 and "...".
std::string LeaderboardName(const std::string& name);

/// What both rows share: the rank with its medals, and the name.
struct RankLabels {
    Ref<Text> _rankText, _playerNameText, _scoreText;
    Ref<SceneObject> _firstPlaceImg, _secondPlaceImg, _thirdPlaceImg;

    /// No rank: "-" and no medal; 1 to 3: that medal alone; else `rankText`.
    void ShowRank(bool ranked, int64_t rank, const std::string& rankText) const;
};

class LeaderboardEntry : public Component, public RankLabels {
public:
    Ref<SceneObject> _gemGO, _ticketGO, _coinGO;
    Ref<Text> _gemText, _ticketText, _coinText;
    std::shared_ptr<LeaderboardEnrollment> _data;

    void ScrollCellContent(std::shared_ptr<LeaderboardEnrollment> enrollment);
};

class LeaderboardRevenueEntry : public Component, public RankLabels {
public:
    std::shared_ptr<PlayerModel> _data;

    void ScrollCellContent(std::shared_ptr<PlayerModel> player);
};

} // namespace zb
