#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/jobs/JobMgr.h"

namespace zb {
namespace {

using JobTest = test::FrameworkTest;

/// A chain of `length` jobs, each depending on the one before; gives the last.
JobPtr Chain(int length, std::weak_ptr<Job>& first)
{
    JobPtr last;
    for (int i = 0; i < length; ++i) {
        JobPtr job = Job::Create("link", [](Job&) {});
        if (last)
            job->SetDependencies({last});
        else
            first = job;
        last = std::move(job);
    }
    return last;
}

TEST_F(JobTest, ALongChainIsReleasedWithoutRecursion)
{
    std::weak_ptr<Job> first;
    JobPtr last = Chain(200000, first); // never run: each holds the one before
    ASSERT_FALSE(first.expired());
    last.reset();
    EXPECT_TRUE(first.expired());
}

TEST_F(JobTest, AFinishedJobLetsGoOfItsFinishedDependencies)
{
    std::weak_ptr<Job> first;
    JobPtr last;
    for (int i = 0; i < 3; ++i) {
        JobPtr job = Job::Create("send", nullptr, [](Job&) {});
        if (last)
            job->SetDependencies({last});
        else
            first = job;
        JobMgr::Run(JobMgr::IO, {job});
        last = job;
    }
    Step();
    EXPECT_TRUE(last->IsDone());
    EXPECT_TRUE(first.expired()); // only the last send is still held
}

} // namespace
} // namespace zb
