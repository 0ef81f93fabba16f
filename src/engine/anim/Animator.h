#pragma once
/// Animator: named states played one at a time, posed by code.
///
/// Contract:
/// - A state has a duration in seconds and loops or holds at its end. Play starts a state from its
///   beginning; CrossFade does too, while the state before it fades out over the given seconds.
/// - Each frame (Update, by the frame's game time) the animator advances the state, fires the
///   state's events whose normalised time was passed - once per loop, in time order - and then
///   poses: the rest pose first, then the fading state with weight 1 - w, then the current state
///   with weight w (1 outside a cross-fade). Poses set transforms from the rest pose plus their
///   weighted offsets.
/// - An event that plays another state ends the firing of the old state's events.
/// - A disabled animator keeps its state and time and carries on from there when enabled again.
/// - The first state added plays when the animator starts, unless one was played before.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace zb {

/// What a state's pose is given each frame.
struct AnimatorFrame {
    float normalizedTime = 0; ///< progress within the current loop, in [0, 1]
    float seconds = 0;        ///< time since the state began, over all loops
    float weight = 1;         ///< share of this state in a cross-fade
};

struct AnimatorState {
    std::string name;
    float duration = 1;
    bool loop = true;
    std::function<void(const AnimatorFrame&)> pose;
};

class Animator : public Component {
public:
    /// Adds a state, replacing one of the same name.
    void AddState(AnimatorState state);
    bool HasState(std::string_view name) const;
    /// Calls `callback` whenever the state passes `normalizedTime` (in [0, 1]).
    void AddEvent(std::string_view state, float normalizedTime, std::function<void()> callback);
    void SetRestPose(std::function<void()> restPose)
    {
        _restPose = restPose ? std::make_shared<const std::function<void()>>(std::move(restPose)) : nullptr;
    }

    /// Starts the state from its beginning. An unknown name is logged and changes nothing.
    void Play(std::string_view state);
    void CrossFade(std::string_view state, float seconds);

    /// The current state's name; empty before anything played.
    const std::string& CurrentState() const;
    bool IsPlaying(std::string_view state) const { return !_current.empty() && CurrentState() == state; }
    /// Progress of the current state within its loop, in [0, 1].
    float NormalizedTime() const;
    bool InTransition() const { return !_previous.empty(); }

    /// Moves time on by `seconds`, fires events and poses. Update calls it.
    void Advance(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    struct Event {
        std::string state;
        float normalizedTime;
        std::function<void()> callback;
    };
    struct Playing {
        std::string name;
        float seconds = 0;
        bool fresh = true; ///< events at time 0 are still due
        bool empty() const { return name.empty(); }
    };

    const AnimatorState* Find(std::string_view name) const;
    void FireEvents(const AnimatorState& state, float from, float to, bool inclusive);
    void Pose(const Playing& playing, float weight) const;
    static float Normalized(const AnimatorState& state, float seconds);

    std::vector<std::shared_ptr<const AnimatorState>> _states; ///< shared: a running pose outlives its replacement
    std::vector<Event> _events;
    std::shared_ptr<const std::function<void()>> _restPose;
    Playing _current, _previous;
    float _fadeSeconds = 0, _fadeElapsed = 0;
    uint64_t _generation = 0; ///< grows with every Play, so firing can tell it was interrupted
};

} // namespace zb
