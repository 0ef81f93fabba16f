#pragma once
/// Shapes the engine's primitives lack, and placing things on a mesh's surface by casting rays at it.
#include <optional>

#include "engine/render/Mesh.h"

namespace zb::art {

/// Model matrix of a position, Euler angles in degrees and a scale.
Mat4 At(Vec3 position, Vec3 eulerDegrees = Vec3(0), Vec3 scale = Vec3(1));

/// A cut cone from radius `bottom` at -height/2 to `top` at +height/2, with caps.
Mesh Frustum(float bottom, float top, float height, Color color, int segments = 20);
/// The upper half of an ellipsoid with a flat base at y = 0.
Mesh Dome(Vec3 radii, Color color, int rings = 6, int segments = 20);

struct SurfaceHit {
    Vec3 point;
    Vec3 normal;
};
/// The first triangle of `mesh` that the ray from `origin` along `direction` meets.
std::optional<SurfaceHit> CastAt(const Mesh& mesh, Vec3 origin, Vec3 direction);

/// A small deterministic sequence, so that every build of a look places its details alike.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    /// In [0, 1).
    float Next();
    float Range(float from, float to) { return from + (to - from) * Next(); }

private:
    uint32_t _state;
};

} // namespace zb::art
