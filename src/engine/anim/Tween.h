#pragma once
/// Tweens: a transform or a value moved from where it is to a target over some seconds of game time.
///
/// Contract:
/// - A tween belongs to its target (the moved object, or the owner given to a value tween). Once the
///   target is destroyed the tween is dropped silently: no further step, no on-complete.
/// - The TweenSystem steps every tween once per frame, before the components' Update, by the
///   frame's game time. A tween made during a frame takes its first step in the next one.
/// - Move, rotate and scale start from the target's values when the delay has passed. Rotation
///   interpolates Euler angles in degrees, so (0, 0, 720) spins twice.
/// - On its last step the value is the curve's end exactly; then on-complete runs once. A
///   cancelled tween stops where it is and never completes. Callbacks may start or cancel tweens.
#include <cstdint>
#include <functional>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace zb {

class Object;
class SceneObject;

/// The identity of one tween. Copies name the same tween; a handle of an ended tween does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : _id(id) {}

    /// True until the tween completes, is cancelled or loses its target.
    bool IsRunning() const;
    /// Stops the tween where it is; its on-complete is not called.
    void Cancel() const;

    const TweenHandle& SetEase(Ease ease) const;
    /// Seconds of game time before the tween starts.
    const TweenHandle& SetDelay(float seconds) const;
    /// After every step, with the linear progress in [0, 1].
    const TweenHandle& OnUpdate(std::function<void(float ratio)> callback) const;
    const TweenHandle& OnComplete(std::function<void()> callback) const;

    uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    bool operator==(const TweenHandle&) const = default;

private:
    uint64_t _id = 0;
};

namespace Tween {

TweenHandle MoveLocal(const Ref<SceneObject>& target, Vec3 to, float seconds);
/// Moves to a world position.
TweenHandle Move(const Ref<SceneObject>& target, Vec3 to, float seconds);
/// Turns to local Euler angles in degrees.
TweenHandle RotateLocal(const Ref<SceneObject>& target, Vec3 eulerDegrees, float seconds);
TweenHandle ScaleLocal(const Ref<SceneObject>& target, Vec3 to, float seconds);

/// Calls `setter` with the value on every step; the tween ends with `owner`.
TweenHandle Value(const Ref<Object>& owner, float from, float to, float seconds, std::function<void(float)> setter);
TweenHandle Value(const Ref<Object>& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> setter);
TweenHandle Value(const Ref<Object>& owner, Color from, Color to, float seconds, std::function<void(Color)> setter);

/// Cancels every tween of this target; none of them completes.
void CancelAll(const Ref<Object>& target);
bool IsTweening(const Ref<Object>& target);

} // namespace Tween
} // namespace zb
