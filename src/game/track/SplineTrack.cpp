/*
 * Turns a ring of child objects into a closed curve and seats transforms on it. BuildTrack
 * collects the control objects, then RebuildSpline copies their positions into the curve and
 * registers the track with TrackMgr; Point and Place read that curve. A control object moved later
 * changes nothing until RebuildSpline runs again.
 */
#include "game/track/SplineTrack.h"

#include <cmath>

#include "framework/util/L.h"
#include "game/track/TrackMgr.h"

namespace zb {

Transform& SplineTrack::PointsParent() const
{
    return _splinePointsParent ? _splinePointsParent->transform() : transform();
}

void SplineTrack::Awake()
{
    if (_trackPoints.empty() || _trackPoints.size() != size_t(transform().ChildCount() + 3))
        BuildTrack();
}

void SplineTrack::Start()
{
    RebuildSpline();
}

void SplineTrack::BuildTrack()
{
    Transform& parent = PointsParent();
    const int n = parent.ChildCount();
    _trackPoints.clear();
    if (n == 0)
        return;
    // The list wraps so that the curve has neighbours at both ends: 4 children give 3, 0, 1, 2, 3,
    // 0, 1. Entry 1 is thus the first child, which GetStartPosition relies on.
    for (int i = 0; i < n + 3; ++i)
        _trackPoints.push_back(RefOf(parent.Child((n + i - 1) % n).Owner()));
}

void SplineTrack::RebuildSpline()
{
    std::vector<Vec3> controls;
    for (const auto& point : _trackPoints)
        if (point)
            controls.push_back(_local ? point->transform().LocalPosition() : point->transform().Position());
    if (controls.size() < 4) {
        L::e("SplineTrack", "Track " + _name + " needs at least one point", this);
        return;
    }
    _spline = std::make_shared<CatmullRomPath>(std::move(controls));
    if (TrackMgr::_inst())
        TrackMgr::_inst()->RegisterTrack(_name, RefOf(*this));
    else
        L::e("SplineTrack", "No TrackMgr for track " + _name, this);
}

Vec3 SplineTrack::Point(float fraction) const
{
    return _spline ? _spline->Point(fraction) : Vec3(0);
}

Vec3 SplineTrack::GetStartPosition() const
{
    if (_trackPoints.size() < 2 || !_trackPoints[1])
        return Vec3(0);
    const Transform& first = _trackPoints[1]->transform();
    return _local ? first.LocalPosition() : first.Position();
}

void SplineTrack::Parent(Transform& t) const
{
    t.SetParent(&transform(), true);
}

void SplineTrack::Place(Transform& t, float f) const
{
    const Vec3 at = Point(f);
    // In the last 0.001 of the lap, 2D and world tracks keep the rotation they had; the local case
    // wraps instead, so 0.9995 looks at 0.0005.
    const bool ahead = f + kLookAhead <= 1;
    if (_2d) {
        _local ? t.SetLocalPosition(at) : t.SetPosition(at);
        if (!ahead)
            return;
        const Vec3 d = Point(f + kLookAhead) - at;
        const Vec3 angles(0, 0, glm::degrees(std::atan2(d.y, d.x)));
        _local ? t.SetLocalEulerAngles(angles) : t.SetEulerAngles(angles);
        return;
    }
    const Vec3 up(0, 0, -1);
    if (!_local) {
        t.SetPosition(at);
        if (ahead)
            t.LookAt(Point(f + kLookAhead), up);
        return;
    }
    t.SetLocalPosition(at);
    const Vec3 target = Point(std::fmod(f + kLookAhead, 1.0f));
    const Transform* parent = t.Parent();
    t.LookAt(parent ? parent->TransformPoint(target) : target, up);
    Vec3 euler = t.LocalEulerAngles();
    euler.y += 180;
    t.SetLocalEulerAngles(euler);
}

} // namespace zb
