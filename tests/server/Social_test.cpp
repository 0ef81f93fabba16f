// The social routes: linking an account, friends' records with their ranks, a friend's gift runner
// and the profile pictures.
#include "ServerFixture.h"

namespace zb::server::test {
namespace {

class Social : public ServerFixture {};

TEST_F(Social, FriendsAreFoundByTheirLinkedAccountsAndRankedOnceTheyHavePoints)
{
    Ok(Get("me", "login", "osName=Linux"));
    Ok(Get("pal", "login", "osName=Linux"));
    Ok(Post("pal", "fbid", "", R"({"fb_id":"fb_pal","name":"Pal"})"));
    Ok(Post("me", "fbid", "", R"({"fb_id":"fb_me","name":"Me"})"));

    // At an event's start nobody has points: records, but no leaderboard entry.
    const int64_t week = 7 * 86'400'000LL;
    _clock.Advance(double(week - _clock.UnixMillis() % week) / 1000 + 1);
    Json friends = Ok(Post("me", "fbplayers", "", R"(["fb_pal","sandbox_friend_1","fb_me","nobody"])"));
    ASSERT_EQ(friends.size(), 2u) << "the player is not their own friend; unknown ids are left out";
    EXPECT_EQ(friends[0]["fb_acct"]["fb_id"], "fb_pal");
    EXPECT_EQ(friends[0]["fb_acct"]["player_id"], PlayerOf("pal")["id"]);
    EXPECT_TRUE(friends[1]["leaderboard"].is_null());

    // Halfway through the event the rival has points and a rank of at least 1.
    _clock.Advance(3.5 * 24 * 3600);
    friends = Ok(Post("me", "fbplayers", "", R"(["sandbox_friend_1"])"));
    ASSERT_TRUE(friends[0]["leaderboard"].is_object());
    EXPECT_GT(friends[0]["leaderboard"]["points"].get<int64_t>(), 0);
    EXPECT_GE(friends[0]["leaderboard"]["rank"].get<int64_t>(), 1);

    // An account moves to whoever links it last.
    Ok(Post("me", "fbid", "", R"({"fb_id":"fb_pal","name":"Pal"})"));
    EXPECT_EQ(Ok(Post("pal", "fbplayers", "", R"(["fb_pal"])")).size(), 1u);
}

TEST_F(Social, AGiftRunnerIsAtLeastLevelTwoEvenBeforeThePlayerReachedIt)
{
    Ok(Get("me", "login", "osName=Linux"));
    ASSERT_EQ(PlayerOf("me")["max_unlocked_plane"], 1);
    Ok(Post("me", "runners/free", "level=2&reason=social_gift", RunnerBody("gift", 2, 3)));
    EXPECT_EQ(Post("me", "runners/free", "level=3&reason=social_gift", RunnerBody("gift3", 3, 4)).status, 403);
    EXPECT_EQ(Post("me", "runners/free", "level=2&reason=free_drop", RunnerBody("drop", 2, 5)).status, 403);
}

TEST_F(Social, ProfilePicturesAreImagesOfSafeIdsOnly)
{
    Reply picture = Get("", "social/sandbox_friend_1/picture", "type=square");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.text.rfind("<svg", 0), 0u);
    EXPECT_EQ(Get("", "social/..%2Fetc/picture").status, 404);
    EXPECT_EQ(Get("", "social//picture").status, 404);
}

} // namespace
} // namespace zb::server::test
