#pragma once
/// AdMgr: the one gateway to rewarded videos. Screens ask whether a video is ready and ask it to
/// play one; it plays the placement "rewardedVideo" of the installed ads package, hands the outcome
/// back and logs "start", "complete" and "cancel" events under the caller's location. It decides
/// no reward: callers grant only for ShowResult::Finished.
///
/// One video at a time: a request while one plays, or while none is ready, is answered Failed at
/// once and gets a null handle. A started video's handle ends with the video; its result is the
/// ShowResult. Scene singleton (a second one destroys its object), main thread.
#include <exception>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "platform/ads/RewardedVideo.h"

namespace zb {

class AdMgr : public Component {
public:
    static constexpr const char* kPlacement = "rewardedVideo";
    /// Called once with the outcome, and with the failure when the show routine failed or was
    /// stopped; exceptions it throws are swallowed.
    using AdDone = std::function<void(ShowResult, std::exception_ptr)>;

    static Ref<AdMgr> Inst() { return _inst; }
    /// The ads package has a rewarded video ready.
    bool IsReady() const;
    /// Plays a video for `location` (an analytics label); null when none was started.
    CoroutineHandle ShowAd(const std::string& location, AdDone onAdDone);
    void DBG_ShowAd() { ShowAd("debug", nullptr); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoShowAd(std::string location, AdDone onAdDone);

    static inline Ref<AdMgr> _inst;
    CoroutineHandle _adCoroutine;
};

/// Whether a video is ready, false without an ad manager.
bool IsAdReady();

} // namespace zb
