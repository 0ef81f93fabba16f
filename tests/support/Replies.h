#pragma once
/// Pacing of a virtual clock against requests that real servers answer in real time. A reply is due
/// while a request is on its way to or from the server, or its reply has yet to be handled on the
/// main thread, unless that request waits on game time itself: a retry's wait, or a hold of a slow
/// server that the test made (`held`). Whoever steps the clock first runs frames at the same game
/// time until no reply is due, so that the requests' time-outs, which the game's clock measures,
/// never run out because the machine is busy, and each reply lands at the same game time on any
/// machine.
#include <functional>

namespace zb::test {

bool ReplyDue(bool held = false);
/// Runs `frame` (one frame that moves no clock) until no reply is due; a reply more than a minute
/// late fails the test. `held` tells whether a slow server holds a request for game time.
void FramesWhileReplyDue(const std::function<void()>& frame, const std::function<bool()>& held = nullptr);

} // namespace zb::test
