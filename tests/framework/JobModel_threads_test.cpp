// A seeded model test of the job manager. Random jobs on every priority, with dependencies on
// earlier jobs, time-outs, tags and cancels, whose background, main-thread and termination parts
// run and cancel further jobs. Rules checked: nothing deadlocks; no part runs twice; every job that
// no cancel took out of a queue, and none of whose dependencies was, finishes with each of its
// parts run exactly once.
//
// ZB_JOB_MODEL_SEEDS runs more than the short fixed set.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/jobs/JobMgr.h"

namespace zb {
namespace {

struct JobRecord {
    JobPtr job;
    bool hasBackground = false, hasMain = false;
    std::string tag;
    std::atomic<int> background{0}, main{0};
    std::atomic<bool> cancelled{false};
    std::vector<std::shared_ptr<JobRecord>> dependencies;

    /// Nothing cancelled it or any job it waits for.
    bool Required() const
    {
        if (cancelled)
            return false;
        for (const auto& d : dependencies)
            if (!d->Required())
                return false;
        return true;
    }
};

/// The jobs of one seed; the jobs' callbacks share it.
class JobModel : public std::enable_shared_from_this<JobModel> {
public:
    explicit JobModel(uint32_t seed) : _rng(seed) {}

    std::shared_ptr<JobRecord> Add(bool mayDepend)
    {
        auto record = std::make_shared<JobRecord>();
        std::weak_ptr<JobModel> self = weak_from_this();
        std::weak_ptr<JobRecord> weak = record;
        int priority, timeout, work, reenter;
        {
            std::lock_guard lock(_lock);
            record->hasBackground = Roll(4) != 0;
            record->hasMain = Roll(3) != 0;
            record->tag = Roll(3) == 0 ? "a" : (Roll(2) ? "b" : JobMgrInstance::DefaultTag);
            priority = Roll(4);
            timeout = Roll(4) == 0 ? 1 + Roll(50) : 0;
            work = Roll(6);
            reenter = Roll(5);
            if (mayDepend && !_records.empty())
                for (int n = Roll(3); n > 0; --n)
                    record->dependencies.push_back(_records[size_t(Roll(int(_records.size())))]);
        }
        Job::Callback background, main, termination;
        if (record->hasBackground)
            background = [self, weak, work, reenter](Job& job) {
                if (auto r = weak.lock())
                    if (++r->background > 1)
                        Fault("a background part ran twice");
                for (int i = 0; i < work && job.SleepUnlessTerminated(1); ++i) {
                }
                if (auto model = self.lock(); model && reenter == 0)
                    model->Reenter();
            };
        if (record->hasMain)
            main = [self, weak, reenter](Job&) {
                if (auto r = weak.lock())
                    if (++r->main > 1)
                        Fault("a main-thread part ran twice");
                if (auto model = self.lock(); model && reenter == 1)
                    model->Reenter();
            };
        if (reenter >= 2)
            termination = [self](Job&) {
                if (auto model = self.lock())
                    model->Reenter();
            };
        record->job = Job::Create("model", std::move(background), std::move(main), std::move(termination));
        record->job->_timeoutInMS = timeout;
        std::vector<JobPtr> dependencies;
        for (const auto& d : record->dependencies)
            dependencies.push_back(d->job);
        if (!dependencies.empty())
            record->job->SetDependencies(dependencies);
        {
            std::lock_guard lock(_lock);
            _records.push_back(record);
        }
        JobMgr::Run(priority, record->tag, {record->job});
        return record;
    }

    /// From any part of a job: runs another job or cancels one, by itself or by tag.
    void Reenter()
    {
        int what;
        {
            std::lock_guard lock(_lock);
            what = Roll(4);
            if (_reentered >= 200)
                return;
            ++_reentered;
        }
        if (what <= 1)
            Add(false);
        else if (what == 2)
            CancelOne();
        else
            CancelTag();
    }
    void CancelOne()
    {
        std::shared_ptr<JobRecord> r;
        {
            std::lock_guard lock(_lock);
            r = _records[size_t(Roll(int(_records.size())))];
        }
        r->cancelled = true;
        JobMgr::Cancel({r->job});
    }
    void CancelTag()
    {
        std::string tag;
        {
            std::lock_guard lock(_lock);
            tag = Roll(2) ? "a" : "b";
        }
        JobMgr::Cancel(tag);
        // Marked after the cancel, so that a job queued meanwhile counts as cancelled too.
        std::lock_guard lock(_lock);
        for (const auto& r : _records)
            if (r->tag == tag)
                r->cancelled = true;
    }
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    int RollLocked(int n)
    {
        std::lock_guard lock(_lock);
        return Roll(n);
    }
    std::vector<std::shared_ptr<JobRecord>> Records()
    {
        std::lock_guard lock(_lock);
        return _records;
    }
    bool RequiredDone()
    {
        for (const auto& r : Records())
            if (r->Required() && !r->job->IsDone())
                return false;
        return true;
    }
    static void Fault(const char* what) { ADD_FAILURE() << what; }

private:
    std::mutex _lock;
    std::mt19937 _rng;
    std::vector<std::shared_ptr<JobRecord>> _records;
    int _reentered = 0;
};

int FromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

using JobModelTest = test::FrameworkTest;

TEST_F(JobModelTest, JobsFinishOnceUnderRandomCancelsAndReentry)
{
    const int seeds = FromEnvironment("ZB_JOB_MODEL_SEEDS", 3);
    int jobs = 0;
    for (int seed = 1; seed <= seeds && !HasFailure(); ++seed) {
        auto model = std::make_shared<JobModel>(uint32_t(seed));
        for (int i = 0; i < 40; ++i) {
            model->Add(true);
            switch (model->RollLocked(8)) {
            case 0:
                model->CancelOne();
                break;
            case 1:
                model->CancelTag();
                break;
            case 2:
                Step(0.02 * model->RollLocked(4));
                break;
            default:
                break;
            }
        }
        ASSERT_TRUE(test::PumpUntil(*this, [&] { return model->RequiredDone(); }, 60)) << "seed " << seed << " stalled";
        // Parts still under way may have queued more since; those of this list are all done.
        const auto records = model->Records();
        ASSERT_TRUE(test::PumpUntil(*this,
                                    [&] {
                                        for (const auto& r : records)
                                            if (r->Required() && !r->job->IsDone())
                                                return false;
                                        return true;
                                    }))
            << "seed " << seed << " stalled";
        for (const auto& r : records) {
            EXPECT_LE(r->background.load(), 1);
            EXPECT_LE(r->main.load(), 1);
            if (r->Required()) {
                EXPECT_EQ(r->background.load(), r->hasBackground ? 1 : 0) << "seed " << seed;
                EXPECT_EQ(r->main.load(), r->hasMain ? 1 : 0) << "seed " << seed;
            }
        }
        jobs += int(records.size());
        JobMgr::Cancel(JobMgrInstance::CancelAllTag);
        Steps(3);
    }
    std::printf("%d seeds, %d jobs\n", seeds, jobs);
}

} // namespace
} // namespace zb
