// The friends list's order and the gift runner's level.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/social/FriendsOrder.h"

namespace zb {
namespace {

// A level or rank of 0 leaves that record null, so the friend lacks it altogether. The account is
// set in each case.
std::shared_ptr<FacebookDataResultModel> Friend(const std::string& name, int level = 0, int rank = 0)
{
    auto f = std::make_shared<FacebookDataResultModel>();
    f->fb_acct = std::make_shared<FacebookAccountModel>();
    f->fb_acct->name = name;
    f->fb_acct->fb_id = "id_" + name;
    if (level > 0) {
        f->player = std::make_shared<PlayerModel>();
        f->player->max_unlocked_plane = level;
    }
    if (rank > 0) {
        f->leaderboard = std::make_shared<LeaderboardEnrollment>();
        f->leaderboard->rank = rank;
    }
    return f;
}

std::vector<std::string> Names(const FriendList& list)
{
    std::vector<std::string> names;
    for (const auto& f : list)
        names.push_back(f->fb_acct->name);
    return names;
}

TEST(FriendsOrder, RanksThenLevelsThenNames)
{
    struct Case {
        FriendList friends;
        std::vector<std::string> expected;
    };
    // Equal levels leave the rank to decide, lowest first: 2, 5, 9. Without ranks the higher level
    // leads: 12, 7, 4. Bare friends go by name.
    const std::vector<Case> cases = {
        {{Friend("a", 3, 5), Friend("b", 3, 2), Friend("c", 3, 9)}, {"b", "a", "c"}},
        {{Friend("a", 4), Friend("b", 12), Friend("c", 7)}, {"b", "c", "a"}},
        {{Friend("Mo"), Friend("Al"), Friend("Zed")}, {"Al", "Mo", "Zed"}},
    };
    for (Case c : cases) {
        SortFriends(c.friends);
        EXPECT_EQ(Names(c.friends), c.expected);
    }
}

TEST(FriendsOrder, AMixThatFormsCyclesSortsWithinTheListAndKeepsTheRuleBetweenNeighbours)
{
    // Ranked, level-only and bare friends compare in cycles: no strict weak order exists. A sort
    // that needs one may run past the list's ends; this one must not.
    FriendList friends;
    // The three kinds take turns. For example, i = 4 gives the letter C (28 % 26 = 2) and level 1
    // + 12 = 13, with no rank. The number in the name keeps names distinct.
    for (int i = 0; i < 60; ++i) {
        const std::string name(1, char('A' + (i * 7) % 26));
        if (i % 3 == 0)
            friends.push_back(Friend(name + std::to_string(i), 1 + i % 9, 1 + (i * 5) % 17));
        else if (i % 3 == 1)
            friends.push_back(Friend(name + std::to_string(i), 1 + (i * 3) % 30));
        else
            friends.push_back(Friend(name + std::to_string(i)));
    }
    // The unsorted list is kept to show that no friend was lost or doubled.
    FriendList sorted = friends;
    SortFriends(sorted);
    ASSERT_EQ(sorted.size(), friends.size());
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), friends.begin()));
    // Only neighbours are compared, since in a cycle no order can satisfy every pair.
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_FALSE(FriendBefore(*sorted[i], *sorted[i - 1])) << "at " << i;
}

// 10 - 4 gives 6; 3 - 4 gives -1, raised to 2; 30 - 5 gives 25, cut to 20.
TEST(FriendsOrder, GiftLevelIsTheDepthBelowTheHighestWithinTwoToTwenty)
{
    EXPECT_EQ(GiftLevelByDepth(10, 4), 6);
    EXPECT_EQ(GiftLevelByDepth(3, 4), 2);
    EXPECT_EQ(GiftLevelByDepth(30, 5), 20);
}

} // namespace
} // namespace zb
