#pragma once
/// RewardedVideo: the rewarded-video ads package as the game needs it: whether a video of a
/// placement is ready, and playing one with a callback that reports how it ended. The package
/// calls the callback exactly once per Show, on the main thread, and never inside Show itself.
/// The installed package is process-wide; with none installed no video is ever ready.
#include <functional>
#include <string>

namespace zb {

/// How one video ended, as the ads package reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class RewardedVideo {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~RewardedVideo() = default;
    virtual bool IsReady(const std::string& placement) = 0;
    virtual void Show(const std::string& placement, ResultCallback onResult) = 0;

    /// Installs `ads` (not owned; null uninstalls).
    static void Install(RewardedVideo* ads) { s_current = ads; }
    static RewardedVideo* Current() { return s_current; }

private:
    static inline RewardedVideo* s_current = nullptr;
};

} // namespace zb
