#pragma once
/// WorldRect: the rectangle that a world-space UI element occupies in its object's xy plane, in the
/// object's units. The pivot (a fraction of the size) sits at the object's origin. Components on the
/// same object that implement IRectChangeListener hear when the size or the pivot changes.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace zb {

class IRectChangeListener {
public:
    virtual ~IRectChangeListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class WorldRect : public Component {
public:
    Vec2 Size() const { return _size; }
    float Width() const { return _size.x; }
    float Height() const { return _size.y; }
    Vec2 Pivot() const { return _pivot; }
    void SetSize(Vec2 size);
    void SetPivot(Vec2 pivot);
    /// The rectangle in the object's own space (the pivot at the origin).
    Rect LocalRect() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y}; }

private:
    void Notify();

    Vec2 _size{1, 1};
    Vec2 _pivot{0.5f, 0.5f};
};

} // namespace zb
