#pragma once
/// SandboxVideo: the desktop's rewarded video. Showing one puts a full-screen card over the game
/// that plays a five-second sample: a countdown, a progress bar and a Skip button; when the time is
/// up the card says so and its Close button reports Finished. Skip reports Skipped. A card that
/// goes away unfinished (the scene is reloaded under it) reports Failed. After each video the next
/// one loads for a while, during which none is ready.
///
/// Tests script it: readiness, the outcome of the next video (reported one frame after Show,
/// without a card), and the load time. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/RewardedVideo.h"

namespace zb::sandbox {

class SandboxVideo final : public RewardedVideo {
public:
    static constexpr float kVideoSeconds = 5;
    static constexpr double kDefaultLoadSeconds = 3;

    bool IsReady(const std::string& placement) override;
    void Show(const std::string& placement, ResultCallback onResult) override;

    /// While false no video is ready, whatever the load time says.
    void SetAvailable(bool available) { _available = available; }
    /// The next video ends with `result` one frame after Show, without showing a card.
    void ScriptNext(ShowResult result) { _scripted = result; }
    /// Seconds after a video ends until the next one is ready.
    void SetLoadSeconds(double seconds) { _state->loadSeconds = seconds; }
    /// Videos shown so far, and whether one is on screen (or scripted and not yet reported).
    int ShowCount() const { return _shows; }
    bool IsPlaying() const { return _state->playing; }

    /// Shared with the card on screen, which may outlive this object at shutdown.
    struct State {
        bool playing = false;
        double readyAt = 0; ///< steady seconds from which the next video is ready
        double loadSeconds = kDefaultLoadSeconds;
    };

private:
    bool _available = true;
    std::optional<ShowResult> _scripted;
    int _shows = 0;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace zb::sandbox
