#pragma once
/// Runner models: a level's snack in its kart, built from the shared meshes of the level.
///
/// Hierarchy of a model (names are what code may look up):
///   "Nomlet <level>"       the root: stands on y = 0, faces -z; the game adds its collider and logic
///     "Shadow"             soft blob on the ground
///     "Visual"             the drop root (lands by moving to local zero); carries the level's scale
///                          and the Animator with states "idle", "dance", "sad" and "drifting"
///       "Pose"             posed by the animator (hops, leans)
///         "Kart"
///         "Body"           the snack with its eyes; squashes, bobs and spins
///           "Eyes"         the lids, which close halfway when sad
///     "Drift"              inactive; children "DriftLeft", "DriftRight" hold the skid smoke particles
///     "Badge"              the level badge, kept facing the main camera (when asked for)
#include "engine/scene/SceneObject.h"

namespace zb::art {

/// Creates the model of a level in 1..30 under `parent`; throws std::out_of_range outside.
Ref<SceneObject> CreateNomletModel(int level, Transform* parent = nullptr, bool withBadge = true);
/// The model's bounding box size in its own space, for a collider.
Vec3 NomletSize(int level);

} // namespace zb::art
