// What the pot earns: a lap pays at three quarters of its length, as the game pays it into the chest,
// and only time away from the game is capped.
#include "ServerFixture.h"

namespace zb::server::test {
namespace {

class Earnings : public ServerFixture {
protected:
    /// A logged-in player with one level-1 runner (3 s a lap, 6 coins) out on the track.
    void Prepare(const std::string& user = "me")
    {
        Ok(Get(user, "login", "osName=Linux&osVersion=6"));
        Ok(Post(user, "runners/free", "level=1&reason=free_drop", RunnerBody(user + "-r", 1)));
        Ok(Post(user, "runners/start", "runnerId=" + user + "-r", RunnerBody(user + "-r", 1)));
    }
    /// Banks the pot and says how many coins came in.
    int64_t Claim(const std::string& user = "me")
    {
        const int64_t before = PlayerOf(user)["sc_bank"];
        const int64_t after = Ok(Post(user, "login"))["player"]["sc_bank"];
        return after - before;
    }
};

TEST_F(Earnings, ALapPaysAtThreeQuartersOfItsLength)
{
    struct Case {
        double seconds; ///< since the start, before the claim
        int64_t coins;
    };
    // Pay points at 2.25 s, 5.25 s, 8.25 s ...; with the speed boost (twice as fast) at 1.125 s, 2.625 s.
    for (bool boost : {false, true}) {
        for (const Case c : {Case{2.248, 0}, Case{2.25, 6}, Case{5.248, 6}, Case{5.25, 12}, Case{8.3, 18}}) {
            SCOPED_TRACE(std::to_string(c.seconds) + (boost ? " boosted" : ""));
            const std::string user = "u" + std::to_string(++_serial);
            Prepare(user);
            if (boost)
                Ok(Post(user, "boost/speed", "reason=free"));
            _clock.Advance(boost ? c.seconds / 2 : c.seconds);
            EXPECT_EQ(Claim(user), c.coins);
        }
    }
}

TEST_F(Earnings, AGameThatPollsLosesNoLapAndTimeAwayIsCapped)
{
    Prepare();
    // Four hours open, polling the inbox each minute as the game does: 4800 pay points of 6 coins.
    for (int minute = 0; minute < 240; ++minute) {
        _clock.Advance(60);
        Ok(Get("me", "messages"));
    }
    EXPECT_EQ(Claim(), 4800 * 6);
    // Five hours away earn three (3600 laps); the runner then goes on from where the cap left it.
    _clock.Advance(5 * 3600);
    EXPECT_EQ(Ok(Get("me", "login", "osName=Linux&osVersion=6"))["player"]["sc_unclaimed"], 3600 * 6);
    for (int minute = 0; minute < 60; ++minute) {
        _clock.Advance(60);
        Ok(Get("me", "messages"));
    }
    EXPECT_EQ(Claim(), (3600 + 1200) * 6);
}

} // namespace
} // namespace zb::server::test
