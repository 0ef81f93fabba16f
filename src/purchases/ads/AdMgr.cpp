/*
 * Lets one video run at a time by keeping the handle of the current routine. ShowAd starts
 * DoShowAd when a video is ready and the last routine is over; DoShowAd shows it, polls the
 * Outcome that the package's callback fills and reports through Tell. A routine that is
 * interrupted reports through its registered cleanup instead.
 */
#include "purchases/ads/AdMgr.h"

#include <memory>

#include "framework/routines/CoroutineMgr.h"
#include "game/core/SceneInstance.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"

namespace zb {
namespace {

// Catching here lets the code after the call go on, such as the "cancel" event and the reset of
// the handle.
void Tell(const AdMgr::AdDone& onAdDone, ShowResult result, std::exception_ptr failure)
{
    if (!onAdDone)
        return;
    try {
        onAdDone(result, std::move(failure));
    } catch (const std::exception& e) {
        Log::Error("ads", "the video's listener failed: {}", e.what());
    } catch (...) {
        Log::Error("ads", "the video's listener failed");
    }
}

/// What the package's callback leaves for the routine, which polls it.
struct Outcome {
    // Failed is the starting value, so a missing package, which merely sets `done`, counts as a
    // failed show.
    bool done = false;
    ShowResult result = ShowResult::Failed;
};

} // namespace

bool IsAdReady()
{
    auto ads = AdMgr::Inst();
    return ads && ads->IsReady();
}

void AdMgr::Awake()
{
    if (!ClaimInstance(_inst, *this)) {
        Log::Error("ads", "Multiple Instances of AdMgr");
        Destroy(OwnerRef());
    }
}

void AdMgr::OnDestroy()
{
    ReleaseInstance(_inst, *this);
}

bool AdMgr::IsReady() const
{
    RewardedVideo* ads = RewardedVideo::Current();
    return ads && ads->IsReady(kPlacement);
}

CoroutineHandle AdMgr::ShowAd(const std::string& location, AdDone onAdDone)
{
    AnalyticsMgr::LogGenericEvent(3, "ad", "start", location);
    if (IsReady() && _adCoroutine.IsOver()) {
        _adCoroutine = CoroutineMgr::StartCoroutine(DoShowAd(location, std::move(onAdDone)));
        return _adCoroutine;
    }
    Tell(onAdDone, ShowResult::Failed, nullptr);
    AnalyticsMgr::LogGenericEvent(1, "ad", "cancel", location);
    return {};
}

Routine AdMgr::DoShowAd(std::string location, AdDone onAdDone)
{
    // Runs only when the routine is stopped or fails before the video has ended.
    CleanupWithException interrupted([self = RefOf(*this), location, onAdDone](const std::exception_ptr& failure) {
        Tell(onAdDone, ShowResult::Failed, failure);
        // The component may already be destroyed when the cleanup runs, hence the test of the
        // reference.
        if (self)
            self->_adCoroutine = {};
        AnalyticsMgr::LogGenericEvent(1, "ad", "cancel", location);
    });
    CoroutineMgr::RegisterCleanup(interrupted);
    // Shared ownership, because the package may call back after the routine was stopped and its
    // frame is gone.
    auto outcome = std::make_shared<Outcome>();
    if (RewardedVideo* ads = RewardedVideo::Current())
        ads->Show(kPlacement, [outcome](ShowResult result) {
            outcome->result = result;
            outcome->done = true;
        });
    else
        outcome->done = true;
    co_yield WaitUntil([outcome] { return outcome->done; });
    // Must come before Tell below: with the cleanup still registered, a later failure could give
    // the listener a second answer.
    CoroutineMgr::UnregisterCleanup(interrupted);
    CoroutineMgr::SetReturnValue(outcome->result);
    AnalyticsMgr::LogGenericEvent(1, "ad", outcome->result == ShowResult::Finished ? "complete" : "cancel", location);
    Tell(onAdDone, outcome->result, nullptr);
}

} // namespace zb
