/*
 * Turns positions into motion samples on one side and samples into a smoothed position on the
 * other. The generator differentiates successive positions and eases the results; the predictor
 * shifts each new sample into a two-entry history, picks a formula by where "now" falls between
 * their times, and eases toward the result.
 */
#include "localnet/PositionPrediction.h"

#include "framework/util/Ease.h"
#include "framework/util/L.h"
#include "platform/Log.h"

namespace zb {

void PositionPredictionDataGenerator::Initialize(Vec3 initialPosition)
{
    Initialize(initialPosition, Vec3(0));
}

void PositionPredictionDataGenerator::Initialize(Vec3 initialPosition, Vec3 initialVelocity)
{
    _previousPosition = initialPosition;
    _previousVelocity = _velocity = initialVelocity;
    _acceleration = Vec3(0);
}

void PositionPredictionDataGenerator::Update(float dt, Vec3 position)
{
    if (dt < 0.001f) {
        L::w(LogCategory, "delta time is too small");
        return;
    }
    // Scaled before smoothing: with the default 0.3, a move of 1 unit in 0.1 s measures 10 and
    // counts as 3.
    const Vec3 measured = (position - _previousPosition) * (1.0f / dt) * _velocityMultiplier;
    _velocity = Ease::Towards(_velocity, measured, _velocityEase, dt);
    // Differentiates the unsmoothed velocities, so it must run before _previousVelocity is
    // overwritten below.
    const Vec3 acceleration = (measured - _previousVelocity) * (1.0f / dt) * _accelerationMultiplier;
    _acceleration = Ease::Towards(_acceleration, acceleration, _accelerationEase, dt);
    _previousPosition = position;
    _previousVelocity = measured;
}

std::shared_ptr<PositionPredictionData> PositionPredictionDataGenerator::Get() const
{
    auto data = std::make_shared<PositionPredictionData>();
    data->_position = _previousPosition;
    data->_velocity = _velocity;
    data->_acceleration = _acceleration;
    return data;
}

void PositionPredictor::Set(std::shared_ptr<const PositionPredictionData> data, float frameTime)
{
    if (frameTime < _latestFrameTime)
        Log::Error("engine", "invalid data");
    // The first sample seeds the eased position; otherwise the object would glide in from the
    // origin.
    if (!_latest && data)
        _position = data->_position;
    _previous = std::move(_latest);
    _latest = std::move(data);
    _previousFrameTime = _latestFrameTime;
    _latestFrameTime = frameTime;
}

Vec3 PositionPredictor::Update(float dt, float now, Vec3 currentPosition)
{
    if (!_latest && !_previous)
        return currentPosition;
    const Vec3 target =
        GetCurrentPosition(_latest.get(), _latestFrameTime, _previous.get(), _previousFrameTime, now, currentPosition);
    _position = Ease::Towards(_position, target, _easeRate, dt);
    return _position;
}

Vec3 PositionPredictor::GetCurrentPosition(const PositionPredictionData* latest, float tL,
                                           const PositionPredictionData* previous, float tP, float now, Vec3 current)
{
    const auto fromOne = [now](const PositionPredictionData& s, float t) {
        return t <= now ? PredictInTheFuture(t, now, s._position, s._velocity, s._acceleration)
                        : PredictInThePast(now, t, s._position, s._velocity, s._acceleration);
    };
    if (!latest && !previous)
        return current;
    if (!latest)
        return fromOne(*previous, tP);
    if (!previous)
        return fromOne(*latest, tL);
    if (now > tL)
        return PredictInTheFuture(tL, now, latest->_position, latest->_velocity, latest->_acceleration);
    if (now < tP)
        return PredictInThePast(now, tP, previous->_position, previous->_velocity, previous->_acceleration);
    // Samples less than 1 ms apart would blow up the divisions by D.
    const float D = tL - tP;
    if (D < 0.001f)
        return previous->_position;
    const Vec3 P0 = previous->_position, V0 = previous->_velocity;
    const Vec3 P1 = latest->_position, V1 = latest->_velocity;
    const float t = now - tP;
    const float s = t / D;
    const float N = s * s;
    // E is chosen so that the blend leaves P0 with velocity V0 and reaches P1 with V1. With P0 =
    // 0, P1 = 1, both velocities 0 and D = 1, E is -2; at t = 0.5, N is 0.25 and the result 0.25 *
    // (1 + 1) = 0.5.
    const Vec3 E = V1 + 2.0f * V0 + (2.0f / D) * (P0 - P1);
    return (1.0f - N) * (P0 + V0 * t) + N * (P1 + E * (t - D));
}

Vec3 PositionPredictor::PredictInTheFuture(float t0, float t1, Vec3 P0, Vec3 V0, Vec3 a)
{
    const float dt = t1 - t0;
    if (dt < 0.001f)
        return P0;
    const Vec3 derived = ((V0 + a * dt) - V0) / dt;
    return (0.5f * derived * dt) * dt + V0 * dt + P0;
}

Vec3 PositionPredictor::PredictInThePast(float t0, float t1, Vec3 P1, Vec3 V1, Vec3 a)
{
    const float dt = t1 - t0;
    if (dt < 0.002f)
        return P1;
    // Finds the velocity at the earlier time, then subtracts the distance covered since. With P1 =
    // 10, V1 = 4, a = 2 and dt = 1, V0 is 2 and the result 10 - (1 + 2) = 7.
    const Vec3 V0 = V1 - a * dt;
    return P1 - (0.5f * ((V1 - V0) / dt) * dt * dt + V0 * dt);
}

} // namespace zb
