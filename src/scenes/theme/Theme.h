#pragma once
/// The small theme that every screen is built from: panels with a ribbon title over a dimmed
/// backdrop, buttons with a darker lower lip that sink when pressed, and labels that shrink to fit.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zb::theme {

inline constexpr float kButtonHeight = 96; ///< at least 72, as fingers need
inline constexpr float kCornerRadius = 28;

/// A full-screen canvas root at `sortOrder`.
Ref<RectTransform> CanvasRoot(const std::string& name, int sortOrder);
/// A translucent cocoa layer over everything behind a panel; it takes the taps it covers.
Ref<RectTransform> Backdrop(SceneObject& parent);
/// A cream panel with rounded corners and a ribbon carrying `title`.
Ref<RectTransform> Panel(SceneObject& parent, const std::string& name, const std::string& title);
/// A label that wraps and shrinks to fit its rect.
Ref<Text> Label(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color);
/// A label whose text is a localisation key, translated once the localiser is ready (with
/// `early`, already in its first stage, for screens shown before the login).
Ref<Text> LocalizedLabel(SceneObject& parent, const std::string& name, const std::string& key, float size, Color color,
                         bool early = false);
/// A coloured button with a darker lip and a white label; `color` is its face.
Ref<Button> ColorButton(SceneObject& parent, const std::string& name, const std::string& label, Color color);

/// A rounded shape of `color` over the whole of `rect`'s object.
Ref<ImageView> Rounded(RectTransform& rect, float radius, Color color);
/// A colour darkened by `factor` (0 black, 1 unchanged).
Color Darker(Color color, float factor);

/// A wallet pill: a cream capsule with a round coin of `color` carrying `icon` at its left and the
/// amount label (named "<name>Text") filling the rest.
struct Pill {
    Ref<RectTransform> rect;
    Ref<Text> amount;
    Ref<SceneObject> icon;
};
Pill WalletPill(SceneObject& parent, const std::string& name, const std::string& icon, Color color);

/// A round icon button of `diameter` with a lip, `icon` (an emoji) on its face and a caption
/// ribbon below it.
Ref<Button> RoundButton(SceneObject& parent, const std::string& name, const std::string& icon,
                        const std::string& caption, Color color, float diameter = 124);

/// The round close cross at the top right corner of a panel, over its edge; `onClose`, when given, runs on a tap.
Ref<Button> CloseCross(SceneObject& panel, const std::string& name, std::function<void()> onClose);
/// A tomato badge for counts or a short word, for the corner of a button; inactive until shown.
struct Badge {
    Ref<SceneObject> object;
    Ref<Text> text;
};
Badge CornerBadge(SceneObject& parent, const std::string& name, const std::string& text);

/// A bar in a cocoa trough whose fill (the returned image, filled horizontally) shows a fraction.
Ref<ImageView> Bar(SceneObject& parent, const std::string& name, Color fill);

/// A round-ended shape of `color` over the whole of `rect`'s object (a pill when it is long); it
/// takes no taps.
Ref<ImageView> Disc(RectTransform& rect, Color color);
/// An ellipse of `color` filling `rect`'s object, soft at its rim; it takes no taps.
Ref<ImageView> Ellipse(RectTransform& rect, Color color);

/// One stat of a runner: an icon, a bar and the number, in a line `size` big whose top left sits
/// at `at` in its parent.
struct StatLine {
    Ref<ImageView> bar;
    Ref<Text> number;
};
StatLine Stat(SceneObject& parent, const std::string& name, const std::string& icon, Color color, Vec2 at, Vec2 size);

/// A runner's three stats (attack, speed, steal) in lines of `lineSize`, one below the other from
/// `at`, `step` apart.
struct RunnerStatLines {
    StatLine attack, speed, steal;
};
RunnerStatLines RunnerStats(SceneObject& parent, Vec2 at, Vec2 lineSize, float step);

/// A list row card: cream with a soft edge, stretched to the row's width by the list.
Ref<RectTransform> RowCard(SceneObject& parent, const std::string& name);

} // namespace zb::theme
