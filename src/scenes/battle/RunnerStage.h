#pragma once
/// A small studio far from the table that draws runner viewers (NomletUI) into one texture, for
/// screens: cell i of the texture shows viewer i. Its camera draws only while one of `shownWith`
/// is active, so the viewers can dance and cry on screen and cost nothing when no screen shows them.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace zb {

class NomletUI;
class TextureView;

struct RunnerStage {
    std::shared_ptr<Texture> texture;
    std::vector<Ref<NomletUI>> viewers;
    /// The part of the texture that shows viewer `cell`.
    Rect UvOf(size_t cell) const;
    size_t columns = 1, rows = 1;
};

/// A studio of `cells` viewers at `at` (away from everything else), drawing while one of `shownWith`
/// is active.
RunnerStage BuildRunnerStage(const std::string& name, size_t columns, size_t rows, Vec3 at,
                             std::vector<Ref<SceneObject>> shownWith);
/// A picture of the stage's `cell` filling `parent`.
Ref<TextureView> StagePicture(SceneObject& parent, const RunnerStage& stage, size_t cell);

} // namespace zb
