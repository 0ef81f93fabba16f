#include "scenes/home/SpeedLines.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

constexpr int kSortOrder = 50;
constexpr int kStreaks = 14;
constexpr float kHeight = 1280;

/// Moves each streak down the screen at its own pace and wraps it round to the top.
class Streaks : public Component {
public:
    struct Streak {
        Ref<RectTransform> rect;
        float x, speed, length, phase;
    };
    std::vector<Streak> streaks;

protected:
    void Update() override
    {
        const float t = Time::time();
        for (const Streak& s : streaks) {
            if (!s.rect)
                continue;
            const float y = kHeight + s.length - std::fmod(s.phase + t * s.speed, kHeight + 2 * s.length);
            s.rect->SetAnchoredPosition({s.x, y});
        }
    }
};

} // namespace

Ref<SceneObject> BuildSpeedLines()
{
    auto root = theme::CanvasRoot("SpeedLines", kSortOrder);
    auto streaks = root->Owner().AddComponent<Streaks>();
    const Sprite pill = SpriteFactory::Ui().RoundedRect(6);
    for (int i = 0; i < kStreaks; ++i) {
        const bool left = i % 2 == 0;
        const float inset = 14 + 19.0f * float((i * 7) % 5);
        Streaks::Streak s{CreateUiObject("Streak", root->Owner()), left ? inset : 720 - inset,
                          900 + 130.0f * float(i % 4), 120 + 40.0f * float(i % 3), 173.0f * float(i)};
        s.rect->Place({0, 0}, {s.x, 0}, {6 + float(i % 3) * 2, s.length});
        auto image = s.rect->Owner().AddComponent<ImageView>();
        image->SetSprite(pill);
        image->SetType(ImageView::Type::Sliced);
        image->SetColor((i % 3 ? palette::kWhite : palette::kSunflower).WithAlpha(0.55f));
        image->SetRaycastTarget(false);
        streaks->streaks.push_back(s);
    }
    root->Owner().SetActive(false);
    return root->OwnerRef();
}

} // namespace zb
