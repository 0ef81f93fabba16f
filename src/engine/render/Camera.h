#pragma once
/// Camera: renders the layers in its culling mask, looking along its object's forward axis (+z), into
/// the screen or into a render texture. Cameras draw in order of depth, those with a render texture
/// first, so that UI panels which show a render texture see this frame's picture.
///
/// Screen points start at the bottom left of the screen (in points) or of the target texture (in
/// pixels). A screen point's z is the distance in front of the camera along its forward axis.
/// All projections work without GL.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace zb {

class Texture;

enum class Projection { Perspective, Orthographic };
enum class ClearFlags { Color, DepthOnly, Nothing };

class Camera : public Component {
public:
    Projection projection = Projection::Perspective;
    float fieldOfView = 60;     ///< vertical, degrees
    float orthographicSize = 5; ///< half the visible height, units
    float nearClip = 0.3f, farClip = 1000;
    float depth = 0; ///< lower draws first
    ClearFlags clearFlags = ClearFlags::Color;
    Color backgroundColor = Color::Hex(0x4FB4F0);
    uint32_t cullingMask = ~0u; ///< bit n set: draws layer n
    std::shared_ptr<Texture> targetTexture;
    Rect rect{0, 0, 1, 1}; ///< viewport, as fractions of the target
    /// A screen camera that draws after the screen UI, and under a panel that hides the whole screen
    /// too: for what must show over every screen (a debug overlay).
    bool overScreenUi = false;

    /// The enabled camera tagged "MainCamera", else the first enabled one; null when none.
    static Ref<Camera> Main();

    /// Size of what it draws into: the target's pixels, or the screen's points.
    Vec2 TargetSize() const;
    /// The viewport in target units.
    Rect PixelRect() const;
    float Aspect() const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    /// The ray from the near plane through a screen point.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    /// Screen point of a world point; z is its distance in front of the camera (negative: behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at screen point (x, y), z units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The point in camera space that a viewport point (-1..1) at distance z shows.
    Vec3 ViewPointAt(Vec2 ndc, float z) const;
    Vec2 ToNdc(Vec2 screenPoint) const;
};

} // namespace zb
