#pragma once
/// The parts the offer screens share: a panel over a dimmed backdrop with a localised ribbon title
/// and a close cross, a hero picture on a glowing disc, and wide buttons with an icon and a caption.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zb::offers {

inline constexpr int kOfferSortOrder = 600; ///< above the runner shop, below the reward dialog

struct OfferPanel {
    Ref<RectTransform> root;   ///< the canvas root; the screen's component goes here
    Ref<RectTransform> canvas; ///< what shows and hides: backdrop and panel
    Ref<RectTransform> panel;
};
/// A hidden offer: canvas `name`, its panel "<name>Panel" of `size` titled by the key `title`.
OfferPanel Panel(const std::string& name, const std::string& title, Vec2 size);
/// The round close cross in the panel's top right corner.
Ref<Button> CloseCross(RectTransform& panel, const std::string& name);
/// A big emoji on a glowing disc of `glow`, `diameter` wide, its top `y` below the panel's top.
Ref<RectTransform> Hero(RectTransform& panel, const std::string& name, const std::string& icon, Color glow, float y,
                        float diameter);
/// A wide button: `icon` at its left, then the caption (a key, translated, when `key`).
struct WideButton {
    Ref<Button> button;
    Ref<Text> caption;
};
WideButton Wide(SceneObject& parent, const std::string& name, const std::string& icon, const std::string& caption,
                Color color, Vec2 size, bool key = true);
/// A price chip at the right end of a wide button: `icon` and the returned number label.
Ref<Text> PriceChip(const WideButton& button, const std::string& icon);
/// A label of the panel's text colour in a box whose top is `y` below the panel's top.
Ref<Text> Body(RectTransform& panel, const std::string& name, const std::string& key, float y, Vec2 box, float size);

} // namespace zb::offers
