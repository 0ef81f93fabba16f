#pragma once
/// SubCanvas3D: places and scales an ordinary 3D object inside its parent's rect by normalised
/// anchors: -1 to 1 spans the free space inside the rect, each unit beyond moves the object by its
/// own fitted size. Placement happens only when ApplyToTransform is called; UpdateFromTransform
/// reads a hand-made placement back. Without a parent rect it fits to a 1 x 1 rect.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace zb {

class WorldRect;

class SubCanvas3D : public Component {
public:
    Vec3 _position{0, 0, 1};
    Vec3 _scale{1, 1, 1};
    /// false: a uniform fit to the shorter side; true: the rect's width and height.
    bool _stretchToFill = false;

    void ApplyToTransform();
    /// An axis on which the parent rect has no size keeps its old anchor and scale.
    void UpdateFromTransform();
    static float Snap(float x, float snap);

protected:
    void Awake() override;

private:
    Vec3 CalcLocalScale(Vec3& innerExtent) const;
    static float Lerp(float anchor, float innerExtent, float outerExtent);
    static float InverseLerp(float pos, float innerExtent, float outerExtent);

    Ref<WorldRect> _parent;
    Transform* _transform = nullptr;
};

} // namespace zb
