/*
 * Turns a series of orientations into speed samples on one side and back into a shown orientation
 * on the other. The generator must be initialized first, as each update measures the turn since
 * the stored orientation; Get copies its state into a sample. The predictor takes samples through
 * Set, and its Update picks a base orientation and a turn relative to it, then joins them as turn
 * times base. Angles are in degrees, times in seconds.
 */
#include "localnet/RotationPrediction.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Ease.h"
#include "framework/util/L.h"
#include "localnet/PositionPrediction.h"

namespace zb {

Quat AngleAxisDegrees(float degrees, Vec3 axis)
{
    const float length = glm::length(axis);
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0.0f))
        return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

void ToAngleAxisDegrees(Quat q, float& degrees, Vec3& axis)
{
    const float length = glm::length(q);
    if (length > 0.0f)
        q = q / length;
    // Rounding can push w slightly beyond 1, for which acos gives NaN.
    const float w = std::clamp(q.w, -1.0f, 1.0f);
    degrees = glm::degrees(2.0f * std::acos(w));
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // Close to no rotation the vector part vanishes and the division would blow up; any axis
    // serves for a zero angle, so X is used.
    axis = s < 1e-6f ? Vec3(1, 0, 0) : Vec3(q.x, q.y, q.z) / s;
}

void RotationPredictionDataGenerator::Initialize(Quat initialRotation)
{
    _previousRotation = initialRotation;
    _previousSpeed = _speed = _acceleration = 0;
    float ignored = 0;
    ToAngleAxisDegrees(initialRotation, ignored, _axis);
}

void RotationPredictionDataGenerator::Update(float dt, Quat rotation)
{
    if (dt < 0.001f) {
        L::w(PositionPredictionDataGenerator::LogCategory, "delta time is too small");
        return;
    }
    // The turn that leads from the previous orientation to this one when multiplied on the left,
    // the same side on which the predictor applies it.
    Quat step = rotation * glm::inverse(_previousRotation);
    // For example, a step of 350 degrees has w = cos 175 = -0.996; negated, it reads as 10 degrees
    // about the opposite axis.
    if (step.w < 0)
        step = -step; // the same rotation: measure it along the short arc
    float theta = 0;
    Vec3 axis;
    ToAngleAxisDegrees(step, theta, axis);
    axis = glm::length(axis) > 0 ? glm::normalize(axis) : axis;
    // For so small a turn the measured axis is mostly rounding noise, so the smoothed one is kept.
    if (std::abs(theta) < 0.01f) {
        axis = _axis;
    } else {
        // A turn about an axis equals the negative turn about the opposite axis. 10 degrees about
        // (-1, 0, 0) becomes -10 about (1, 0, 0), so a reversal there changes the sign of the
        // speed and not the smoothed axis.
        const bool flip = std::abs(axis.x) > 0.0001f ? axis.x < 0 : axis.y < 0;
        if (flip) {
            axis = -axis;
            theta = -theta;
        }
    }
    const float measured = (1.0f / dt) * theta * _speedMutiplier;
    _speed = Ease::Towards(_speed, measured, _speedEase, dt);
    // Built from the raw speeds, not the smoothed ones: from 100 to 110 degrees per second in 0.02
    // s gives 500, doubled to 1000 by the default multiplier.
    _acceleration = Ease::Towards(_acceleration, _accelerationMultiplier * ((1.0f / dt) * (measured - _previousSpeed)),
                                  _accelerationEase, dt);
    _axis = Ease::Towards(_axis, axis, _axisEase, dt);
    _previousRotation = rotation;
    _previousSpeed = measured;
}

std::shared_ptr<RotationPredictionData> RotationPredictionDataGenerator::Get() const
{
    auto data = std::make_shared<RotationPredictionData>();
    data->_rotation = _previousRotation;
    data->_axis = _axis;
    data->_speed = _speed;
    data->_acceleration = _acceleration;
    return data;
}

