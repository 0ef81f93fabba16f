#pragma once
/// Position prediction: a remote object shown moving smoothly from samples that arrive irregularly.
/// The sender's generator is fed the object's position each step and hands out samples of its
/// smoothed velocity and acceleration; the receiver's predictor keeps the two latest samples and,
/// asked for "now", interpolates between them on a curve that matches both positions and
/// velocities, extrapolates with constant acceleration after the latest, or back-predicts before
/// the previous one, easing its output toward that target each frame. 32-bit floats throughout;
/// one thread at a time.
#include <memory>

#include "engine/core/Math.h"
#include "localnet/LinkValues.h"

namespace zb {

struct PositionPredictionData final : Reflected {
    static constexpr const char* kTypeName = "PositionPredictionData";
    static constexpr FieldMark kTypeMarks = FieldMark::Serializable;

    Vec3 _position{0};
    Vec3 _velocity{0};
    Vec3 _acceleration{0};

    template <class V>
    static void Describe(V& v)
    {
        v("_position", &PositionPredictionData::_position);
        v("_velocity", &PositionPredictionData::_velocity);
        v("_acceleration", &PositionPredictionData::_acceleration);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<PositionPredictionData>(); }
};

class PositionPredictionDataGenerator {
public:
    static constexpr const char* LogCategory = "PositionalPredictionDataGenerator";

    float _velocityMultiplier = 0.3f;
    float _velocityEase = 0.999f;
    float _accelerationMultiplier = 2.0f;
    float _accelerationEase = 0.999f;

    void Initialize(Vec3 initialPosition);
    void Initialize(Vec3 initialPosition, Vec3 initialVelocity);
    /// A step shorter than 1 ms is refused with a warning.
    void Update(float deltaTimeInSeconds, Vec3 position);
    std::shared_ptr<PositionPredictionData> Get() const;

private:
    Vec3 _previousPosition{0};
    Vec3 _previousVelocity{0}; ///< the last measured (scaled, unsmoothed) velocity
    Vec3 _velocity{0};
    Vec3 _acceleration{0};
};

class PositionPredictor {
public:
    float _easeRate = 0.9999999f;

    /// A sample older than the latest is logged as "invalid data" and stored all the same.
    void Set(std::shared_ptr<const PositionPredictionData> data, float frameTime);
    /// The eased position to show now; without samples the current position, unchanged.
    Vec3 Update(float deltaTimeInSeconds, float nowInSeconds, Vec3 currentPosition);

    /// The predicted target (before easing).
    static Vec3 GetCurrentPosition(const PositionPredictionData* latest, float latestFrameTime,
                                   const PositionPredictionData* previous, float previousFrameTime, float nowInSeconds,
                                   Vec3 currentPosition);
    static Vec3 PredictInTheFuture(float t0, float t1, Vec3 P0, Vec3 V0, Vec3 acceleration);
    static Vec3 PredictInThePast(float t0, float t1, Vec3 P1, Vec3 V1, Vec3 acceleration);

private:
    std::shared_ptr<const PositionPredictionData> _latest;
    std::shared_ptr<const PositionPredictionData> _previous;
    float _latestFrameTime = 0;
    float _previousFrameTime = 0;
    Vec3 _position{0};
};

} // namespace zb
