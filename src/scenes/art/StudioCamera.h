#pragma once
/// The camera of a picture studio: orthographic, 100 units in front of what it shows along `view`,
/// seeing one layer only, into a transparent background.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace zb {

/// A camera under `parent` that shows the `halfHeight` above and below `at`, seen along `view`.
Ref<Camera> StudioCamera(SceneObject& parent, const std::string& name, Vec3 at, Quat view, float halfHeight, int layer,
                         float depth);

} // namespace zb
