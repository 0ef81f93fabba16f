#include "support/Replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "net/RequestProcessor.h"
#include "platform/Clock.h"

namespace zb::test {

bool ReplyDue(bool held)
{
    if (HttpWebRequestProcessor::UnderWay() == 0)
        return false;
    // Once a retry's wait is over, the worker is about to send again: the clock waits for it.
    const double waitingUntil = HttpWebRequestProcessor::WaitingUntil();
    if (!std::isnan(waitingUntil))
        return waitingUntil <= Clock::Current().SteadySeconds();
    return !held;
}

void FramesWhileReplyDue(const std::function<void()>& frame, const std::function<bool()>& held)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReplyDue(held && held())) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "a reply of the server is more than a minute late";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        frame();
    }
}

} // namespace zb::test
