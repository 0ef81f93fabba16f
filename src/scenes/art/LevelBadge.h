#pragma once
/// Level badges: a round sunflower badge with the level number, drawn as quads from the UI atlas
/// (one draw call a badge), and the ghost markers that stand on an empty home while its runner is out
/// on the track.
#include <string>

#include "engine/render/WorldQuadsRenderer.h"
#include "engine/scene/SceneObject.h"

namespace zb::art {

/// Fills `quads` with a badge of `diameter` units centred on its origin; its material is set to
/// the UI atlas.
void DrawLevelBadge(WorldQuadsRenderer& quads, int level, float diameter);

/// Turns its object to face the main camera every frame and keeps it `offset` (in the camera's
/// axes) from its parent's origin, so that a badge over a turning runner stays upright and legible.
class FacingBadge : public Component {
public:
    Vec3 offset{0};

protected:
    void LateUpdate() override;
};

/// A badge object over a runner model, facing the camera.
Ref<SceneObject> CreateLevelBadge(int level, Transform* parent, Vec3 offset, float diameter = 2.6f);

/// A ghost marker for a home: the returned object has one child whose children 0..29 are the
/// ghosts of levels 1..30 (a translucent disc in the runner's colour with its level), all
/// inactive. They lie flat on the home (facing its +y).
Ref<SceneObject> CreateGhostMarker(Transform* parent);

} // namespace zb::art
