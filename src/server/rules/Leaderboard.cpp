/*
 * Works out leaderboard events and rival scores from the clock and the catalogue, without stored
 * state. A time gives an event id, the id gives its start and end, and the rival functions turn
 * that window into points, a count of rivals ahead or an enrollment like a player's. AddPoints
 * alone changes an enrollment it is handed.
 */
#include "server/rules/Leaderboard.h"

#include <algorithm>

#include "server/Refusal.h"

namespace zb::server {

LeaderboardEvent EventAt(const World& world, int64_t time)
{
    // Integer division numbers the events: with a length of 100 s, time 250000 falls in event 2,
    // which runs from 200000 up to 300000, where event 3 begins.
    return EventById(world, time / (world.catalog.leaderboardLength * 1000));
}

LeaderboardEvent EventById(const World& world, int64_t id)
{
    int64_t length = world.catalog.leaderboardLength * 1000;
    return {id, id * length, (id + 1) * length};
}

int64_t RivalPoints(const World& world, size_t rivalIndex, const LeaderboardEvent& event, int64_t time)
{
    // A fixed mix of the event and the rival gives each rival its own total for each event.
    uint64_t mix = uint64_t(event.id) * 0x9E3779B97F4A7C15ull + rivalIndex * 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 31;
    // The remainder is 0 to 59, so a remainder of 20 and three runners make 28 points, of which 14
    // show halfway through the event.
    int64_t total = int64_t(5 + (mix % 60) + world.catalog.rivals[rivalIndex].runnerLevels.size());
    double elapsed = std::clamp(double(time - event.start) / double(event.end - event.start), 0.0, 1.0);
    return int64_t(double(total) * elapsed);
}

int64_t RivalsAbove(const World& world, const LeaderboardEvent& event, int64_t time, int64_t points)
{
    // Equal points do not count as above, and tutorial rivals are left out.
    int64_t above = 0;
    for (size_t i = 0; i < world.catalog.rivals.size(); ++i)
        if (!world.catalog.rivals[i].tutorial && RivalPoints(world, i, event, time) > points)
            ++above;
    return above;
}

Enrollment RivalEnrollment(const World& world, size_t rivalIndex, const LeaderboardEvent& event, int64_t time)
{
    const Rival& rival = world.catalog.rivals[rivalIndex];
    Enrollment e;
    e.id = "lb" + std::to_string(event.id) + "-" + rival.id;
    e.player_id = rival.id;
    e.lb_event_id = event.id;
    e.lb_bucket_id = std::to_string(event.id);
    e.points = RivalPoints(world, rivalIndex, event, time);
    e.start_date = event.start;
    e.end_date = event.end;
    e.playerName = rival.name;
    return e;
}

void AddPoints(Enrollment& enrollment, int64_t points)
{
    if (points < 0)
        throw Refusal("points must not be negative");
    if (points > 1000)
        throw Refusal("too many points at once");
    enrollment.points += points;
}

} // namespace zb::server
