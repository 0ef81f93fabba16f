#pragma once
/// SplineTrack: one closed track, a smooth curve through the children of its points object, on
/// which a place is a lap fraction in [0, 1]: equal steps of the fraction cover equal lengths, and
/// fractions 0 and 1 are both the first point. Objects on it look along the direction of travel;
/// tracks lie in planes whose normal points along world -z.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/CatmullRomPath.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class SplineTrack : public Component {
public:
    /// How far ahead on the lap an object on the track looks.
    static constexpr float kLookAhead = 0.001f;

    std::string _name;
    bool _2d = false;    ///< in a plane, turning about one axis only
    bool _local = false; ///< points and placement in the track object's space
    Ref<SceneObject> _splinePointsParent;
    std::vector<Ref<SceneObject>> _trackPoints; ///< the closed control list: n + 3 entries for n points
    std::shared_ptr<CatmullRomPath> _spline;

    /// Puts `t` at the lap fraction, turned along the track.
    void Place(Transform& t, float fraction) const;
    /// Control point 1 (the first child point), local or world by `_local`.
    Vec3 GetStartPosition() const;
    /// Moves `t` under the track, keeping its world placement.
    void Parent(Transform& t) const;
    /// The curve point at `fraction` of the length.
    Vec3 Point(float fraction) const;

    void BuildTrack();
    void RebuildSpline();

protected:
    void Awake() override;
    void Start() override;

private:
    Transform& PointsParent() const;
};

} // namespace zb
