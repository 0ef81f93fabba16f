/*
 * Turns each frame's time step into event callbacks followed by poses. What is playing is held by
 * name, so the state is looked up again on use and can be replaced while it runs. Callbacks may
 * play another state, so Advance and FireEvents compare _generation around them and stop once it
 * has changed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "platform/Log.h"

namespace zb {
namespace {
constexpr int kMaxLoopsPerStep = 64; ///< a huge step fires at most this many loops of events
}

void Animator::AddState(AnimatorState state)
{
    // The floor keeps the divisions by duration in Normalized and FireEvents away from zero.
    state.duration = std::max(state.duration, 1e-4f);
    auto shared = std::make_shared<const AnimatorState>(std::move(state));
    for (auto& s : _states)
        if (s->name == shared->name) {
            // Replacing in place keeps the order, so Start still picks the same first entry; a
            // playing state keeps its time.
            s = std::move(shared);
            return;
        }
    _states.push_back(std::move(shared));
}

bool Animator::HasState(std::string_view name) const
{
    return Find(name) != nullptr;
}

void Animator::AddEvent(std::string_view state, float normalizedTime, std::function<void()> callback)
{
    _events.push_back({std::string(state), std::clamp(normalizedTime, 0.0f, 1.0f), std::move(callback)});
}

const AnimatorState* Animator::Find(std::string_view name) const
{
    for (const auto& s : _states)
        if (s->name == name)
            return s.get();
    return nullptr;
}

void Animator::Play(std::string_view state)
{
    CrossFade(state, 0);
}

void Animator::CrossFade(std::string_view state, float seconds)
{
    if (!Find(state)) {
        Log::Warn("anim", "animator has no state \"{}\"", state);
        return;
    }
    // Only one state fades out at a time: a cross-fade begun during another drops the older fading
    // state.
    _previous = seconds > 0 ? _current : Playing{};
    _current = {std::string(state), 0, true};
    _fadeSeconds = seconds;
    _fadeElapsed = 0;
    ++_generation;
}

const std::string& Animator::CurrentState() const
{
    return _current.name;
}

float Animator::Normalized(const AnimatorState& state, float seconds)
{
    // At 5 s, a 2 s state gives 1 if it holds and fmod(5, 2) / 2 = 0.5 if it loops.
    if (!state.loop)
        return std::min(seconds / state.duration, 1.0f);
    const float n = std::fmod(seconds, state.duration) / state.duration;
    return std::clamp(n, 0.0f, 1.0f);
}

float Animator::NormalizedTime() const
{
    const AnimatorState* state = Find(_current.name);
    return state ? Normalized(*state, _current.seconds) : 0.0f;
}

void Animator::Start()
{
    if (_current.empty() && !_states.empty())
        Play(_states.front()->name);
}

void Animator::Update()
{
    Advance(Time::deltaTime());
}

void Animator::Advance(float seconds)
{
    const AnimatorState* state = Find(_current.name);
    if (!state)
        return;
    const float from = _current.seconds;
    float to = from + std::max(seconds, 0.0f);
    if (!state->loop)
        to = std::min(to, state->duration);
    _current.seconds = to;
    const bool inclusive = _current.fresh;
    _current.fresh = false;
    const uint64_t generation = _generation;
    FireEvents(*state, from, to, inclusive);
    if (generation != _generation)
        return; // an event played another state; it poses from the next frame

    _previous.seconds += seconds;
    _fadeElapsed += seconds;
    if (!_previous.empty() && _fadeElapsed >= _fadeSeconds)
        _previous = {};
    // A 0.5 s fade gives the current state 0.25 after 0.125 s. _previous is set only with a
    // positive _fadeSeconds, so the divisor is above zero.
    const float weight = _previous.empty() ? 1.0f : _fadeElapsed / _fadeSeconds;
    if (_restPose) {
        const auto restPose = _restPose; // shared, so copying it costs no allocation
        (*restPose)();
    }
    if (!_previous.empty())
        Pose(_previous, 1 - weight);
    Pose(_current, weight);
}

void Animator::FireEvents(const AnimatorState& state, float from, float to, bool inclusive)
{
    struct Due {
        float time;
        size_t order;
        std::function<void()> callback;
    };
    // Due callbacks are copied out first, since one of them may add events and reallocate _events.
    std::vector<Due> due;
    const float d = state.duration;
    // With d = 2, from = 3.5 and to = 6.5, loops 0 to 3 are tried. An event at 0.5 falls at 1, 3,
    // 5 and 7, and only 5 passes the window test below, which also drops anything from the extra
    // early loop.
    const int firstLoop = state.loop ? std::max(0, int(std::floor(from / d)) - 1) : 0;
    const int lastLoop = state.loop ? std::min(int(std::floor(to / d)), firstLoop + kMaxLoopsPerStep) : 0;
    for (const Event& e : _events) {
        if (e.state != state.name)
            continue;
        for (int loop = firstLoop; loop <= lastLoop; ++loop) {
            const float time = (float(loop) + e.normalizedTime) * d;
            // The window leaves out from, so an event exactly at a step's end does not fire again
            // in the next step; inclusive admits time 0 on the first.
            if ((time > from || (inclusive && time == from)) && time <= to)
                due.push_back({time, due.size(), e.callback});
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.time < b.time || (a.time == b.time && a.order < b.order); });
    if (due.empty())
        return;
    const std::string where = "an animator event of " + state.name; // callbacks may add states
    const uint64_t generation = _generation;
    for (const Due& d : due) {
        try {
            d.callback();
        } catch (...) {
            Log::CurrentException("anim", where);
        }
        if (generation != _generation)
            return;
    }
}

void Animator::Pose(const Playing& playing, float weight) const
{
    for (const auto& s : _states) {
        if (s->name != playing.name)
            continue;
        // A pose may replace its own state; the shared copy keeps it alive without an allocation.
        const std::shared_ptr<const AnimatorState> state = s;
        if (state->pose)
            state->pose({Normalized(*state, playing.seconds), playing.seconds, weight});
        // Leave the loop at once: the pose may have added states, which can invalidate its
        // iterator.
        return;
    }
}

} // namespace zb
