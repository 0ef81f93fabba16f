#pragma once
/// MeshBuilder: primitives with vertex colours, from which the runners, karts and the table are made
/// (merged with Mesh::Append and a transform). Every primitive is centred on the origin; round ones
/// stand along the y axis, flat ones (disc, strip) lie in the xz plane facing up, and the quad lies in
/// the xy plane facing -z (towards a camera that looks along +z). uvs run from 0 to 1.
#include <span>
#include <vector>

#include "engine/render/Mesh.h"

namespace zb {

namespace MeshBuilder {

Mesh Box(Vec3 size, Color color = {});
/// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
Mesh RoundedBox(Vec3 size, float radius, Color color = {}, int segments = 4);
Mesh Sphere(float radius, Color color = {}, int rings = 12, int segments = 24);
Mesh Ellipsoid(Vec3 radii, Color color = {}, int rings = 12, int segments = 24);
/// Upright, from -height/2 to +height/2, with caps.
Mesh Cylinder(float radius, float height, Color color = {}, int segments = 24);
/// Base at -height/2, tip at +height/2, with a base cap.
Mesh Cone(float radius, float height, Color color = {}, int segments = 24);
/// A ring around the y axis.
Mesh Torus(float majorRadius, float minorRadius, Color color = {}, int majorSegments = 24, int minorSegments = 12);
/// Upright, `height` from end to end including the two half spheres.
Mesh Capsule(float radius, float height, Color color = {}, int segments = 24, int rings = 6);
/// Facing up; the colour fades from `center` to `edge` (a soft blob shadow has a transparent edge).
Mesh Disc(float radius, Color center = {}, Color edge = {}, int segments = 32);
Mesh Quad(Vec2 size, Color color = {});
/// A flat strip facing up along the closed `path` (points in the xz plane, either direction), from
/// `inner` to `outer` units to the right of the direction of travel. Segments alternate between
/// colours `a` and `b` every `stripe` path points (0: all `a`). uv.x runs across, uv.y along in
/// units of the strip's width.
Mesh TrackStrip(std::span<const Vec3> path, float inner, float outer, Color a = {}, Color b = {}, int stripe = 0);

/// A closed ellipse in the xz plane, counter-clockwise seen from above.
std::vector<Vec3> EllipsePath(Vec2 radii, int points = 64);
/// A closed rectangle of `size` with rounded corners in the xz plane (a stadium when the radius is
/// half the width), counter-clockwise seen from above.
std::vector<Vec3> RoundedRectPath(Vec2 size, float radius, int pointsPerCorner = 8);

} // namespace MeshBuilder
} // namespace zb
