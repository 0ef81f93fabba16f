/*
 * Asks for the gifts one by one, each request made only after the one before was served and
 * granted, and stops at the first failure.
 */
#include "support/Gifts.h"

#include "game/data/RemoteDataMgr.h"

namespace zb::test {

bool GiveRunners(GameDriver& game, int level, int count)
{
    for (int i = 0; i < count; ++i) {
        auto data = RemoteDataMgr::_inst();
        if (!data)
            return false;
        auto gift = data->GetFreePlane(level, "social_gift", -1);
        if (!game.RunUntilServed([&] { return gift.IsDone(); }) || !gift.ResultOr(false))
            return false;
    }
    return true;
}

} // namespace zb::test
