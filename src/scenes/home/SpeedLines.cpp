/*
 * Lays out a fixed set of rounded streaks on a canvas of their own and gives them to one
 * FallingPieces component to move. Their differences come from the index and not from random
 * numbers, so the pattern is the same in each build.
 */
#include "scenes/home/SpeedLines.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/FallingPieces.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

constexpr int kSortOrder = 50;
constexpr int kStreaks = 14;
constexpr float kHeight = 1280;

} // namespace

Ref<SceneObject> BuildSpeedLines()
{
    auto root = theme::CanvasRoot("SpeedLines", kSortOrder);
    auto streaks = root->Owner().AddComponent<FallingPieces>();
    const Sprite pill = SpriteFactory::Ui().RoundedRect(6);
    for (int i = 0; i < kStreaks; ++i) {
        const bool left = i % 2 == 0;
        // Multiplying by 7 before the modulo shuffles the insets: 14, 52, 90, 33, 71, then again
        // from 14. Even streaks measure theirs from the left edge and odd ones from the right, so
        // streak 1 stands at 720 - 52 = 668.
        const float inset = 14 + 19.0f * float((i * 7) % 5);
        const float length = 120 + 40.0f * float(i % 3);
        FallingPieces::Piece s{CreateUiObject("Streak", root->Owner()),
                               left ? inset : 720 - inset,
                               kHeight + length,
                               kHeight + 2 * length,
                               900 + 130.0f * float(i % 4),
                               173.0f * float(i)};
        s.rect->Place({0, 0}, {s.x, 0}, {6 + float(i % 3) * 2, length});
        auto image = s.rect->Owner().AddComponent<ImageView>();
        image->SetSprite(pill);
        image->SetType(ImageView::Type::Sliced);
        image->SetColor((i % 3 ? palette::kWhite : palette::kSunflower).WithAlpha(0.55f));
        image->SetRaycastTarget(false);
        streaks->pieces.push_back(s);
    }
    root->Owner().SetActive(false);
    return root->OwnerRef();
}

} // namespace zb