void RotationPredictor::Set(std::shared_ptr<const RotationPredictionData> data, float frameTime)
{
    if (!_latest && data)
        _rotation = data->_rotation;
    _previous = std::move(_latest);
    _latest = std::move(data);
    _previousFrameTime = _latestFrameTime;
    _latestFrameTime = frameTime;
    // The eased turn was relative to the old base, so easing restarts from no turn with each new
    // sample.
    _delta = Quat(1, 0, 0, 0);
}

Quat RotationPredictor::Update(float dt, float now, Quat currentRotation)
{
    if (!_latest && !_previous)
        return currentRotation;
    bool isConstantSpeed = false;
    if (_latest && _previous) {
        _minDiff = std::abs(_previous->_speed - _latest->_speed);
        // With the default of 20, speeds of 100 and 110 count as constant: acceleration is ignored
        // and Auto does not ease. A single sample never counts as constant.
        isConstantSpeed = _minDiff < _autoEaseMinSpeedDiff;
    }
    Quat base(1, 0, 0, 0);
    const Quat delta = GetDeltaQuaternion(now, isConstantSpeed, base);
    const bool ease = _easeType == EaseType::On || (_easeType == EaseType::Auto && !isConstantSpeed);
    _delta = ease ? Ease::Towards(_delta, delta, _ease, dt) : delta;
    _easeCheck = ease;
    _rotation = _delta * base;
    return _rotation;
}

Quat RotationPredictor::GetDeltaQuaternion(float now, bool isConstantSpeed, Quat& base) const
{
    const auto turn = [&](const RotationPredictionData& s, float t) {
        base = s._rotation;
        return t <= now ? PredictInTheFuture(t, now, s._axis, s._speed, s._acceleration, isConstantSpeed)
                        : PredictInThePast(now, t, s._axis, s._speed, s._acceleration, isConstantSpeed);
    };
    base = Quat(1, 0, 0, 0);
    if (!_latest && !_previous)
        return base;
    if (!_latest)
        return turn(*_previous, _previousFrameTime);
    if (!_previous || now > _latestFrameTime)
        return turn(*_latest, _latestFrameTime);
    if (now < _previousFrameTime)
        return turn(*_previous, _previousFrameTime);
    base = _previous->_rotation;
    const float span = _latestFrameTime - _previousFrameTime;
    // Samples this close in time would make the division below meaningless; the previous
    // orientation is shown as it is.
    if (span < 0.001f)
        return Quat(1, 0, 0, 0);
    // With samples at 1.0 and 1.2 s, a time of 1.05 s gives 0.25.
    const float s = (now - _previousFrameTime) / span;
    return glm::slerp(_previous->_rotation, _latest->_rotation, s) * glm::inverse(_previous->_rotation);
}

// Distance under even acceleration: V0 = 90, a = 20 and 0.5 s give V1 = 100 and an angle of 45 +
// 2.5 = 47.5 degrees.
Quat RotationPredictor::PredictInTheFuture(float t0, float t1, Vec3 axis, float V0, float a, bool isConstantSpeed)
{
    const float dt = t1 - t0;
    if (dt < 0.001f)
        return Quat(1, 0, 0, 0);
    const float V1 = isConstantSpeed ? V0 : V0 + a * dt;
    const float angle = dt * V0 + dt * (dt * (((V1 - V0) / dt) * 0.5f));
    return AngleAxisDegrees(angle, axis);
}

// Here V1 is the sample's speed at the later time t1, so the earlier speed is worked out
// backwards: 100 with a = 20 over 0.5 s gives V0 = 90 and 47.5 degrees, which is then inverted to
// turn back.
Quat RotationPredictor::PredictInThePast(float t0, float t1, Vec3 axis, float V1, float a, bool isConstantSpeed)
{
    const float dt = t1 - t0;
    if (dt < 0.001f)
        return Quat(1, 0, 0, 0);
    const float V0 = isConstantSpeed ? V1 : V1 - a * dt;
    const float angle = dt * V0 + dt * (dt * (((V1 - V0) / dt) * 0.5f));
    return glm::inverse(AngleAxisDegrees(angle, axis));
}

} // namespace zb
