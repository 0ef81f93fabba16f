#pragma once
/// NetworkPose: shows a remote object's pose. Each frame it moves its object's local position and
/// rotation to where its predictors say the object is at NetworkTime::Now(); SetPose feeds both
/// predictors one sample stamped with the sender's time. Without samples the object stays put.
///
/// A sender runs a PositionPredictionDataGenerator and a RotationPredictionDataGenerator for its
/// object, feeds them each step and sends NetworkPoseData{NetworkTime::Now(), both Get()s}; both
/// sides' clocks must agree (NetworkTime::SetOffset) for the samples to mean anything.
#include <memory>

#include "engine/scene/Component.h"
#include "localnet/PositionPrediction.h"
#include "localnet/RotationPrediction.h"

namespace zb {

struct NetworkPoseData final : Reflected {
    static constexpr const char* kTypeName = "NetworkPoseData";
    static constexpr FieldMark kTypeMarks = FieldMark::Serializable;

    float _timeInSeconds = 0;
    std::shared_ptr<PositionPredictionData> _positionFrame;
    std::shared_ptr<RotationPredictionData> _rotationFrame;

    template <class V>
    static void Describe(V& v)
    {
        v("_timeInSeconds", &NetworkPoseData::_timeInSeconds);
        v("_positionFrame", &NetworkPoseData::_positionFrame);
        v("_rotationFrame", &NetworkPoseData::_rotationFrame);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<NetworkPoseData>(); }
};

class NetworkPose : public Component {
public:
    NetworkPose();

    std::shared_ptr<const NetworkPoseData> _data;
    PositionPredictor _positionPredictor;
    RotationPredictor _rotationPredictor;

    void SetPose(std::shared_ptr<const NetworkPoseData> data);

protected:
    void Update() override;
};

} // namespace zb
