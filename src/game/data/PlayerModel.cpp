/*
 * Compares stored millisecond times with the current clock, so each answer can change between
 * calls.
 */
#include "game/data/PlayerModel.h"

#include "game/core/Saturate.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/Clock.h"

namespace zb {

bool PlayerModel::CanPostOnFacebook() const
{
    if (last_facebook_post_time == 0)
        return true;
    auto manager = RemoteDataMgr::_inst();
    auto config = manager ? manager->GameConfig() : nullptr;
    // Without a manager or configuration, the client default of 24 hours applies.
    const double hours = config ? config->facebook_post_min_interval : GameConfigModel().facebook_post_min_interval;
    // 3,600,000 ms make an hour: 90,000,000 ms gives 25, which passes a limit of 24.
    const double elapsedHours =
        double(SaturatingSub(Clock::Current().UnixMillis(), last_facebook_post_time)) / 3'600'000.0;
    return elapsedHours > hours;
}

bool PlayerModel::InSpeedBoostInEffect() const
{
    // An end time of 0, the default, reads as no boost.
    return Clock::Current().UnixMillis() < speed_boost_end_time;
}

bool PlayerModel::IsUFOBonusInEffect() const
{
    return Clock::Current().UnixMillis() < ufo_boost_end_time;
}

} // namespace zb
