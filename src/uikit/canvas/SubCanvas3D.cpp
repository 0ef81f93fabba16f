/*
 * Fits the object to the parent rect's size and maps normalised anchors to local positions and
 * back. ApplyToTransform and UpdateFromTransform both start from CalcLocalScale, which yields the
 * fitted size and the free half-extent per axis; Lerp and InverseLerp then convert between anchor
 * and position. Both entry points run Awake themselves if it has not happened yet.
 */
#include "uikit/canvas/SubCanvas3D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "uikit/canvas/WorldRect.h"

namespace zb {

void SubCanvas3D::Awake()
{
    _transform = &transform();
    Transform* parent = transform().Parent();
    _parent = parent ? parent->Owner().GetComponent<WorldRect>() : Ref<WorldRect>();
}

// For a 4 x 2 rect without stretching, the base is 2 on each axis and innerExtent is (1, 0, 1):
// the object can slide sideways by 1 but has no room vertically.
Vec3 SubCanvas3D::CalcLocalScale(Vec3& innerExtent) const
{
    const WorldRect* parent = _parent.Get();
    const float w = parent ? parent->Width() : 1, h = parent ? parent->Height() : 1;
    const float mn = std::min(w, h), mx = std::max(w, h);
    const Vec3 base = _stretchToFill ? Vec3(w, h, (mn + mx) / 2) : Vec3(mn);
    innerExtent = _stretchToFill ? Vec3(0, 0, base.z / 2) : Vec3((w - mn) / 2, (h - mn) / 2, base.z / 2);
    return base;
}

// The offset keeps the pieces joined at anchors 1 and -1. With inner 1 and outer 2, anchor 1 gives
// 1 and anchor 2 gives 2 * 2 + (1 - 2) = 3.
float SubCanvas3D::Lerp(float anchor, float inner, float outer)
{
    if (anchor > 1)
        return anchor * outer + (inner - outer);
    if (anchor < -1)
        return anchor * outer - (inner - outer);
    return anchor * inner;
}

float SubCanvas3D::InverseLerp(float pos, float inner, float outer)
{
    // With no free space this branch would divide by zero, so position 0 falls through and reads
    // as anchor 1, which Lerp maps back to 0.
    if (inner > 0 && pos >= -inner && pos <= inner)
        return pos / inner;
    const float a = (pos + inner - outer) / outer;
    return a < -1 ? a : (pos - inner + outer) / outer;
}

float SubCanvas3D::Snap(float x, float snap)
{
    if (snap == 0)
        return x;
    // The signed distance to the nearest whole number: 0.95 gives -0.05, so a snap of 0.1 returns
    // 1.
    const float f = x >= 0 && x < 1 ? x : x - std::floor(x);
    const float d = f > 0.5f ? f - 1 : f;
    return std::abs(d) <= snap ? x - d : x;
}

void SubCanvas3D::ApplyToTransform()
{
    if (!_transform)
        Awake();
    Vec3 inner;
    const Vec3 base = CalcLocalScale(inner);
    _transform->SetLocalScale(base * _scale);
    _transform->SetLocalPosition(
        {Lerp(_position.x, inner.x, base.x), Lerp(_position.y, inner.y, base.y), Lerp(_position.z, inner.z, base.z)});
    // Rotation has no field here, so a turn made by hand is lost on each apply.
    _transform->SetLocalRotation(Quat(1, 0, 0, 0));
}

void SubCanvas3D::UpdateFromTransform()
{
    if (!_transform)
        Awake();
    Vec3 inner;
    const Vec3 base = CalcLocalScale(inner);
    const Vec3 scale = _transform->LocalScale(), position = _transform->LocalPosition();
    Vec3 s = _scale;
    for (int i = 0; i < 3; ++i)
        if (base[i] != 0)
            s[i] = scale[i] / base[i];
    // Tiny differences are taken as rounding and leave the stored scale untouched.
    const Vec3 d = _scale - s;
    if (glm::dot(d, d) > 0.00001f)
        _scale = s;
    for (int i = 0; i < 3; ++i)
        if (base[i] != 0)
            _position[i] = InverseLerp(position[i], inner[i], base[i]);
}

} // namespace zb
