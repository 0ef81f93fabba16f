/*
 * Feeds timed pose samples to two predictors and, on each update, writes their results to the
 * object's local transform.
 */
#include "localnet/NetworkPose.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "localnet/NetworkTime.h"

namespace zb {

NetworkPose::NetworkPose()
{
    _positionPredictor._easeRate = 0.9999999f;
    _rotationPredictor._ease = 0.98f;
    _rotationPredictor._autoEaseMinSpeedDiff = 20.0f;
    _rotationPredictor._easeType = RotationPredictor::EaseType::Auto;
}

void NetworkPose::Update()
{
    Transform& root = transform();
    // The current local value is passed in along with the step and the shared network time.
    root.SetLocalPosition(_positionPredictor.Update(Time::deltaTime(), NetworkTime::Now(), root.LocalPosition()));
    root.SetLocalRotation(_rotationPredictor.Update(Time::deltaTime(), NetworkTime::Now(), root.LocalRotation()));
}

void NetworkPose::SetPose(std::shared_ptr<const NetworkPoseData> data)
{
    // A null sample is ignored, keeping the last one.
    if (!data)
        return;
    _positionPredictor.Set(data->_positionFrame, data->_timeInSeconds);
    _rotationPredictor.Set(data->_rotationFrame, data->_timeInSeconds);
    // Moved last, since both predictors read from it above.
    _data = std::move(data);
}

} // namespace zb
