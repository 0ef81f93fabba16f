#pragma once
/// Easing curves of tweens: each maps the linear progress t in [0, 1] to the share of the change
/// applied. Every curve gives 0 at t = 0 and 1 at t = 1, except Punch, which rises to 1 early and
/// swings back to 0: a value tween with it returns to its start value.
namespace zb {

enum class Ease {
    Linear,
    OutSine,
    InBack,  ///< pulls back a little before it moves
    OutBack, ///< overshoots a little and settles
    OutBounce,
    Punch, ///< reaches 1 at t = 0.1, then a damped swing about 0 that ends at 0
};

/// The curve's value at `t`; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

} // namespace zb
