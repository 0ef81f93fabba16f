#pragma once
/// The small theme that every screen is built from: panels with a ribbon title over a dimmed
/// backdrop, buttons with a darker lower lip that sink when pressed, and labels that shrink to fit.
#include <string>

#include "engine/ui/Button.h"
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
/// A coloured button with a darker lip and a white label; `color` is its face.
Ref<Button> ColorButton(SceneObject& parent, const std::string& name, const std::string& label, Color color);

} // namespace zb::theme
