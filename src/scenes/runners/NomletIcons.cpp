/*
 * Renders the models of all levels into one texture laid out as a grid, and makes UI pictures that
 * each show one cell of it. The first picture asked for builds the studio of models and camera;
 * later ones reuse its sheet. CellCentre and the UV rectangle in NomletPicture must agree on the
 * same grid, or pictures would show the wrong runner.
 */
#include "scenes/runners/NomletIcons.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureView.h"
#include "game/views/NomletUI.h"
#include "scenes/art/NomletModel.h"

namespace zb {
namespace {

// Must not exceed kColumns * kRows, here 6 * 5 = 30, or the last models would fall outside the
// sheet.
constexpr int kLevels = 30;
constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr int kCellPixels = 256;
constexpr float kCell = 10; ///< units a cell is wide in the studio
constexpr int kStudioLayer = 30;
const Vec3 kStudioAt{0, -2000, 0}; ///< far below everything the game's cameras look at

/// Switches the studio off once it has drawn a frame: the sheet keeps its picture.
class StudioShutter : public Component {
protected:
    void Update() override
    {
        // The flag was set late in an earlier frame, so that frame has had its chance to draw
        // before the studio goes off.
        if (_drawn)
            Owner().SetActive(false);
    }
    void LateUpdate() override
    {
        // Without rendering the flag stays false and the studio stays on, as no picture has been
        // made yet.
        if (Engine::Exists() && Engine::Get().IsRendering())
            _drawn = true;
    }

private:
    bool _drawn = false;
};

struct Studio {
    Ref<SceneObject> object;
    std::shared_ptr<Texture> sheet;
};

Studio& CurrentStudio()
{
    static Studio studio;
    return studio;
}

Vec3 CellCentre(int index)
{
    // Cells count from the top left, with the grid centred on the stage. Index 7 is column 1, row
    // 1, so its centre is (-15, 10).
    const int column = index % kColumns, row = index / kColumns;
    return {(float(column) - (kColumns - 1) * 0.5f) * kCell, ((kRows - 1) * 0.5f - float(row)) * kCell, 0};
}

void PoseModel(SceneObject& model, int level, int index)
{
    const Vec3 size = art::NomletSize(level);
    // Scales the longest side to 7.8 of the cell's 10 units: a model 4 units tall gets 1.95. The
    // floor of 0.01 avoids dividing by zero for a model without size.
    const float scale = 0.78f * kCell / std::max({size.x, size.y, size.z, 0.01f});
    model.transform().SetLocalScale(Vec3(scale));
    model.transform().SetLocalEulerAngles({0, 35, 0});
    model.transform().SetLocalPosition(CellCentre(index) + Vec3(0, -0.42f * size.y * scale, 0));
}

std::shared_ptr<Texture> BuildStudio()
{
    Studio& studio = CurrentStudio();
    // A studio that has been switched off still counts, so the models are not built again.
    if (studio.object && studio.sheet)
        return studio.sheet;
    studio.sheet = Texture::RenderTarget(kColumns * kCellPixels, kRows * kCellPixels);
    auto root = SceneObject::Create("IconStudio");
    root->transform().SetPosition(kStudioAt);
    auto stage = SceneObject::Create("Stage", &root->transform());
    stage->transform().SetLocalEulerAngles({-14, 0, 0});
    for (int index = 0; index < kLevels; ++index)
        PoseModel(*art::CreateNomletModel(index + 1, &stage->transform(), false), index + 1, index);
    auto eye = SceneObject::Create("StudioCamera", &root->transform());
    eye->transform().SetLocalPosition({0, 0, -60});
    auto camera = eye->AddComponent<Camera>();
    camera->projection = Projection::Orthographic;
    // Half the height of the view: 25 shows 50 units, the five rows exactly, and the sheet's 6:5
    // shape makes that 60 units across for the six columns.
    camera->orthographicSize = kRows * kCell * 0.5f;
    camera->backgroundColor = Color{0, 0, 0, 0};
    camera->cullingMask = 1u << kStudioLayer;
    camera->targetTexture = studio.sheet;
    camera->depth = -100;
    // Has to follow the creation of the models, since the camera draws this layer alone.
    root->SetLayerRecursively(kStudioLayer);
    root->AddComponent<StudioShutter>();
    studio.object = root;
    return studio.sheet;
}

} // namespace

Ref<TextureView> NomletPicture(SceneObject& parent, const std::string& name, int level)
{
    const std::shared_ptr<Texture> sheet = BuildStudio();
    // A level out of range shows the nearest one: 0 gives level 1, and 45 gives level 30.
    const int index = std::clamp(level, 1, kLevels) - 1;
    auto picture = CreateUiObject(name, parent);
    picture->Stretch();
    auto view = picture->Owner().AddComponent<TextureView>();
    view->SetTexture(sheet);
    const int column = index % kColumns, row = index / kColumns;
    // Texture rows run from the bottom: row 0 of the grid is the top of the sheet.
    view->SetUvRect({float(column) / kColumns, float(kRows - 1 - row) / kRows, 1.0f / kColumns, 1.0f / kRows});
    view->SetRaycastTarget(false);
    return view;
}

Ref<NomletUI2D> BuildNomletIcons(SceneObject& parent)
{
    auto rect = CreateUiObject("NomletPictures", parent);
    rect->Stretch();
    // The pictures are added in level order, all switched off, before the component that works
    // with them.
    for (int level = 1; level <= kLevels; ++level)
        NomletPicture(rect->Owner(), "Level" + std::to_string(level), level)->Owner().SetActive(false);
    return rect->Owner().AddComponent<NomletUI2D>();
}

} // namespace zb
