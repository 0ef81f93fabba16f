#pragma once
/// The leaderboard: events of fixed length that follow one another by the clock, so an event rolls
/// over by itself. Rivals take part with points that grow through each event.
#include <cstdint>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

struct LeaderboardEvent {
    int64_t id = 0, start = 0, end = 0; ///< ms
};
LeaderboardEvent EventAt(const World& world, int64_t time);
LeaderboardEvent EventById(const World& world, int64_t id);

/// A rival's points in an event at `time` (all of them once the event has ended).
int64_t RivalPoints(const World& world, size_t rivalIndex, const LeaderboardEvent& event, int64_t time);
/// The rivals with more points than `points` in the event at `time`.
int64_t RivalsAbove(const World& world, const LeaderboardEvent& event, int64_t time, int64_t points);
Enrollment RivalEnrollment(const World& world, size_t rivalIndex, const LeaderboardEvent& event, int64_t time);

/// Adds the points; refuses a negative or implausibly large count.
void AddPoints(Enrollment& enrollment, int64_t points);

} // namespace zb::server
