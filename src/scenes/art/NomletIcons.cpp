#include "scenes/art/NomletIcons.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureView.h"
#include "game/views/NomletUI.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/NomletModel.h"

namespace zb::art {
namespace {

constexpr int kColumns = 6, kRows = 5;
constexpr int kCellPixels = 192;
constexpr float kCell = 10;
const Vec3 kStudio{0, 0, 3000};

/// Switches the studio off once a frame with it has been drawn.
class IconStudio : public Component {
public:
    Ref<Camera> camera;
    std::shared_ptr<Texture> texture;

protected:
    void Update() override
    {
        if (_drawn) {
            Owner().SetActive(false);
            if (texture)
                texture->ReleaseDrawingBuffers(); // the icons stay as drawn
            return;
        }
        _drawn = Engine::Exists() && Engine::Get().IsRendering();
    }

private:
    bool _drawn = false;
};

Vec3 CellCentre(int level)
{
    const int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    return {kCell * (float(column) - (kColumns - 1) * 0.5f), kCell * ((kRows - 1) * 0.5f - float(row)), 0};
}

} // namespace

Rect NomletIconSheet::UvOf(int level) const
{
    const int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    return {float(column) / kColumns, 1 - float(row + 1) / kRows, 1.0f / kColumns, 1.0f / kRows};
}

NomletIconSheet BuildNomletIcons()
{
    static Ref<IconStudio> built; // kept (switched off) for the life of its scene
    if (built)
        return {built->texture};
    auto root = SceneObject::Create("IconStudio");
    const Quat view = EulerDegrees({22, 32, 0});
    auto cameraObject = SceneObject::Create("IconCamera", &root->transform());
    cameraObject->transform().SetPosition(kStudio + view * Vec3(0, 0, -100));
    cameraObject->transform().SetRotation(view);
    auto camera = cameraObject->AddComponent<Camera>();
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = kCell * kRows * 0.5f;
    camera->nearClip = 50;
    camera->farClip = 150;
    camera->cullingMask = 1u << kIconStudioLayer;
    camera->backgroundColor = Color{0, 0, 0, 0};
    camera->depth = -10;
    auto texture = Texture::RenderTarget(kColumns * kCellPixels, kRows * kCellPixels);
    camera->targetTexture = texture;
    for (int level = 1; level <= kNomletLevels; ++level) {
        auto model = CreateNomletModel(level, &root->transform(), false);
        // Every runner fills its cell alike, and what stands tallest (a cherry, a straw, a crown) stays
        // inside it: the cell above shows another runner's picture.
        const float fit = 1.15f / LookForLevel(level).Scale();
        model->transform().SetLocalScale(Vec3(fit));
        model->transform().SetPosition(kStudio + view * (CellCentre(level) + Vec3(0, -0.8f, 0)) - Vec3(0, 1.5f, 0));
    }
    root->SetLayerRecursively(kIconStudioLayer);
    auto studio = root->AddComponent<IconStudio>();
    studio->camera = camera;
    studio->texture = texture;
    built = studio;
    return {texture};
}

Ref<NomletUI2D> CreateNomletPictures(SceneObject& parent, const NomletIconSheet& sheet)
{
    auto holder = CreateUiObject("NomletPictures", parent);
    holder->Stretch();
    for (int level = 1; level <= kNomletLevels; ++level) {
        auto picture = CreateUiObject("Picture " + std::to_string(level), holder->Owner());
        picture->Stretch();
        auto view = picture->Owner().AddComponent<TextureView>();
        view->SetTexture(sheet.texture);
        view->SetUvRect(sheet.UvOf(level));
        view->SetRaycastTarget(false);
    }
    return holder->Owner().AddComponent<NomletUI2D>();
}

} // namespace zb::art
