#include "scenes/art/NomletIcons.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureView.h"
#include "game/views/NomletUI.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/NomletModel.h"
#include "scenes/art/StudioCamera.h"

namespace zb::art {
namespace {

constexpr int kColumns = 6, kRows = 5;
constexpr int kCellPixels = 192;
constexpr float kCell = 10;
const Vec3 kStudio{0, 0, 3000};

Vec3 CellCentre(int level)
{
    const int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    return {kCell * (float(column) - (kColumns - 1) * 0.5f), kCell * ((kRows - 1) * 0.5f - float(row)), 0};
}

} // namespace

/// Waits, switched on, until a picture shows; then builds the models and a camera, and once that
/// frame is drawn takes both down and switches itself off. The thirty models, their GPU copies
/// and the target's depth buffer are needed only for that one frame.
class IconStudio : public Component {
public:
    std::shared_ptr<Texture> texture;
    std::vector<Ref<NomletUI2D>> holders; ///< show a picture while active with a level spawned
    std::vector<Ref<SceneObject>> pictures;

protected:
    void LateUpdate() override
    {
        if (_set)
            TakeDown();
        else if (Engine::Exists() && Engine::Get().IsRendering() && AnyShown())
            SetUp();
    }

private:
    bool AnyShown() const
    {
        for (const Ref<NomletUI2D>& holder : holders)
            if (holder && holder->_level >= 1 && holder->Owner().ActiveInHierarchy())
                return true;
        for (const Ref<SceneObject>& picture : pictures)
            if (picture && picture->ActiveInHierarchy())
                return true;
        return false;
    }

    void SetUp()
    {
        _set = SceneObject::Create("IconSet", &transform());
        const Quat view = EulerDegrees({22, 32, 0});
        auto camera = StudioCamera(*_set, "IconCamera", kStudio, view, kCell * kRows * 0.5f, kIconStudioLayer, -10);
        camera->targetTexture = texture;
        for (int level = 1; level <= kNomletLevels; ++level) {
            auto model = CreateNomletModel(level, &_set->transform(), false);
            // Every runner fills its cell alike, and what stands tallest (a cherry, a straw, a crown)
            // stays inside it: the cell above shows another runner's picture.
            const float fit = 1.15f / LookForLevel(level).Scale();
            model->transform().SetLocalScale(Vec3(fit));
            model->transform().SetPosition(kStudio + view * (CellCentre(level) + Vec3(0, -0.8f, 0)) - Vec3(0, 1.5f, 0));
        }
        _set->SetLayerRecursively(kIconStudioLayer);
    }

    /// After the frame that drew the set; a frame that drew nothing (a window away) leaves it up.
    void TakeDown()
    {
        const Renderer* renderer = Engine::Exists() ? Engine::Get().FindSystem<Renderer>() : nullptr;
        const bool drawn = texture->gpuHandle != 0 || (renderer && !renderer->HasGl());
        if (!drawn)
            return;
        _set->SetActive(false); // the camera draws no more in this frame
        Destroy(_set);
        _set = nullptr;
        texture->ReleaseDrawingBuffers(); // the pictures stay as drawn
        holders.clear();
        pictures.clear();
        SetEnabled(false);
    }

    Ref<SceneObject> _set;
};

Rect NomletIconSheet::UvOf(int level) const
{
    const int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    return {float(column) / kColumns, 1 - float(row + 1) / kRows, 1.0f / kColumns, 1.0f / kRows};
}

void NomletIconSheet::DrawWhenShown(const Ref<SceneObject>& picture) const
{
    if (studio && studio->Enabled())
        studio->pictures.push_back(picture);
}

NomletIconSheet BuildNomletIcons()
{
    static Ref<IconStudio> built; // kept (switched off once drawn) for the life of its scene
    if (built)
        return {built->texture, built};
    auto root = SceneObject::Create("IconStudio");
    auto studio = root->AddComponent<IconStudio>();
    studio->texture = Texture::RenderTarget(kColumns * kCellPixels, kRows * kCellPixels);
    built = studio;
    return {studio->texture, studio};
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
    auto pictures = holder->Owner().AddComponent<NomletUI2D>();
    if (sheet.studio && sheet.studio->Enabled())
        sheet.studio->holders.push_back(pictures);
    return pictures;
}

} // namespace zb::art
