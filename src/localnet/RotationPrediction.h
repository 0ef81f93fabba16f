#pragma once
/// Rotation prediction, the rotational twin of position prediction. The sender's generator is fed
/// the orientation each step and estimates a smoothed axis, angular speed and acceleration (in
/// degrees); the receiver's predictor keeps the two latest samples and computes a change relative to
/// a base orientation taken from one of them: the spherical interpolation between the two, a turn
/// about the sample's axis after the latest, or a turn back before the previous one, eased by its
/// mode. Quaternion products apply the right-hand factor first. One thread at a time.
#include <memory>

#include "engine/core/Math.h"
#include "localnet/LinkValues.h"

namespace zb {

struct RotationPredictionData final : Reflected {
    static constexpr const char* kTypeName = "RotationPredictionData";
    static constexpr FieldMark kTypeMarks = FieldMark::Serializable;

    Quat _rotation{1, 0, 0, 0};
    Vec3 _axis{0};           ///< smoothed axis, not necessarily of unit length
    float _speed = 0;        ///< degrees per second about _axis
    float _acceleration = 0; ///< degrees per second squared

    template <class V>
    static void Describe(V& v)
    {
        v("_rotation", &RotationPredictionData::_rotation);
        v("_axis", &RotationPredictionData::_axis);
        v("_speed", &RotationPredictionData::_speed);
        v("_acceleration", &RotationPredictionData::_acceleration);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<RotationPredictionData>(); }
};

/// The rotation by `degrees` about `axis` (normalised; a zero axis gives no rotation).
Quat AngleAxisDegrees(float degrees, Vec3 axis);
/// The angle in degrees (0 to 360) and the unit axis of a rotation.
void ToAngleAxisDegrees(Quat q, float& degrees, Vec3& axis);

class RotationPredictionDataGenerator {
public:
    float _speedEase = 0.999f;
    float _accelerationEase = 0.999f;
    float _axisEase = 0.999f;
    float _speedMutiplier = 1.0f;
    float _accelerationMultiplier = 2.0f;

    void Initialize(Quat initialRotation);
    /// A step shorter than 1 ms is refused with a warning. The step is measured along the short arc.
    void Update(float deltaTimeInSeconds, Quat rotation);
    std::shared_ptr<RotationPredictionData> Get() const;

private:
    Quat _previousRotation{0, 0, 0, 0};
    float _previousSpeed = 0; ///< the last measured (scaled, unsmoothed) speed
    float _speed = 0;
    float _acceleration = 0;
    Vec3 _axis{0};
};

class RotationPredictor {
public:
    enum class EaseType : int32_t { Auto = 0, Off = 1, On = 2 };

    float _ease = 0.98f;
    bool _easeCheck = false; ///< output: whether the last Update eased
    EaseType _easeType = EaseType::Auto;
    float _autoEaseMinSpeedDiff = 20.0f;
    float _minDiff = 0; ///< output: the last speed difference between the two samples

    void Set(std::shared_ptr<const RotationPredictionData> data, float frameTime);
    /// The orientation to show now; without samples the current one, unchanged.
    Quat Update(float deltaTimeInSeconds, float nowInSeconds, Quat currentRotation);

    static Quat PredictInTheFuture(float t0, float t1, Vec3 axis, float V0, float acceleration, bool isConstantSpeed);
    static Quat PredictInThePast(float t0, float t1, Vec3 axis, float V1, float acceleration, bool isConstantSpeed);

private:
    Quat GetDeltaQuaternion(float now, bool isConstantSpeed, Quat& baseRotation) const;

    Quat _rotation{0, 0, 0, 0};
    std::shared_ptr<const RotationPredictionData> _latest;
    std::shared_ptr<const RotationPredictionData> _previous;
    float _latestFrameTime = 0;
    float _previousFrameTime = 0;
    Quat _delta{0, 0, 0, 0};
};

} // namespace zb
