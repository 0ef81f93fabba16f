/*
 * Builds ribbon meshes from timed points kept oldest first. TrailRenderer records its object's
 * position in LateUpdate, while SkidMarks takes points from its caller; both turn the surviving
 * points into a mesh in PrepareMesh, working out width or alpha from each point's age at that
 * moment.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace zb {
namespace {

template <class P>
void DropOlderThan(std::vector<P>& points, double cutoff)
{
    // Points stand in order of birth, so everything before the first live one has expired; with
    // none live, the whole store is emptied.
    const auto firstLive = std::find_if(points.begin(), points.end(), [&](const P& p) { return p.born > cutoff; });
    points.erase(points.begin(), firstLive);
}

std::shared_ptr<Material> RibbonMaterial()
{
    auto material = Material::Make(ShaderKind::Transparent);
    material->doubleSided = true;
    return material;
}

} // namespace

TrailRenderer::TrailRenderer()
{
    material = RibbonMaterial();
}

void TrailRenderer::Awake()
{
    _points.reserve(size_t(std::max(2, maxPoints)));
    _ribbon.reserve(size_t(std::max(2, maxPoints)));
}

void TrailRenderer::LateUpdate()
{
    const double now = Time::timeAsDouble();
    // Runs before the emitting test, so a trail that has stopped emitting still dies away.
    DropOlderThan(_points, now - time);
    if (!emitting)
        return;
    const Vec3 position = transform().Position();
    // The newest point follows the object until it has moved far enough to leave it behind.
    if (_points.size() >= 2 && glm::length(position - _points[_points.size() - 2].position) < minVertexDistance) {
        // The birth time is renewed as well, so the head of the trail does not age while the
        // object moves slowly.
        _points.back() = {position, now};
        return;
    }
    if (int(_points.size()) >= maxPoints)
        _points.erase(_points.begin());
    _points.push_back({position, now});
}

const Mesh* TrailRenderer::PrepareMesh(const RenderView& view)
{
    _mesh.Clear();
    _ribbon.clear();
    const double now = Time::timeAsDouble();
    for (const Point& p : _points) {
        // With time 0.5, a point 0.25 seconds old has age 0.5, and widths from 0.3 to 0 then give
        // a half width of 0.075.
        const float age = std::clamp(float((now - p.born) / std::max(time, 1e-3f)), 0.0f, 1.0f);
        const Vec3 normal = alignment == TrailAlignment::Flat ? flatNormal : glm::normalize(view.position - p.position);
        const float half = (startWidth + (endWidth - startWidth) * age) * 0.5f;
        _ribbon.push_back({p.position, normal, half, Color::Lerp(startColor, endColor, age).Packed()});
    }
    AppendRibbon(_mesh, _ribbon);
    return _mesh.Empty() ? nullptr : &_mesh;
}

SkidMarks::SkidMarks()
{
    material = RibbonMaterial();
}

void SkidMarks::Awake()
{
    _points.reserve(size_t(std::max(2, maxPoints)));
    _ribbon.reserve(size_t(std::max(2, maxPoints)));
}

void SkidMarks::AddPoint(Vec3 position, Vec3 normal, float intensity)
{
    // A pending break skips the distance test, so a new mark can start right beside the last one.
    if (!_breakNext && !_points.empty() && glm::length(position - _points.back().position) < minDistance)
        return;
    if (int(_points.size()) >= maxPoints)
        _points.erase(_points.begin());
    _points.push_back({position, normal, Time::timeAsDouble(), intensity, _breakNext});
    _breakNext = false;
}

const Mesh* SkidMarks::PrepareMesh(const RenderView&)
{
    const double now = Time::timeAsDouble();
    DropOlderThan(_points, now - fadeTime);
    _mesh.Clear();
    _ribbon.clear();
    for (size_t i = 0; i < _points.size(); ++i) {
        const Point& p = _points[i];
        // A point that starts a mark first closes the ribbon gathered so far, so that no strip
        // joins two marks.
        if (p.startsMark || i == 0) {
            AppendRibbon(_mesh, _ribbon);
            _ribbon.clear();
        }
        const float life = 1 - std::clamp(float((now - p.born) / std::max(fadeTime, 1e-3f)), 0.0f, 1.0f);
        // Lifted a hair off the ground so that the marks do not flicker against it.
        _ribbon.push_back({p.position + p.normal * 0.004f, p.normal, width * 0.5f,
                           color.WithAlpha(color.a * life * p.intensity).Packed()});
    }
    // The last mark has no start point after it to close it, so it is added here.
    AppendRibbon(_mesh, _ribbon);
    return _mesh.Empty() ? nullptr : &_mesh;
}

} // namespace zb
