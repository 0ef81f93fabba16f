#include "net/RetryPolicy.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(RetryPolicy, TimeoutsWaitsAndRepeats)
{
    struct Case {
        RetryPolicy policy;
        int failures;
        int32_t timeout, delay;
        bool canRetry;
    };
    const Case cases[] = {
        {{2, 30, 1}, 0, 30000, 0, true},
        {{2, 30, 1}, 1, 30000, 2000, true},
        {{2, 30, 1}, 2, 30000, 4000, true},
        {{2, 30, 1}, 3, 30000, 8000, false},
        {{0, 20, 0}, 0, 20000, 0, true},
        {{0, 20, 0}, 1, 20000, 0, false},
        {{-1, 0.25f, 1.5f}, 3, 250, 12000, true},
        {{-1, 1, 1}, 1000, 1000, INT32_MAX, true},
        // Saturates where a 32-bit shift would wrap to zero or below.
        {{5, 1, 1}, 21, 1000, 2097152000, false},
        {{5, 1, 1}, 22, 1000, INT32_MAX, false},
        {{5, 1, 1}, 31, 1000, INT32_MAX, false},
        {{5, 1, 1}, 32, 1000, INT32_MAX, false},
        {{5, 1e30f, 1}, 0, INT32_MAX, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.policy.maxRetries << "/" << c.policy.baseTimeout << "/"
                                        << c.policy.baseRetryDelay << " after " << c.failures);
        EXPECT_EQ(c.policy.GetTimeout(c.failures), c.timeout);
        EXPECT_EQ(c.policy.GetRetryDelay(c.failures), c.delay);
        EXPECT_EQ(c.policy.CanRetry(c.failures), c.canRetry);
    }
}

TEST(RetryPolicy, WaitNeverShrinks)
{
    const RetryPolicy policy(-1, 30, 1);
    int32_t last = 0;
    for (int failures = 1; failures < 100; ++failures) {
        EXPECT_GE(policy.GetRetryDelay(failures), last);
        last = policy.GetRetryDelay(failures);
    }
}

} // namespace
} // namespace zb
