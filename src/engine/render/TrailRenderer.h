#pragma once
/// TrailRenderer: a ribbon behind a moving object. Points are dropped as the object moves and live
/// `time` seconds; width and colour run from the newest point to the oldest. The ribbon turns to
/// face the camera, or lies flat against `flatNormal` (a streak on the table).
#include <vector>

#include "engine/render/RenderComponent.h"
#include "engine/render/Ribbon.h"

namespace zb {

enum class TrailAlignment { View, Flat };

class TrailRenderer : public RenderComponent {
public:
    TrailRenderer();

    float time = 0.5f; ///< seconds a point lives
    float startWidth = 0.3f, endWidth = 0;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    TrailAlignment alignment = TrailAlignment::View;
    Vec3 flatNormal{0, 1, 0};
    int maxPoints = 256;

    void Clear() { _points.clear(); }
    int PointCount() const { return int(_points.size()); }

    const Mesh* PrepareMesh(const RenderView& view) override;
    bool WorldSpace() const override { return true; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::vector<Point> _points; ///< oldest first
    std::vector<RibbonPoint> _ribbon;
    Mesh _mesh;
};

/// SkidMarks: marks left on the ground that fade and vanish after `fadeTime` seconds. Call AddPoint
/// each frame while a wheel skids and EndMark when it stops; marks are kept in a bounded store.
class SkidMarks : public RenderComponent {
public:
    SkidMarks();

    float width = 0.12f;
    float fadeTime = 3;
    Color color = Color::Hex(0x4A2C20, 0.5f);
    float minDistance = 0.04f;
    int maxPoints = 1024;

    /// Extends the current mark to `position` on ground facing `normal`; `intensity` scales alpha.
    void AddPoint(Vec3 position, Vec3 normal = Vec3(0, 1, 0), float intensity = 1);
    /// The next point starts a new mark.
    void EndMark() { _breakNext = true; }
    void Clear() { _points.clear(); }
    int PointCount() const { return int(_points.size()); }

    const Mesh* PrepareMesh(const RenderView& view) override;
    bool WorldSpace() const override { return true; }

protected:
    void Awake() override;

private:
    struct Point {
        Vec3 position, normal;
        double born;
        float intensity;
        bool startsMark;
    };
    std::vector<Point> _points; ///< oldest first
    std::vector<RibbonPoint> _ribbon;
    Mesh _mesh;
    bool _breakNext = true;
};

} // namespace zb
