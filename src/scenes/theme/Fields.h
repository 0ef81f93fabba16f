#pragma once
/// Form widgets in the theme: a white text well with a hint, and an on/off switch.
#include <string>

#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

namespace zb::theme {

/// A one-line text box filling its rect (placed by the caller), showing `hintKey` (localised)
/// while empty. `maxLength` counts characters.
Ref<TextInput> TextField(SceneObject& parent, const std::string& name, const std::string& hintKey, int maxLength,
                         float textSize = 34);
/// A pill switch, mint with its knob to the right when on, 116 x 64.
Ref<Toggle> Switch(SceneObject& parent, const std::string& name);

} // namespace zb::theme
