#pragma once
/// Runners for a test's table, given at once. The table's own free drops come one an interval and at
/// the level their rule gives, and the server refuses any other; a friend's gift the server grants
/// back to back, up to the level reached (at least level 2), so tests put their runners down as gifts.
#include "support/GameDriver.h"

namespace zb::test {

/// Gives `count` runners of `level` one after another, each as a friend's gift: a home is reserved,
/// the server grants it and the runner drops onto its home (it may still be falling on return).
/// False as soon as one does not arrive. Hold the table's own drops first where the count matters.
bool GiveRunners(GameDriver& game, int level, int count);

} // namespace zb::test
