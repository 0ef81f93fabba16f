/*
 * Builds a grid of runner viewers and one camera that renders them into a single texture, which
 * screens then show cell by cell. BuildRunnerStage places the viewers and gives the list of
 * screens to a StageSwitch, which turns the camera on or off after each frame's updates.
 * StagePicture cuts one viewer out of the texture through UvOf, so the grid in the world and the
 * cells in the texture must keep the same order: left to right, top row first.
 */
#include "scenes/battle/RunnerStage.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureView.h"
#include "game/home/RunnerConfig.h"
#include "game/views/NomletUI.h"
#include "scenes/art/StudioCamera.h"

namespace zb {
namespace {

constexpr int kStageLayer = 21;
constexpr float kCell = 10;
constexpr int kCellPixels = 256;

/// Draws the stage only while its screen shows.
class StageSwitch : public Component {
public:
    Ref<Camera> camera;
    // Entries may be empty refs: these count as hidden, and an empty list keeps the camera off.
    std::vector<Ref<SceneObject>> shownWith;

protected:
    void LateUpdate() override
    {
        bool show = false;
        for (const auto& screen : shownWith)
            show = show || (screen && screen->ActiveInHierarchy());
        if (camera && camera->Enabled() != show)
            camera->SetEnabled(show);
    }
};

} // namespace

Rect RunnerStage::UvOf(size_t cell) const
{
    // Cells count from the top row while v grows upward, hence the flip: with 3 columns and 2
    // rows, cell 4 is column 1, row 1, which gives u 1/3, v 0 and a size of 1/3 by 1/2.
    const size_t column = cell % columns, row = cell / columns;
    return {float(column) / float(columns), 1 - float(row + 1) / float(rows), 1.0f / float(columns),
            1.0f / float(rows)};
}

RunnerStage BuildRunnerStage(const std::string& name, size_t columns, size_t rows, Vec3 at,
                             std::vector<Ref<SceneObject>> shownWith)
{
    RunnerStage stage;
    stage.columns = columns;
    stage.rows = rows;
    auto root = SceneObject::Create(name);
    root->transform().SetPosition(at);
    const Quat view = EulerDegrees({14, 0, 0});
    auto camera = StudioCamera(*root, "StageCamera", at, view, kCell * float(rows) * 0.5f, kStageLayer, -5);
    camera->SetEnabled(false);
    stage.texture = Texture::RenderTarget(int(columns) * kCellPixels, int(rows) * kCellPixels);
    camera->targetTexture = stage.texture;
    for (size_t cell = 0; cell < columns * rows; ++cell) {
        const float x = kCell * (float(cell % columns) - float(columns - 1) * 0.5f);
        const float y = kCell * (float(rows - 1) * 0.5f - float(cell / columns));
        auto viewerObject = SceneObject::Create("Viewer " + std::to_string(cell), &root->transform());
        // The offset is turned by the camera's own rotation, so the grid faces it squarely; with 3
        // columns, x runs -10, 0, 10.
        viewerObject->transform().SetPosition(at + view * Vec3(x, y - 3.2f, 0));
        viewerObject->transform().SetLocalEulerAngles({0, 180 + 25, 0});
        auto viewer = viewerObject->AddComponent<NomletUI>();
        for (int level = 1; level <= RunnerConfigDB::kMaxLevel; ++level) {
            auto anchor = SceneObject::Create("Anchor " + std::to_string(level), &viewerObject->transform());
            // Grander runners are bigger: each is fitted to its cell.
            anchor->transform().SetLocalScale(Vec3(1.05f - 0.012f * float(level)));
            viewer->_anchars.push_back(anchor);
        }
        stage.viewers.push_back(viewer);
    }
    // Must follow the loop, so that the viewers and anchors are on the layer given to the camera.
    root->SetLayerRecursively(kStageLayer);
    auto toggle = root->AddComponent<StageSwitch>();
    toggle->camera = camera;
    toggle->shownWith = std::move(shownWith);
    return stage;
}

Ref<TextureView> StagePicture(SceneObject& parent, const RunnerStage& stage, size_t cell)
{
    auto picture = CreateUiObject("Picture", parent);
    picture->Stretch();
    auto view = picture->Owner().AddComponent<TextureView>();
    view->SetTexture(stage.texture);
    view->SetUvRect(stage.UvOf(cell));
    view->SetRaycastTarget(false);
    return view;
}

} // namespace zb
