#pragma once
/// The meshes of one runner level, built once from its look and shared by every model of the level.
/// Model space: the kart stands on y = 0, faces -z and is about six units long before the level's
/// scale. The body has its own space, whose origin sits on the kart's seat.
#include <memory>

#include "engine/render/Mesh.h"

namespace zb::art {

struct NomletMeshes {
    std::shared_ptr<const Mesh> kart;   ///< model space
    std::shared_ptr<const Mesh> body;   ///< body space, eyes and decoration included
    std::shared_ptr<const Mesh> lids;   ///< space of the eye line, see lidsAt
    std::shared_ptr<const Mesh> shadow; ///< a soft oval, model space, transparent
    Vec3 seat{0};                       ///< the body's origin in model space
    Vec3 lidsAt{0};                     ///< the eye line in body space
    Vec3 eyes[2]{};                     ///< the eyes' centres in body space, left first
    float lidsOpenX = 90;               ///< Euler x of the lids when open (tucked inside the eyes)
    float lidsHalfX = 0;                ///< Euler x of the lids half closed
    float bodyTop = 3;                  ///< height of the body's top above the seat
    Vec3 size{4, 4, 7};                 ///< model bounds (before the level scale), for a collider
};

/// The meshes of a level in 1..30 (throws std::out_of_range outside).
const NomletMeshes& MeshesForLevel(int level);

} // namespace zb::art
